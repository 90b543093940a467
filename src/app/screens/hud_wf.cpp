/*
 * Keeps the in-game displays in step with the running game. Both window functions share cHudLabels
 * for the player's name and numbers and add a progress bar of their own: boss damage in one, time
 * left in the other. Controls are found at e_wndAfterCreate, things fixed for a showing are set at
 * e_wndShow, and changing values are read at each paint before the base class handles it. A
 * control the window lacks is simply left out.
 */
#include "app/screens/hud_wf.h"

#include "app/saves/player.h"
#include "app/screen_host.h"
#include "core/format.h"
#include "core/game.h"
#include "core/scalar.h"
#include "gui/gui.h"
#include "gui/label_ctrl.h"
#include "gui/progress_bar_ctrl.h"
#include "gui/window.h"
#include "level/level.h"
#include "level/level_widgets.h"

using orv::cGUI;
using orv::cWindow;

namespace
{

void SetNumber(orv::cLabelCtrl* label, int value)
{
    if (!label) return;
    orv::string text;
    const orv::cFormatArg arg(value);
    orv::FormatString(text, "%i", &arg);
    label->SetText(text);
}

void ShowBossPart(orv::cCtrl* ctrl, bool show)
{
    if (!ctrl) return;
    if (show)
        ctrl->EnableState(orv::cCtrl::e_Visibility);
    else
        ctrl->DisableState(orv::cCtrl::e_Visibility);
}

} // namespace

// Has to run before the other two methods can show anything. It doesn't test the window for null,
// so the caller must pass a real one.
void cHudLabels::Find(cWindow* window)
{
    m_pPlayer = window->FindControlAs<orv::cLabelCtrl>("lbPlayer");
    m_pScore = window->FindControlAs<orv::cLabelCtrl>("lbScore");
    m_pLives = window->FindControlAs<orv::cLabelCtrl>("lbLives");
    m_pRobots = window->FindControlAs<orv::cLabelCtrl>("lbRobots");
    m_pFPS = window->FindControlAs<orv::cLabelCtrl>("lbFPS");
}

void cHudLabels::ShowPlayer()
{
    const cScreenGame* game = GetScreenGame();
    if (m_pPlayer && game) m_pPlayer->SetText(game->GetPlayerName());
}

void cHudLabels::Paint()
{
    const cScreenGame* game = GetScreenGame();
    // Without a current player the labels keep the numbers they had.
    if (const cPlayer* player = game ? game->GetCurrentPlayer() : nullptr)
    {
        SetNumber(m_pScore, player->nScore);
        SetNumber(m_pLives, player->nLives);
        SetNumber(m_pRobots, player->nRobots);
    }
    if (!m_pFPS || !orv::g_pGame) return;
    // The frame rate is debug output: it shows only along with the debug overlay.
    const orv::cGUI* gui = orv::g_pGame->m_pGUI;
    if (gui && gui->IsWindowShown("dump"))
    {
        m_pFPS->EnableState(orv::cCtrl::e_Visibility);
        SetNumber(m_pFPS, orv::g_pGame->m_nFPS);
    }
    else
        m_pFPS->DisableState(orv::cCtrl::e_Visibility);
}

int cImpactWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    // During a fade-out this skips the updates below, so the window fades with its last numbers
    // while the base still paints it.
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    const cScreenGame* game = GetScreenGame();
    const cLevel* level = game ? game->GetCurrentLevel() : nullptr;
    switch (msg)
    {
    case cGUI::e_wndAfterCreate:
        m_Labels.Find(window);
        m_pBossLabel = window->FindControlAs<orv::cLabelCtrl>("lbBoss");
        m_pBoss = window->FindControlAs<orv::cProgressBarSysCtrl>("pbBoss");
        m_pBossFrame = window->FindControlByName("frmBoss");
        break;
    case cGUI::e_wndShow: {
        m_Labels.ShowPlayer();
        // Shown by a script with no level running: no boss to show.
        const bool boss = level && level->IsBossLevel();
        // The label, the bar and its frame change together, and only here: a different level shows
        // up in them at the next e_wndShow.
        ShowBossPart(m_pBossLabel, boss);
        ShowBossPart(m_pBoss, boss);
        ShowBossPart(m_pBossFrame, boss);
        break;
    }
    case cGUI::e_wndPaint:
        m_Labels.Paint();
        // Guarded: with no boss strength the share has no value.
        if (m_pBoss && m_pBoss->GetState(orv::cCtrl::e_Visibility) && level && level->m_BossStrength > 0.0f)
        {
            // The bar grows with the damage: 30 of 120 gives 0.25, and damage beyond the strength
            // stays at 1. The bar is set only when the share has changed.
            const float value = Clamp(level->m_BossDamage / level->m_BossStrength, 0.0f, 1.0f);
            if (value != m_pBoss->GetValue()) m_pBoss->SetValue(value);
        }
        break;
    default:
        break;
    }
    return cBaseWF::Call(window, msg, wparam, lparam);
}

int cScrollerWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    const cScreenGame* game = GetScreenGame();
    const cLevel* scroller = game ? game->GetScroller() : nullptr;
    switch (msg)
    {
    case cGUI::e_wndAfterCreate:
        m_Labels.Find(window);
        m_pTime = window->FindControlAs<orv::cProgressBarSysCtrl>("pbTime");
        break;
    case cGUI::e_wndShow:
        m_Labels.ShowPlayer();
        // The time left at this moment becomes the full bar. Shown with 60 s left, the bar stands
        // at 0.5 when 30 s remain; showing the window again starts from a full bar.
        m_StartTime = scroller ? GetTimeLeft(*scroller) : 0.0f;
        break;
    case cGUI::e_wndPaint:
        m_Labels.Paint();
        // A start time of 0 means there was no scroller, or no time left, when the window was
        // shown. Dividing by it would give no usable share, so the bar keeps its value until a
        // later show sets a start time.
        if (m_pTime && m_StartTime != 0.0f && scroller) m_pTime->SetValue(GetTimeLeft(*scroller) / m_StartTime);
        break;
    default:
        break;
    }
    return cBaseWF::Call(window, msg, wparam, lparam);
}
