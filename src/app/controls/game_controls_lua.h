#pragma once
// The Lua classes of the game's own controls and luaToImageCtrl. Registered after the GUI's
// control classes, which they derive from.
struct lua_State;

void RegisterGameControlsLua(lua_State* L);
