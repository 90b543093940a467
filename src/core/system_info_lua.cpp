// Lua binding of the system functions: info and display (dump_orv15, sound and shot join them with
// their subsystems).
#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "core/system_info.h"

namespace orv
{

namespace
{
bool InfoLua(const char* sections)
{
    return Info(sections);
}
} // namespace

void BindSystemInfoLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("info", &InfoLua), def("display", &Display)];
}

} // namespace orv
