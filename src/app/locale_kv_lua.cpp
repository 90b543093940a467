// Lua binding of the game texts: class cLocaleKV, one read-write string property per field.
#include <luabind/luabind.hpp>

#include "app/locale_kv.h"

void BindLocaleKVLua(lua_State* L)
{
    luabind::class_<cLocaleKV> locale("cLocaleKV");
    const cLocaleKV::cField* fields = cLocaleKV::Fields();
    for (int i = 0; i < cLocaleKV::e_FieldCount; ++i)
        locale.def_readwrite(fields[i].name, fields[i].member);
    luabind::module(L)[locale];
}
