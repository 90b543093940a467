#pragma once
// Shared pieces of the GUI's Lua binding files (include only from those: it brings luabind in):
// indexed operations over cLuaIndex and constructors that refuse what would leave an object
// without an owner.
#include <stdexcept>
#include <typeinfo>

#include <luabind/luabind.hpp>

#include "core/log.h"
#include "core/lua_holder.h"
#include "core/lua_index.h"
#include "core/script.h"
#include "core/string.h"
#include "gui/window.h"

namespace orv
{

// The Lua class name of a bound engine class, for error messages ("cImageCtrl").
template <class T> string LuaClassName()
{
    string name = NativeTypeName(typeid(T));
    const size_t colon = name.rfind("::");
    return colon == string::npos ? name : name.substr(colon + 2);
}

namespace lua_detail
{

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
