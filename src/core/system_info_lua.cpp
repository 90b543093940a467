// Lua binding of the system functions: info, dump_orv15, shot, display and sound.
#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "core/system_info.h"

namespace orv
{

namespace
{
// A nil text reaches these as null, which writes nothing.
bool InfoLua(const char* sections)
{
    return Info(sections);
}
bool DumpLua(const char* sections)
{
    return DumpEngine(sections);
}
} // namespace

void BindSystemInfoLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("dump_orv15", &DumpLua), def("info", &InfoLua), def("sound", &SetVolumes),
              def("display", &Display), def("shot", &Shot)];
}

} // namespace orv
