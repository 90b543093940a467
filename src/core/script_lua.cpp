// Lua binding of the script host.
#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "core/filename.h"
#include "core/script.h"

namespace orv
{

namespace
{

cScript* GetScript()
{
    return g_pScript;
}

} // namespace

void BindScriptLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("GetScript", &GetScript), class_<cScript>("cScript").def("LoadFile", &cScript::LoadFile)];
}

} // namespace orv
