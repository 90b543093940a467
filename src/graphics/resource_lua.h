#pragma once
// Lua bindings of the 3D resources the game's scripts build: texture infos (texture scripts),
// animation sets with their tracks (model animation scripts), and the body and animation managers'
// dumps. The game's Lua API calls these on the script host's state; objects a script constructs belong
// to their managers, never to Lua.

struct lua_State;

// Class cTextureInfo: constructor (name, as default) and the nine forms of AddNode.
void BindTextureInfoLua(lua_State* L);
// Classes cAnimationManager (Dump), cNode (AddSurface, AddBound), cAnimations (constructor (name, as
// default), Create) and the free function GetAnimations.
void BindAnimationLua(lua_State* L);
// Class cBodyManager (Dump) and the free function GetBodies.
void BindBodyLua(lua_State* L);
