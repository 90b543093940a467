// The GUI's Lua API: the cursor, windows, window functions and the GUI manager with its message
// numbers, then the fonts and the control classes. Windows belong to the GUI from their constructor
// on, so Lua never deletes one; a cursor a script makes is the script's own.
#include <stdexcept>

#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "core/script.h"
#include "core/vec.h"
#include "gui/ctrl.h"
#include "gui/cursor.h"
#include "gui/gui.h"
#include "gui/gui_lua.h"
#include "gui/gui_lua_detail.h"
#include "gui/window.h"
#include "gui/window_function.h"

namespace orv
{

namespace
{

// cWindow(gui, window function or nil). Without a GUI the window would belong to no one; a window
// function that already serves a window would be deleted by both.
void InitWindow(const luabind::argument& self, cGUI* gui, cWindowFunction* function)
{
    if (!gui) throw std::invalid_argument("cWindow: a window needs the GUI, got nil");
    if (function)
        for (const cWindow* window : gui->m_Windows)
            if (window && window->GetFunction() == function)
                throw std::invalid_argument("cWindow: the window function belongs to window '" +
                                            window->GetName() + "'");
    lua_detail::Construct<cWindow, cWindowFunction*, cGUI*>(self, function, gui);
}

cCtrl* GetControl(const cWindow& window, cLuaIndex index)
{
    if (index.Below(window.GetControlCount())) return window.GetControl(index.value);
    LogWarn("cWindow", "GetControl: no control %s in window '%s'\n", index.Text(), window.GetName());
    return window.GetControl(0);
}

cWindow* GetWindowAt(const cGUI& gui, cLuaIndex index)
{
    if (index.Below(gui.GetWindowCount())) return gui.GetWindow(index.value);
    LogWarn("cGUI", "GetWindow: no window %s\n", index.Text());
    return gui.GetWindow(0);
}

cWindow* GetWindowNamed(const cGUI& gui, const string& name)
{
    return gui.GetWindowByName(name);
}

float ParamToTime(const cGUI&, unsigned milliseconds)
{
    return cGUI::ParamToTime(milliseconds);
}

// A window index that is not a number of a window is refused here, with the answer the GUI gives
// for a window that does not exist.
bool CheckWindow(const cGUI& gui, cLuaIndex index, const char* how, unsigned msg)
{
    if (index.Below(gui.GetWindowCount())) return true;
    LogWarn("cGUI", "%s: message %u to window %s that does not exist\n", how, msg, index.Text());
    return false;
}

int SendMessage(cGUI& gui, cLuaIndex window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!CheckWindow(gui, window, "SendMessage", msg)) return 0;
    return gui.SendScriptMessage(window.value, msg, wparam, lparam);
}

int PostMessage(cGUI& gui, cLuaIndex window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!CheckWindow(gui, window, "PostMessage", msg)) return 1;
    return gui.PostScriptMessage(window.value, msg, wparam, lparam);
}

// A script calling a handler directly is held to the rules of SendMessage: painting and the
// lifecycle messages stay with the GUI.
int CallFunction(cWindowFunction& function, cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!window)
    {
        LogWarn("cWindowFunction", "Call: message %u without a window\n", msg);
        return 0;
    }
    if (msg == cGUI::e_wndPaint || msg == cGUI::e_wndCreate || msg == cGUI::e_wndDestroy)
    {
        LogWarn("cWindowFunction", "Call: message %u to window '%s' is not for scripts\n", msg,
                window->GetName());
        return 0;
    }
    return function.Call(window, msg, wparam, lparam);
}

} // namespace

bool RegisterGUI(cScript* script)
{
    lua_State* L = script ? script->GetState() : nullptr;
    if (!L) return false;
    using namespace luabind;
    module(L)[class_<cCursor>("cCursor").def(constructor<cGUI*>()).def("Set", &cCursor::Set),
              class_<cWindow, lua_kept<cWindow>>("cWindow")
                  .def("__init", &InitWindow)
                  .def("GetID", &cWindow::GetID)
                  .def("FindControl", &cWindow::FindControl)
                  .def("AddControl", &cWindow::AddControl)
                  .def("GetControl", &GetControl)
                  .def("SetActiveControl", &cWindow::SetActiveControl)
                  .def("SetName", &cWindow::SetName)
                  .def("GetName", &cWindow::GetName)
                  .def("SetActive", &cWindow::SetActive)
                  .def("IsActive", &cWindow::IsActive)
                  .def("SetModal", &cWindow::SetModal)
                  .def("IsModal", &cWindow::IsModal),
              class_<cWindowFunction>("cWindowFunction").def("Call", &CallFunction),
              class_<cGUI>("cGUI")
                  .enum_("eMessage")
                      [value("e_wndPaint", cGUI::e_wndPaint), value("e_wndTimer", cGUI::e_wndTimer),
                       value("e_wndKeyDown", cGUI::e_wndKeyDown), value("e_wndChar", cGUI::e_wndChar),
                       value("e_wndMouseMove", cGUI::e_wndMouseMove),
                       value("e_wndLButtonDown", cGUI::e_wndLButtonDown),
                       value("e_wndLButtonUp", cGUI::e_wndLButtonUp), value("e_wndCreate", cGUI::e_wndCreate),
                       value("e_wndDestroy", cGUI::e_wndDestroy), value("e_wndShow", cGUI::e_wndShow),
                       value("e_wndHide", cGUI::e_wndHide), value("e_wndAfterCreate", cGUI::e_wndAfterCreate),
                       value("e_wndKeyUp", cGUI::e_wndKeyUp),
                       value("e_wndHideImmediately", cGUI::e_wndHideImmediately)]
                  .def("ParamToTime", &ParamToTime)
                  .def("FindWindow", &cGUI::FindWindow)
                  .def("GetWindow", &GetWindowAt)
                  .def("GetWindow", &GetWindowNamed)
                  .def("ShowWindow", &cGUI::ShowWindow)
                  .def("HideWindow", &cGUI::HideWindow)
                  .def("GetCursor", &cGUI::GetCursor)
                  .def("SendMessage", &SendMessage)
                  .def("PostMessage", &PostMessage)];
    BindFontLua(L);
    RegisterGUIControls(L);
    return true;
}

} // namespace orv
