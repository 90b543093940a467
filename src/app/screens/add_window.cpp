#include "app/screens/add_window.h"

#include <lua.hpp>

#include "app/screens/stand_in_screen.h"
#include "core/filename.h"
#include "core/game.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/script.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "gui/window_function.h"

namespace
{

// Runs the file with FillWindow cleared first: a file without one must not fill its window with
// the controls of the screen built before it. True when the file ran and its FillWindow ran to its end.
bool FillFromFile(lua_State* L, orv::cWindow* window, const orv::filename& file)
{
    lua_pushnil(L);
    orv::SetRawGlobal(L, "FillWindow");
    if (!orv::g_pScript->LoadFile(file)) return false;
    orv::PushRawGlobal(L, "FillWindow");
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 1);
        orv::LogWarn("cMiddle", "AddWindow: %s has no function FillWindow\n", orv::ShownPath(file));
        return false;
    }
    orv::push_pointer(L, window);
    // The error was logged where it was raised.
    const bool ran = orv::ProtectedCall(L, 1, 1) == 0;
    lua_pop(L, 1);
    return ran;
}

// The half-built window is put aside under no name with a plain function (a script may still hold
// its controls, so they are not deleted), and a fresh window with the stand-in form takes the name
// and the screen's function.
orv::cWindow* StandIn(orv::cGUI* gui, orv::cWindow* failed, const orv::filename& file)
{
    const orv::string name = failed->GetName();
    orv::LogWarn("cMiddle", "AddWindow: %s did not build window '%s'; a plain form stands in\n",
                 orv::ShownPath(file), name);
    orv::cWindowFunction* function = failed->m_pFunction;
    failed->m_pFunction = new orv::cWindowFunction;
    failed->SetName(orv::string());
    failed->SetActive(false);
    failed->SetModal(false);
    orv::cWindow* window = new orv::cWindow(function, gui);
    window->SetName(name);
    BuildStandInScreen(window);
    return window;
}

} // namespace

orv::cWindow* AddWindowFromFile(orv::cGUI* gui, const orv::string& name, const orv::filename& file,
                                orv::cWindowFunction* function)
{
    if (!gui)
    {
        orv::LogWarn("cMiddle", "AddWindow: no GUI for window '%s'\n", name);
        delete function;
        return nullptr;
    }
    orv::cWindow* window = new orv::cWindow(function, gui);
    window->SetName(name);
    lua_State* L = orv::g_pScript ? orv::g_pScript->GetState() : nullptr;
    if (L && !FillFromFile(L, window, file) && HasStandInScreen(name)) window = StandIn(gui, window, file);
    gui->SendMessage(window->GetID(), orv::cGUI::e_wndAfterCreate, 0, 0);
    return window;
}

orv::cWindow* AddLoadingWindow()
{
    return AddWindowFromFile(orv::g_pGame ? orv::g_pGame->m_pGUI : nullptr, "loading",
                             orv::filename("{StaticPath}/gui/game_loading.lua"), new orv::cWindowFunction);
}
