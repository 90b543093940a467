#pragma once
// An index or a count that comes from Lua, checked in one place for every binding (include only
// from binding files: it brings luabind in). A binding parameter of type cLuaIndex takes any Lua
// number; the binding then decides with Below or PastEnd, never with a plain cast.
#include <cmath>
#include <cstdio>

#include <luabind/luabind.hpp>

#include "core/string.h"

namespace orv
{

// A negative, fractional, NaN or too large number would reach an int or unsigned parameter as some
// other, valid-looking value (-1 as 4294967295, 2^32 + 1 as 1, 1e300 as whatever the cast makes);
// such a number is kept apart as invalid.
struct cLuaIndex
{
    lua_Number number = 0;
    bool valid = false;
    unsigned value = 0;

    // Valid and below `count`.
    bool Below(unsigned count) const { return valid && value < count; }
    // Valid and at most `limit` (a count or a code with an upper bound).
    bool AtMost(unsigned limit) const { return valid && value <= limit; }
    // For operations that ignore an index past the end (or append there): an invalid number is one.
    unsigned PastEnd() const { return valid ? value : 0xFFFFFFFFu; }
    // For operations taking an int that refuse a negative one: an invalid number (or one past the
    // largest int) is -1.
    int AsInt() const { return valid && value <= 0x7FFFFFFFu ? static_cast<int>(value) : -1; }
    // The number as the script wrote it, for warnings.
    string Text() const
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.14g", static_cast<double>(number));
        return buffer;
    }
};

inline cLuaIndex MakeLuaIndex(lua_Number n)
{
    cLuaIndex index;
    index.number = n;
    index.valid = n >= 0 && n < 4294967296.0 && std::floor(n) == n;
    if (index.valid) index.value = static_cast<unsigned>(n);
    return index;
}

} // namespace orv

namespace luabind
{

template <> struct default_converter<orv::cLuaIndex> : native_converter_base<orv::cLuaIndex>
{
    static int compute_score(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER ? 0 : -1; }
    orv::cLuaIndex from(lua_State* L, int index) { return orv::MakeLuaIndex(lua_tonumber(L, index)); }
    void to(lua_State* L, const orv::cLuaIndex& value) { lua_pushnumber(L, value.number); }
};

} // namespace luabind
