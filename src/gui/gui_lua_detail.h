#pragma once
// Shared pieces of the GUI's Lua binding files (include only from those: it brings luabind in):
// checked indices and constructors that refuse what would leave an object without an owner.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <typeinfo>

#include <boost/mpl/vector.hpp>
#include <luabind/luabind.hpp>

#include "core/log.h"
#include "core/lua_holder.h"
#include "core/script.h"
#include "core/string.h"
#include "gui/window.h"

namespace orv
{

// An index or code from Lua. A negative, fractional or too large number would reach an unsigned
// parameter as some other, valid-looking value (-1 as 4294967295, 2^32 + 1 as 1); such a number is
// kept apart as invalid, and each wrapper answers it as an index past the end.
struct cLuaIndex
{
    lua_Number number = 0;
    bool valid = false;
    unsigned value = 0;

    // Valid and below `count`.
    bool Below(unsigned count) const { return valid && value < count; }
    // For operations that ignore an index past the end (or append there): an invalid number is one.
    unsigned PastEnd() const { return valid ? value : 0xFFFFFFFFu; }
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

// The Lua class name of a bound engine class, for error messages ("cImageCtrl").
template <class T> string LuaClassName()
{
    string name = NativeTypeName(typeid(T));
    const size_t colon = name.rfind("::");
    return colon == string::npos ? name : name.substr(colon + 2);
}

namespace lua_detail
{

// Runs luabind's own construction of T from `args` with the non-owning holder.
template <class T, class... Args> void Construct(const luabind::argument& self, Args... args)
{
    luabind::detail::construct<T, lua_kept<T>, boost::mpl::vector<void, const luabind::argument&, Args...>>()(
        self, args...);
}

// Constructor of a control class: (window, name). A control joins its window, which owns it from
// then on; without a window nothing would ever delete it, so a nil window is a Lua error.
template <class T> void InitControl(const luabind::argument& self, cWindow* window, const string& name)
{
    if (!window) throw std::invalid_argument(LuaClassName<T>() + ": a control needs a window, got nil");
    Construct<T, cWindow*, const string&>(self, window, name);
}

// A control class with its (window, name) constructor; Lua never deletes one.
template <class T, class Base> luabind::class_<T, luabind::bases<Base>, lua_kept<T>> Control(const char* name)
{
    return std::move(
        luabind::class_<T, luabind::bases<Base>, lua_kept<T>>(name).def("__init", &InitControl<T>));
}

// A member operation whose first parameter is an index, taken from Lua through cLuaIndex: the
// operation's own handling of an index past the end covers every invalid number.
template <auto F> struct cIndexed;
template <class C, class R, class... A, R (C::*F)(unsigned, A...)> struct cIndexed<F>
{
    static R Call(C& object, cLuaIndex index, A... args) { return (object.*F)(index.PastEnd(), args...); }
};
template <class C, class R, class... A, R (C::*F)(unsigned, A...) const> struct cIndexed<F>
{
    static R Call(const C& object, cLuaIndex index, A... args)
    {
        return (object.*F)(index.PastEnd(), args...);
    }
};

} // namespace lua_detail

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
