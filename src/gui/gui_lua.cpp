// The GUI's Lua API: for now the class cGUI with its message enumeration, so that the global
// "theGUI" exists for scripts; windows, controls and fonts join it with the GUI itself.
#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "core/script.h"
#include "gui/gui.h"

namespace orv
{

bool RegisterGUI(cScript* script)
{
    lua_State* L = script ? script->GetState() : nullptr;
    if (!L) return false;
    using namespace luabind;
    module(L)[class_<cGUI>("cGUI").enum_("eMessage")[value("e_wndLButtonUp", cGUI::e_wndLButtonUp),
                                                     value("e_wndRButtonUp", cGUI::e_wndRButtonUp)]];
    return true;
}

} // namespace orv
