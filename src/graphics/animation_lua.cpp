// Lua binding of animation sets, as model animation scripts build them.
#include <luabind/luabind.hpp>

#include "core/lua_holder.h"
#include "core/lua_index.h"
#include "graphics/animation.h"
#include "graphics/resource_lua.h"

namespace
{

using cNode = cAnimations::cNode;
using orv::cLuaIndex;

// Frame numbers and counts through cLuaIndex: an invalid number is a negative one.
cNode& AddSurface(cNode& node, const orv::string& surface, cLuaIndex start)
{
    return node.AddSurface(surface, start.AsInt());
}
cNode& AddBound(cNode& node, const orv::string& bound, cLuaIndex start)
{
    return node.AddBound(bound, start.AsInt());
}
cNode& Create(cAnimations& set, const orv::string& name, cLuaIndex frames)
{
    return set.Create(name, frames.AsInt());
}

} // namespace

void BindAnimationLua(lua_State* L)
{
    using namespace luabind;
    // Nodes and managers are handed out by reference; only sets are constructed by scripts, and the
    // manager keeps them.
    module(L)[class_<cAnimationManager>("cAnimationManager").def("Dump", &cAnimationManager::Dump),
              class_<cNode>("cNode").def("AddSurface", &AddSurface).def("AddBound", &AddBound),
              class_<cAnimations, orv::lua_kept<cAnimations>>("cAnimations")
                  .def(constructor<const orv::string&, bool>())
                  .def("Create", &Create),
              def("GetAnimations", &GetAnimations)];
}
