#include "app/level_editor_hook.h"

#include <climits>
#include <string>

#include "app/kelvaro.h"
#include "core/game.h"
#include "core/log.h"
#include "gui/gui.h"
#include "platform/clipboard.h"

namespace
{

const char* const c_Sender = "OnStartLevel";
// The longest theme name taken from the clipboard; the rest is cut off.
constexpr size_t c_nMaxText = 510;

// The screen under which a new level must not start, or null.
const char* BlockingScreen()
{
    const orv::cGUI* gui = orv::g_pGame ? orv::g_pGame->m_pGUI : nullptr;
    if (!gui) return nullptr;
    for (const char* name : {"statistics", "rpg"})
        if (gui->IsWindowShown(name)) return name;
    return nullptr;
}

} // namespace

bool InstallLevelEditorHook()
{
    if (!orv::g_pGame) return false;
    return orv::g_pGame->SetMessageHandler(wnd::RegisterWindowMessage(c_LevelEditorMessage), &OnStartLevel);
}

wnd::LRESULT OnStartLevel(wnd::WPARAM, wnd::LPARAM lParam)
{
    cKelvaro* game = g_pKelvaro;
    // Loading completion makes the current player: before it there is no level to start.
    if (!game || !game->m_pPlayer) return 0;
    if (orv::g_pGame && orv::g_pGame->m_nPause != 0)
    {
        orv::LogWarn(c_Sender, "Ignored while the game is paused\n");
        return 0;
    }
    if (const char* screen = BlockingScreen())
    {
        orv::LogWarn(c_Sender, "Ignored while '%s' is shown\n", screen);
        return 0;
    }
    std::string text;
    // The editor's own format first; plain text, as a shell or another tool hands it over, after it.
    if (!wnd::GetClipboardData(orv::g_hWnd, c_LevelEditorFormat, &text))
    {
        if (!wnd::HasClipboardText())
        {
            orv::LogWarn(c_Sender, "IsClipboardFormatAvailable failed\n");
            return 0;
        }
        if (!wnd::GetClipboardText(&text))
        {
            orv::LogWarn(c_Sender, "GetClipboardData failed\n");
            return 0;
        }
    }
    if (text.size() > c_nMaxText) text.resize(c_nMaxText);
    // Plain text often ends with a line break (a shell's echo): it is not part of the name.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();

    const unsigned index = lParam < 0 || lParam > INT_MAX ? UINT_MAX : static_cast<unsigned>(lParam);
    if (game->StartLevelFromHook(text, index) != 0)
        orv::LogWarn(c_Sender, "Level %s of theme '%s' not started\n", std::to_string(lParam), text);
    return 0;
}
