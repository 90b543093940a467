#pragma once
// Lua binding of cameras: the class cCamera with its constructor and Move, Rotate, LookAt and
// Perspective, each returning the camera; vectors are the engine's Lua class vec3. Cameras that
// scripts construct belong to the script; cameras handed out by the engine stay the engine's.

struct lua_State;

void BindCameraLua(lua_State* L);
