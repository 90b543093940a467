/*
 * Registers cCamera in Lua's global scope with its default constructor and chainable pose methods;
 * the fields and animation tracks are not exposed.
 */
#include "graphics/camera_lua.h"

#include <luabind/luabind.hpp>

#include "graphics/camera.h"

void BindCameraLua(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<cCamera>("cCamera")
                  .def(constructor<>())
                  .def("Move", &cCamera::Move)
                  .def("Rotate", &cCamera::Rotate)
                  .def("LookAt", &cCamera::LookAt)
                  .def("Perspective", &cCamera::Perspective)];
}
