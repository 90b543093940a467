/*
 * Runs the upgrade window, where points are moved between a free pool and four upgrade rows, and a
 * bat is chosen. Creation gathers the controls of the rows and fills the bat list. Each show works
 * out the free points again from the points earned and those the player has spent. Clicks then
 * change the game's levels and m_FreePoints together, and ShowLevels redraws both. The row number
 * is the upgrade kind given to the game, and the bat row is the index into the game's bats.
 */
#include "app/screens/rpg_wf.h"

#include <cstdio>

#include "app/controls/level_list_ctrl.h"
#include "app/saves/player.h"
#include "app/screen_host.h"
#include "gui/gui.h"
#include "gui/label_ctrl.h"
#include "gui/progress_bar_ctrl.h"
#include "gui/window.h"
#include "level/level_widgets.h"
#include "level/settings.h"

using orv::cGUI;
using orv::cWindow;

namespace
{

// The order matters, since the position is the kind passed to GetRpgLevel and SetRpgLevel. The
// names also form control names: "Ammo" gives pbAmmo, btAmmoMinus and btAmmoPlus.
const char* const c_Rows[] = {"BatSize", "Ammo", "Power", "Defence"};
// Goes with the 0.25 per level in ShowLevels, where level 4 fills the bar. Change both together.
const int c_MaxLevel = 4;

// The longest 32-bit value, -2147483648, needs 12 characters with its terminator, so 16 are
// enough.
orv::string Int(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

// The bat shown in the menu background, which the screen's picture of the menu scene shows; empty
// ends the preview.
void ShowBatPreview(const orv::string& bat)
{
    cMenuWidget* menu = GetScreenGame() ? GetScreenGame()->GetMenu() : nullptr;
    if (menu) ShowMenuBat(*menu, bat);
}

orv::string PlayerBat()
{
    const cPlayer* player = GetScreenGame() ? GetScreenGame()->GetCurrentPlayer() : nullptr;
    return player ? player->strBat : orv::string();
}

} // namespace

int cRpgWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    cScreenGame* game = GetScreenGame();
    switch (msg)
    {
    case cGUI::e_wndAfterCreate:
    {
        m_pPoints = window->FindControlAs<orv::cLabelCtrl>("lbPoints");
        m_pBats = window->FindControlAs<cImageListCtrl>("ctrlBats");
        // A window created again must not add its rows to the old ones.
        m_Rows.clear();
        bool complete = true;
        for (const char* row : c_Rows)
        {
            const orv::string name(row);
            auto* bar = window->FindControlAs<orv::cProgressBarSysCtrl>("pb" + name);
            const unsigned minus = window->FindControl("bt" + name + "Minus");
            const unsigned plus = window->FindControl("bt" + name + "Plus");
            // One missing control ends the search, and the whole window is then reported as
            // incomplete.
            if (!bar || minus == 0 || plus == 0)
            {
                complete = false;
                break;
            }
            m_Rows.push_back({bar, minus, plus});
        }
        if (!complete || !m_pPoints || !m_pBats) return ReportMissing(window, "wndAfterCreate");
        m_pBats->DeleteAllItems();
        if (game)
            for (size_t i = 0; i < game->GetBats().size(); ++i)
            {
                char texture[160];
                // The picture of a bat is its name with "_shot" added. A name too long for the
                // buffer is cut, not written past its end.
                std::snprintf(texture, sizeof texture, "%s_shot", game->GetBats()[i].c_str());
                m_pBats->InsertImage(static_cast<unsigned>(i), texture, rectf{0.0f, 0.0f, 1.0f, 1.0f},
                                     static_cast<unsigned>(i));
            }
        break;
    }
    case cGUI::e_wndShow:
    {
        if (!game) break;
        const int earned = game->GetRpgPoints(-1);
        const cPlayer* player = game->GetCurrentPlayer();
        // Seven points earned and five spent leave two. The result can fall below zero, and
        // ShowLevels then shows 0.
        m_FreePoints = earned - (player ? player->GetRpgTotal() : 0);
        ShowLevels();
        ShowBatPreview(PlayerBat());
        const unsigned count = m_pBats->GetItemCount();
        // Seven points give 7 / 3 = 2, so rows 0 to 2 are open and row 3 onwards is disabled. The
        // first bat is open even with no points. In cheat mode the limit is the row count, which
        // disables nothing.
        const unsigned unlocked =
            game->GetSettings().iCheatMode != 0 ? count : static_cast<unsigned>(earned < 0 ? 0 : earned / 3);
        for (unsigned i = 0; i < count; ++i)
        {
            m_pBats->SetItemDisabled(i, i > unlocked);
            if (i < game->GetBats().size() && game->GetBats()[i] == PlayerBat())
                m_pBats->SelectItem(i, true, false);
        }
        break;
    }
    case cGUI::e_wndHideImmediately:
        // The menu background is shared with other screens, so the preview ends when this one is
        // hidden.
        ShowBatPreview("");
        break;
    case cGUI::e_lstSelChange:
        if (game && m_pBats && lparam == m_pBats->GetID() && m_pBats->IsSelectedItem(wparam) &&
            wparam < game->GetBats().size())
        {
            game->SetPlayerBat(game->GetBats()[wparam]);
            // The bat is read back from the player, so the preview shows what was actually stored.
            ShowBatPreview(PlayerBat());
        }
        break;
    case cGUI::e_btnClick:
        if (lparam != 0 && lparam == window->FindControl("btDone"))
        {
            if (window->GetGUI()) window->GetGUI()->HideWindow(window->GetName());
            break;
        }
        if (!game) break;
        for (size_t i = 0; i < m_Rows.size(); ++i)
        {
            const int kind = static_cast<int>(i);
            const int level = game->GetRpgLevel(kind);
            // A level goes down as a point is freed, and the plus branch does the reverse, so free
            // and spent points keep the same sum.
            if (lparam == m_Rows[i].minus && level > 0)
            {
                ++m_FreePoints;
                game->SetRpgLevel(static_cast<unsigned>(level - 1), kind);
            }
            // More than zero, not merely non-zero: a count already below zero must not go further down.
            if (lparam == m_Rows[i].plus && level < c_MaxLevel && m_FreePoints > 0)
            {
                --m_FreePoints;
                game->SetRpgLevel(static_cast<unsigned>(level + 1), kind);
            }
        }
        ShowLevels();
        break;
    case cGUI::e_wndKeyDown:
        if (wparam == e_keyEscape || wparam == e_keyEnter) ClickButton(window, "btDone");
        break;
    default:
        break;
    }
    return Taken(IsEscapeOrEnter(msg, wparam), cBaseWF::Call(window, msg, wparam, lparam));
}

// Level 3 fills its bar to 0.75. Without a game the bars are empty.
void cRpgWF::ShowLevels()
{
    const cScreenGame* game = GetScreenGame();
    for (size_t i = 0; i < m_Rows.size(); ++i)
        m_Rows[i].bar->SetValue(game ? game->GetRpgLevel(static_cast<int>(i)) * 0.25f : 0.0f);
    m_pPoints->SetText(Int(m_FreePoints > 0 ? m_FreePoints : 0));
}
