// Lua binding of the engine texts: class cLocale, one read-write string property per field.
#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "core/locale.h"

namespace orv
{

void BindLocaleLua(lua_State* L)
{
    luabind::class_<cLocale> locale("cLocale");
    const cLocale::cField* fields = cLocale::Fields();
    for (int i = 0; i < cLocale::e_FieldCount; ++i)
        locale.def_readwrite(fields[i].name, fields[i].member);
    luabind::module(L)[locale];
}

} // namespace orv
