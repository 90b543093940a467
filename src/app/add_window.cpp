#include "app/add_window.h"

#include <lua.hpp>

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
// the controls of the screen built before it.
void FillFromFile(lua_State* L, orv::cWindow* window, const orv::filename& file)
{
    lua_pushnil(L);
    orv::SetRawGlobal(L, "FillWindow");
    if (!orv::g_pScript->LoadFile(file)) return;
    orv::PushRawGlobal(L, "FillWindow");
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 1);
        orv::LogWarn("cMiddle", "AddWindow: %s has no function FillWindow\n", orv::ShownPath(file));
        return;
    }
    orv::push_pointer(L, window);
    // The error was logged where it was raised.
    orv::ProtectedCall(L, 1, 1);
    lua_pop(L, 1);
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
    if (L) FillFromFile(L, window, file);
    gui->SendMessage(window->GetID(), orv::cGUI::e_wndAfterCreate, 0, 0);
    return window;
}

orv::cWindow* AddLoadingWindow()
{
    return AddWindowFromFile(orv::g_pGame ? orv::g_pGame->m_pGUI : nullptr, "loading",
                             orv::filename("{StaticPath}/gui/game_loading.lua"), new orv::cWindowFunction);
}
