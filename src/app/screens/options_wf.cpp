/*
 * Builds the list of display sizes and runs the options window from the messages it receives. On
 * creation the handler looks up the controls and fills the resolution list from m_Modes, so a row
 * number is also an index into that vector. When the window is shown, the controls are loaded from
 * the live state of the game, the sound manager and the settings. User changes go straight to
 * those objects, and a display change is read back afterwards so that the controls show what
 * really took effect.
 */
#include "app/screens/options_wf.h"

#include <algorithm>
#include <string>

#include "app/screen_host.h"
#include "core/game.h"
#include "core/sound.h"
#include "core/system_info.h"
#include "gui/check_box_ctrl.h"
#include "gui/gui.h"
#include "gui/list_sys_ctrl.h"
#include "gui/slider_ctrl.h"
#include "gui/window.h"
#include "level/settings.h"

using orv::cGUI;
using orv::cWindow;

const cDisplayModeItem c_DisplayModeItems[5] = {
    {"800x600", 800, 600},   {"1024x768", 1024, 768},   {"1152x720", 1152, 720},
    {"1280x720", 1280, 720}, {"1280x1024", 1280, 1024},
};

// Collects plain width and height pairs first and makes the texts last, so that sorting and
// removing duplicates work on numbers.
std::vector<cOfferedMode> OfferedDisplayModes()
{
    std::vector<std::pair<int, int>> sizes;
    for (const orv::cGame::cDisplayMode& m : orv::g_DisplayModes)
        sizes.emplace_back(static_cast<int>(m.width), static_cast<int>(m.height));
    const int desktopWidth = static_cast<int>(orv::g_DesktopMode.width);
    const int desktopHeight = static_cast<int>(orv::g_DesktopMode.height);
    // An unknown desktop, width 0, lets the usual sizes through. On a 1280x720 desktop 800x600,
    // 1152x720 and 1280x720 pass, while 1024x768 and 1280x1024 are too high.
    for (const cDisplayModeItem& item : c_DisplayModeItems)
        if (sizes.empty() || desktopWidth == 0 || (item.width <= desktopWidth && item.height <= desktopHeight))
            sizes.emplace_back(item.width, item.height);
    if (sizes.empty())
        for (const cDisplayModeItem& item : c_DisplayModeItems)
            sizes.emplace_back(item.width, item.height);
    // std::unique drops only neighbouring equals, so the sort must come first. Pairs compare by
    // width, then height, which also gives the list its order.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    std::vector<cOfferedMode> modes;
    for (const auto& [width, height] : sizes)
        if (width > 0 && height > 0)
            modes.push_back({std::to_string(width) + "x" + std::to_string(height), width, height});
    return modes;
}

namespace
{

// Without a game both values are 0, which matches no offered mode because those are all positive.
void ClientSize(int* width, int* height)
{
    *width = *height = 0;
    if (orv::g_pGame) orv::g_pGame->GetClientSize(width, height);
}

} // namespace

cOptionsWF::cOptionsWF() = default;
cOptionsWF::~cOptionsWF() = default;

int cOptionsWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    switch (msg)
    {
    case cGUI::e_wndAfterCreate:
        m_ResolutionId = window->FindControl("lstResolution");
        m_pResolution = window->FindControlAs<orv::cListSysCtrl>("lstResolution");
        m_pSound = window->FindControlAs<orv::cSliderCtrl>("slSound");
        m_pMusic = window->FindControlAs<orv::cSliderCtrl>("slMusic");
        m_pGamma = window->FindControlAs<orv::cSliderCtrl>("slGamma");
        m_pMouseSpeed = window->FindControlAs<orv::cSliderCtrl>("slMouseSpeed");
        m_pWindowed = window->FindControlAs<orv::cCheckBoxSysCtrl>("cbWindowed");
        // Only the two volume sliders are required, because later code uses them without a null
        // check. The other controls are tested wherever they are used.
        if (!m_pSound || !m_pMusic) return ReportMissing(window, "one or more controls not found");
        if (m_pResolution)
        {
            // Rows are inserted in the order of m_Modes. The selection message and ShowDisplayMode
            // rely on that, so the two must change together.
            m_Modes = OfferedDisplayModes();
            for (unsigned i = 0; i < m_Modes.size(); ++i)
                m_pResolution->InsertItem(i, m_Modes[i].text,
                                          static_cast<unsigned>(m_Modes[i].width * m_Modes[i].height));
        }
        if (!m_pTestSound) m_pTestSound = std::make_unique<orv::cSound>(orv::string("typing"));
        break;
    case cGUI::e_wndShow:
        OnShow();
        break;
    case cGUI::e_wndKeyDown:
        // Escape becomes a click on the back button, so key and mouse leave through the same
        // branch below.
        if (wparam == e_keyEscape) ClickButton(window, "btBack");
        break;
    case cGUI::e_btnClick:
        // An id of 0 means no control, so a missing back button must not match a message that
        // carries 0.
        if (lparam != 0 && lparam == window->FindControl("btBack") && GetScreenGame())
        {
            cScreenGame* game = GetScreenGame();
            const int from = game->GetWindowParam();
            if (from == 1)
                game->OpenWindow("main", 1);
            else if (from == 2)
                game->OpenWindow("escape", 2);
        }
        break;
    case cGUI::e_cbChange:
        if (m_pWindowed && lparam == m_pWindowed->GetID())
        {
            // The current client size is passed on, so the check box changes only the windowed
            // state.
            int width, height;
            ClientSize(&width, &height);
            orv::Display(wparam == 1, width, height, 0);
            ShowDisplayMode();
        }
        break;
    case cGUI::e_lstSelChange:
        // The message is acted on only if the row it names is now selected, not when it has lost
        // its selection.
        if (m_pResolution && lparam == m_ResolutionId && m_pResolution->IsSelectedItem(wparam))
        {
            const bool windowed = m_pWindowed && m_pWindowed->IsChecked();
            if (wparam >= m_Modes.size()) break;
            int width, height;
            ClientSize(&width, &height);
            const cOfferedMode& mode = m_Modes[wparam];
            // Choosing the size already in use does not touch the display.
            if (mode.width != width || mode.height != height) orv::Display(windowed, mode.width, mode.height, 0);
            // A display that went back to the previous mode shows that one chosen.
            ShowDisplayMode();
        }
        break;
    case cGUI::e_sldChange:
        // Slider and gamma run in opposite directions: a slider value of 3 sets gamma 1. OnShow
        // uses the same formula the other way round, so both must keep the same constant.
        if (m_pGamma && lparam == m_pGamma->GetID() && orv::g_pGame)
            orv::g_pGame->SetGamma(4.0f - m_pGamma->GetValue());
        if (lparam == m_pSound->GetID())
        {
            // Dragging sends many changes. The test sound starts only when it is silent, so it is
            // not restarted at each step.
            if (m_pTestSound && !m_pTestSound->IsPlaying()) m_pTestSound->Play(false);
            if (orv::g_pSoundManager) orv::g_pSoundManager->SetVolume(orv::cSoundManager::e_Sound, m_pSound->GetValue());
        }
        if (lparam == m_pMusic->GetID() && orv::g_pSoundManager)
            orv::g_pSoundManager->SetVolume(orv::cSoundManager::e_Music, m_pMusic->GetValue());
        if (m_pMouseSpeed && lparam == m_pMouseSpeed->GetID() && GetScreenGame())
            GetScreenGame()->GetSettings().fMouseSpeed = m_pMouseSpeed->GetValue();
        break;
    case cGUI::e_wndDestroy:
        m_pTestSound.reset();
        break;
    default:
        break;
    }
    // Messages handled in the switch still reach the base class, and Escape is additionally
    // reported to Taken.
    return Taken(msg == cGUI::e_wndKeyDown && wparam == e_keyEscape, cBaseWF::Call(window, msg, wparam, lparam));
}

// Goes through all the rows, so the previous selection is cleared as the matching one is set. A
// window size that is not in the list leaves no row selected.
void cOptionsWF::ShowDisplayMode()
{
    if (m_pResolution)
    {
        int width, height;
        ClientSize(&width, &height);
        for (unsigned i = 0; i < m_pResolution->GetItemCount() && i < m_Modes.size(); ++i)
            m_pResolution->SelectItem(i, m_Modes[i].width == width && m_Modes[i].height == height, false);
    }
    if (m_pWindowed && orv::g_pGame) m_pWindowed->SetCheck(orv::g_pGame->IsWindowed());
}

void cOptionsWF::OnShow()
{
    ShowDisplayMode();
    if (m_pGamma && orv::g_pGame) m_pGamma->SetValue(4.0f - orv::g_pGame->GetGamma());
    if (orv::g_pSoundManager)
    {
        m_pSound->SetValue(orv::g_pSoundManager->GetVolume(orv::cSoundManager::e_Sound));
        m_pMusic->SetValue(orv::g_pSoundManager->GetVolume(orv::cSoundManager::e_Music));
    }
    if (cScreenGame* game = GetScreenGame(); m_pMouseSpeed && game) m_pMouseSpeed->SetValue(game->GetSettings().fMouseSpeed);
}
