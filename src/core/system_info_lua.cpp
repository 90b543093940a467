// Lua binding of the system functions: info, dump_orv15, shot, display and sound.
#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "core/lua_index.h"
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
// Sizes and depths that are not whole numbers in range are refused as a negative size is.
bool DisplayLua(bool windowed, cLuaIndex width, cLuaIndex height, cLuaIndex bits)
{
    return Display(windowed, width.AsInt(), height.AsInt(), bits.AsInt());
}
} // namespace

void BindSystemInfoLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("dump_orv15", &DumpLua), def("info", &InfoLua), def("sound", &SetVolumes),
              def("display", &DisplayLua), def("shot", &Shot)];
}

} // namespace orv
