// Lua binding of the body manager's dump.
#include <luabind/luabind.hpp>

#include "graphics/body_manager.h"
#include "graphics/resource_lua.h"

void BindBodyLua(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<cBodyManager>("cBodyManager").def("Dump", &cBodyManager::Dump),
              def("GetBodies", &GetBodies)];
}
