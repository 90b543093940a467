#pragma once
// The control classes of the GUI's Lua API, registered by RegisterGUI (core/engine_api.h) after the
// GUI classes and the fonts.
struct lua_State;

namespace orv
{

// cCtrl with its state and part constants, then every control class derived from it: images,
// labels, text boxes, frames, buttons and check boxes here (gui/ctrl_lua.cpp), then the two below.
void RegisterGUIControls(lua_State* L);
// Progress bars, sliders and edit fields (gui/value_ctrl_lua.cpp).
void BindValueControlsLua(lua_State* L);
// Lists, text lists, image lists and the toolbar (gui/list_ctrl_lua.cpp).
void BindListControlsLua(lua_State* L);

} // namespace orv
