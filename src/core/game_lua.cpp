// Lua binding of the application object: class cGame with its path enumeration. Scripts reach the
// one instance through the global "theEngine"; the class has no constructor, so no script can make
// a second one.
#include <luabind/luabind.hpp>
#include <luabind/out_value_policy.hpp>

#include "core/engine_api.h"
#include "core/game.h"
#include "core/log.h"
#include "core/lua_index.h"
#include "core/paths.h"

namespace orv
{

namespace
{

// The system keeps 8 bits of an exit code: 256 would end as 0, a failure reported as success.
void Exit(cGame&, cLuaIndex code)
{
    if (!code.AtMost(255))
    {
        LogWarn("cGame", "Exit: code %s is outside 0..255, the program ends with 1\n", code.Text());
        wnd::PostQuitMessage(1);
        return;
    }
    wnd::PostQuitMessage(static_cast<int>(code.value));
}

void GetClientSize(const cGame& game, int& width, int& height)
{
    width = height = 0;
    game.GetClientSize(&width, &height);
}

} // namespace

void BindGameLua(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<cGame>("cGame")
                  .enum_("ePath")[value("e_ExePath", e_ExePath), value("e_StaticPath", e_StaticPath),
                                  value("e_AppPath", e_AppPath), value("e_UserPath", e_UserPath)]
                  .def("SetWindowTitle", &cGame::SetWindowTitle)
                  .def("Exit", &Exit)
                  .def("EnableConsole", &cGame::EnableConsole)
                  .def("GetGamma", &cGame::GetGamma)
                  .def("SetGamma", &cGame::SetGamma)
                  .def("SetLocale", &cGame::SetLocale)
                  .def("GetClientSize", &GetClientSize, pure_out_value(_2) + pure_out_value(_3))
                  .def("IsWindowed", &cGame::IsWindowed)
                  .def("PauseWidget", &cGame::PauseWidget)
                  .def("SetFocusWidget", &cGame::SetFocusWidget)];
}

} // namespace orv
