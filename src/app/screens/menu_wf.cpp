#include "app/screens/menu_wf.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/controls/level_list_ctrl.h"
#include "app/saves/player.h"
#include "app/screen_host.h"
#include "core/format.h"
#include "core/game.h"
#include "core/log.h"
#include "gui/gui.h"
#include "gui/label_ctrl.h"
#include "gui/slider_ctrl.h"
#include "gui/window.h"
#include "level/level.h"
#include "level/level_widgets.h"
#include "level/settings.h"
#include "level/theme.h"
#include "platform/window.h"

using orv::cGUI;
using orv::cWindow;

namespace
{

void LowerPause()
{
    if (orv::g_pGame && --orv::g_pGame->m_nPause < 0) orv::g_pGame->m_nPause = 0;
}

cPlayer* CurrentPlayer()
{
    cScreenGame* game = GetScreenGame();
    return game ? game->GetCurrentPlayer() : nullptr;
}

size_t RecordCount(const cTheme& theme)
{
    cPlayer* player = CurrentPlayer();
    return player ? player->GetThemeProgress(theme.name).arrLevels.size() : 0;
}

} // namespace

bool IsClickFrom(cWindow* window, unsigned lparam, const char* control)
{
    const orv::cCtrl* ctrl = window ? window->GetControl(lparam) : nullptr;
    return ctrl && ctrl->GetName() == control;
}

int cMainWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cScreenGame* game = GetScreenGame();
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    switch (msg)
    {
    case cGUI::e_wndAfterCreate:
        if (auto* label = window->FindControlAs<orv::cLabelCtrl>("lbProfile"))
        {
            m_pProfile = label;
            m_Format = label->GetText();
        }
        else if (!m_pProfile)
            return ReportMissing(window, "lbProfile or btProfile not found");
        break;
    case cGUI::e_wndActivate:
        if (game && !game->GetPlayerName().empty())
        {
            if (m_pProfile)
            {
                // The format comes from a data file: only the typed formatter fills it.
                const orv::cFormatArg name(game->GetPlayerName());
                orv::string text;
                m_pProfile->SetText(orv::FormatFromString(text, m_Format, &name));
            }
        }
        else
            ClickButton(window, "btProfile");
        break;
    case cGUI::e_btnClick:
        if (!game) break;
        if (IsClickFrom(window, lparam, "btProfile"))
            game->OpenWindow("profile_select", 1);
        else if (IsClickFrom(window, lparam, "btOptions"))
            game->OpenWindow("options", 1);
        else if (IsClickFrom(window, lparam, "btHighscores"))
            game->OpenWindow("highscores", 1);
        else if (IsClickFrom(window, lparam, "btHelp"))
            game->OpenWindow("help", 1);
        else if (IsClickFrom(window, lparam, "btExit"))
            wnd::PostQuitMessage(0);
        break;
    case cGUI::e_wndKeyDown:
        if (wparam == e_keyEscape) ClickButton(window, "btExit");
        break;
    default:
        break;
    }
    return Taken(msg == cGUI::e_wndKeyDown && wparam == e_keyEscape, cBaseWF::Call(window, msg, wparam, lparam));
}

int cMainKVWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cScreenGame* game = GetScreenGame();
    const bool enter = msg == cGUI::e_wndKeyDown && wparam == e_keyEnter && IsReady();
    if (IsReady())
    {
        if (enter)
            ClickButton(window, "btStart");
        else if (msg == cGUI::e_btnClick && IsClickFrom(window, lparam, "btStart") && game)
        {
            const unsigned themes = game->GetThemeCount();
            if (themes == 1 && RecordCount(game->GetThemeAt(0)) < 2)
                game->StartLevel(game->GetThemeAt(0).name, 0);
            else if (themes > 0)
                game->OpenWindow(themes > 1 ? "startN" : "start1", 1);
        }
    }
    return Taken(enter, cMainWF::Call(window, msg, wparam, lparam));
}

unsigned cStartWF::SelectedTheme() const
{
    return m_pThemes->GetSelectedItem(0);
}

unsigned cStartWF::SelectedLevel() const
{
    return m_pLevels->GetSelectedItem(0);
}

void cStartWF::FillLevels(unsigned index)
{
    cScreenGame* game = GetScreenGame();
    if (!game) return;
    const cTheme& theme = game->GetThemeAt(index);
    const size_t records = RecordCount(theme);
    const bool cheat = game->GetSettings().iCheatMode != 0;
    m_pLevels->DeleteAllItems();
    for (unsigned j = 0; j < theme.levels.size(); ++j)
    {
        const cThemeLevel& level = theme.levels[j];
        // The icon sheet: normal, scrolling, boss level side by side.
        const float u = level.scroller ? 0.25f : (level.bosses.empty() ? 0.0f : 0.5f);
        m_pLevels->InsertImage(j, "ilist_levels", rectf{u, 0.0f, 0.25f, 1.0f}, j);
        if (!cheat && j > 0 && j >= records) m_pLevels->SetItemDisabled(j, true);
    }
    m_pLevels->SelectItem(0, true, true);
    m_pLevels->EnsureVisible(0);
}

