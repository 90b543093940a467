// Lua binding of animation sets, as model animation scripts build them.
#include <luabind/luabind.hpp>

#include "core/lua_holder.h"
#include "graphics/animation.h"
#include "graphics/resource_lua.h"

void BindAnimationLua(lua_State* L)
{
    using namespace luabind;
    using cNode = cAnimations::cNode;
    // Nodes and managers are handed out by reference; only sets are constructed by scripts, and the
    // manager keeps them.
    module(L)[class_<cAnimationManager>("cAnimationManager").def("Dump", &cAnimationManager::Dump),
              class_<cNode>("cNode").def("AddSurface", &cNode::AddSurface).def("AddBound", &cNode::AddBound),
              class_<cAnimations, orv::lua_kept<cAnimations>>("cAnimations")
                  .def(constructor<const orv::string&, bool>())
                  .def("Create", &cAnimations::Create),
              def("GetAnimations", &GetAnimations)];
}