unsigned cStartWF::PlayableLevel(unsigned wanted) const
{
    const unsigned count = m_pLevels->GetItemCount();
    if (count == 0) return 0;
    unsigned level = std::min(wanted, count - 1);
    while (level > 0 && m_pLevels->IsItemDisabled(level))
        --level;
    return level;
}

void cStartWF::PreviewLevel(unsigned level)
{
    cScreenGame* game = GetScreenGame();
    if (!game) return;
    const cTheme& theme = game->GetThemeAt(SelectedTheme());
    if (m_pChoice)
    {
        orv::string text = theme.name;
        if (level < theme.levels.size())
            text += " - " + std::to_string(level + 1) + ". " + theme.levels[level].name;
        m_pChoice->SetText(text);
    }
    if (game->GetMenu()) ShowMenuLevel(*game->GetMenu(), theme.name, level);
}

void cStartWF::ChooseTheme(unsigned theme)
{
    m_pThemes->SelectItem(theme, true, true);
    m_pThemes->EnsureVisible(theme);
    FollowThemes();
}

void cStartWF::FollowThemes()
{
    if (!m_pThemeBar) return;
    const unsigned row = std::max(1u, m_pThemes->GetRowLength());
    const float last = static_cast<float>(m_pThemes->GetLastPageStart() / row);
    // A column whose themes all show needs no bar.
    if (last <= 0.0f)
        m_pThemeBar->DisableState(orv::cCtrl::e_Visibility);
    else
        m_pThemeBar->EnableState(orv::cCtrl::e_Visibility);
    const float value = last - static_cast<float>(m_pThemes->GetFirstVisible() / row);
    if (m_pThemeBar->GetMax() != last) m_pThemeBar->SetMinMax(0.0f, last);
    // Not while the player drags it: it sets the column then.
    if (!m_pThemeBar->IsDragging() && m_pThemeBar->GetValue() != value) m_pThemeBar->SetValue(value);
}

int cStartWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cScreenGame* game = GetScreenGame();
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    if (msg == cGUI::e_wndAfterCreate)
    {
        m_pThemes = window->FindControlAs<cImageListCtrl>("ctrlThemes");
        m_pLevels = window->FindControlAs<cImageListCtrl>("ctrlLevels");
        if (!m_pThemes || !m_pLevels) return ReportMissing(window, "Themes or(and) Levels control not found!");
        m_pThemeBar = window->FindControlAs<orv::cSliderCtrl>("slThemes");
        m_pChoice = window->FindControlAs<orv::cLabelCtrl>("lbChoice");
        const unsigned themes = game ? game->GetThemeCount() : 0;
        for (unsigned i = 0; i < themes; ++i)
            m_pThemes->InsertImage(i, game->GetThemeAt(i).name, rectf{0.0f, 0.0f, 1.0f, 1.0f}, i);
        return cBaseWF::Call(window, msg, wparam, lparam);
    }
    if (!m_pThemes || !m_pLevels || !game) return cBaseWF::Call(window, msg, wparam, lparam);
    const unsigned themes = game->GetThemeCount();
    bool acted = false;
    switch (msg)
    {
    case cGUI::e_wndShow: {
        cPlayer* player = CurrentPlayer();
        unsigned theme = 0;
        for (unsigned i = 0; player && i < themes; ++i)
            if (game->GetThemeAt(i).name == player->strTheme)
            {
                theme = i;
                break;
            }
        m_pThemes->SelectItem(theme, false, false);
        ChooseTheme(theme);
        for (unsigned j = 0; j < m_pLevels->GetItemCount(); ++j)
            m_pLevels->SelectItem(j, false, false);
        const unsigned saved = player && player->nLevel > 0 ? static_cast<unsigned>(player->nLevel) : 0;
        // A saved level past the theme or the player's progress could not be selected, and "Play" would
        // then start nothing.
        const unsigned level = PlayableLevel(saved);
        if (level != saved)
            orv::LogText("cStartWF", "Level %i cannot be played, level %i chosen\n", static_cast<int>(saved),
                         static_cast<int>(level));
        m_pLevels->EnsureVisible(level);
        m_pLevels->SelectItem(level, true, true);
        break;
    }
    case cGUI::e_wndHide:
        if (game->GetMenu()) ShowMenuLevel(*game->GetMenu(), orv::string(), 0);
        break;
    case cGUI::e_wndTimer:
        FollowThemes();
        break;
    case cGUI::e_sldChange:
        if (m_pThemeBar && lparam == m_pThemeBar->GetID())
        {
            // Whole rows, the top of the bar showing the first theme.
            const unsigned row = std::max(1u, m_pThemes->GetRowLength());
            const float rows = m_pThemeBar->GetMax() - m_pThemeBar->GetValue();
            m_pThemes->SetFirstVisible(static_cast<unsigned>(std::lround(rows)) * row);
        }
        break;
    case cGUI::e_lstSelChange:
        if (lparam == m_pThemes->GetID())
        {
            if (m_pThemes->IsSelectedItem(wparam)) FillLevels(wparam);
        }
        else if (lparam == m_pLevels->GetID())
            PreviewLevel(wparam);
        break;
    case cGUI::e_btnClick:
        if (IsClickFrom(window, lparam, "btBack"))
            game->OpenWindow("main", 1);
        else if (IsClickFrom(window, lparam, "btPlay"))
        {
            const unsigned t = SelectedTheme();
            if (t < themes)
            {
                const cTheme& theme = game->GetThemeAt(t);
                unsigned l = SelectedLevel();
                if (l >= theme.levels.size()) l = PlayableLevel(~0u);
                if (l < theme.levels.size()) game->StartLevel(theme.name, l);
            }
        }
        else if (IsClickFrom(window, lparam, "btPrev"))
        {
            const unsigned f = m_pLevels->GetFirstVisible(), v = m_pLevels->GetVisibleCount();
            m_pLevels->SetFirstVisible(f > v ? f - v : 0);
        }
        else if (IsClickFrom(window, lparam, "btNext"))
            m_pLevels->SetFirstVisible(m_pLevels->GetFirstVisible() + m_pLevels->GetVisibleCount());
        break;
    case cGUI::e_wndKeyDown: {
        const int theme = static_cast<int>(SelectedTheme());
        const int level = static_cast<int>(SelectedLevel());
        const int levels = static_cast<int>(m_pLevels->GetItemCount());
        // The arrows are the chooser's even at an end of a list: the screen beneath never sees them.
        acted = wparam == e_keyEscape || wparam == e_keyEnter || wparam == e_keyUp || wparam == e_keyDown ||
                wparam == e_keyLeft || wparam == e_keyRight;
        if (wparam == e_keyEscape)
            ClickButton(window, "btBack");
        else if (wparam == e_keyEnter)
            ClickButton(window, "btPlay");
        else if (wparam == e_keyUp && theme - 1 >= 0)
            ChooseTheme(static_cast<unsigned>(theme - 1));
        else if (wparam == e_keyDown && theme + 1 < static_cast<int>(themes))
            ChooseTheme(static_cast<unsigned>(theme + 1));
        else if (wparam == e_keyLeft && level - 1 >= 0)
        {
            m_pLevels->SelectItem(static_cast<unsigned>(level - 1), true, true);
            m_pLevels->EnsureVisible(static_cast<unsigned>(level - 1));
        }
        else if (wparam == e_keyRight && level + 1 < levels &&
                 !m_pLevels->IsItemDisabled(static_cast<unsigned>(level + 1)))
        {
            m_pLevels->SelectItem(static_cast<unsigned>(level + 1), true, true);
            m_pLevels->EnsureVisible(static_cast<unsigned>(level + 1));
        }
        break;
    }
    default:
        break;
    }
    return Taken(acted, cBaseWF::Call(window, msg, wparam, lparam));
}

int cEscapeWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cScreenGame* game = GetScreenGame();
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    switch (msg)
    {
    case cGUI::e_wndShow:
        if (orv::g_pGame && orv::g_pGame->m_nPause == 0) orv::g_pGame->m_nPause = 1;
        break;
    case cGUI::e_btnClick:
        if (IsClickFrom(window, lparam, "btOptions") && game)
            game->OpenWindow("options", 2);
        else if (IsClickFrom(window, lparam, "btExit"))
            wnd::PostQuitMessage(0);
        break;
    case cGUI::e_wndKeyDown:
        if (wparam == e_keyEscape) ClickButton(window, "btResume");
        break;
    case cGUI::e_wndRButtonDown:
        ClickButton(window, "btResume");
        break;
    default:
        break;
    }
    // The level beneath would open the menu again on the Escape that closed it.
    return Taken(msg == cGUI::e_wndKeyDown && wparam == e_keyEscape, cBaseWF::Call(window, msg, wparam, lparam));
}

int cEscapeKVWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    cScreenGame* game = GetScreenGame();
    cLevel* level = game ? game->GetCurrentLevel() : nullptr;
    // A script may show the menu between levels: with no level there is nothing to resume or end.
    if (IsReady() && msg == cGUI::e_btnClick && level)
    {
        if (IsClickFrom(window, lparam, "btResume"))
        {
            LowerPause();
            game->OpenWindow(level->GetWindowName(), 2);
        }
        else if (IsClickFrom(window, lparam, "btEnd"))
        {
            LowerPause();
            level->SetResult(e_resAbort);
            level->SetState(e_lvlFinish);
            if (orv::cGUI* gui = window->GetGUI()) gui->HideWindow(window->GetName());
        }
    }
    return cEscapeWF::Call(window, msg, wparam, lparam);
}
