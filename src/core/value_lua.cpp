// Lua binding of the value types scripts pass to the engine: lists of strings, floats and ints,
// alignment flags, rectangles and the float vectors vec2 and vec3.
#include <stdexcept>
#include <vector>

#include <luabind/luabind.hpp>

#include "core/align.h"
#include "core/engine_api.h"
#include "core/lua_index.h"
#include "core/rect.h"
#include "core/string.h"
#include "core/vec.h"

namespace orv
{

namespace
{

// More elements than any script list needs; refusing them keeps a bad number from exhausting memory.
constexpr unsigned kMaxListSize = 1u << 24;

// An element count from Lua, checked before it reaches a constructor.
struct cListCount
{
    size_t n = 0;
    operator size_t() const { return n; }
};

size_t CheckCount(const cLuaIndex& n, const char* list, const char* what)
{
    if (!n.AtMost(kMaxListSize))
        throw std::length_error(string(list) + ":" + what + ": size " + n.Text() + " out of range");
    return n.value;
}

// Indices and counts come through cLuaIndex: 2^32 + 1 must not reach element 1.
template <class T> struct cListBinding
{
    using tList = std::vector<T>;
    static const char* s_Name;

    static int Size(const tList& v) { return static_cast<int>(v.size()); }
    static bool Empty(const tList& v) { return v.empty(); }
    static T At(const tList& v, cLuaIndex i)
    {
        if (!i.Below(static_cast<unsigned>(v.size())))
            throw std::out_of_range(string(s_Name) + ":at: index " + i.Text() + " out of range (size " +
                                    std::to_string(v.size()) + ")");
        return v[i.value];
    }
    static void Set(tList& v, cLuaIndex i, const T& value)
    {
        if (i.Below(static_cast<unsigned>(v.size()))) v[i.value] = value;
    }
    static void Resize(tList& v, cLuaIndex n) { v.resize(CheckCount(n, s_Name, "resize")); }

    static luabind::class_<tList> Bind()
    {
        return std::move(luabind::class_<tList>(s_Name)
                             .def(luabind::constructor<>())
                             .def("size", &Size)
                             .def("at", &At)
                             .def("resize", &Resize)
                             .def("set", &Set)
                             .def("empty", &Empty));
    }
};

template <> const char* cListBinding<string>::s_Name = "strlist";
template <> const char* cListBinding<float>::s_Name = "vectorf";
template <> const char* cListBinding<int>::s_Name = "vectori";

} // namespace

} // namespace orv

namespace luabind
{

template <> struct default_converter<orv::cListCount> : native_converter_base<orv::cListCount>
{
    static int compute_score(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER ? 0 : -1; }
    orv::cListCount from(lua_State* L, int index)
    {
        return orv::cListCount{
            orv::CheckCount(orv::MakeLuaIndex(lua_tonumber(L, index)), "list", "constructor")};
    }
    void to(lua_State* L, const orv::cListCount& value)
    {
        lua_pushinteger(L, static_cast<lua_Integer>(value.n));
    }
};

} // namespace luabind

namespace orv
{

void BindValueTypesLua(lua_State* L)
{
    using namespace luabind;
    module(L)[cListBinding<string>::Bind(),
              class_<cAlign>("cAlign").enum_(
                  "eAlign")[value("None", cAlign::e_None), value("Left", cAlign::e_Left),
                            value("Center", cAlign::e_Center), value("Right", cAlign::e_Right),
                            value("Top", cAlign::e_Top), value("Middle", cAlign::e_Middle),
                            value("Bottom", cAlign::e_Bottom)],
              cListBinding<float>::Bind().def(constructor<cListCount>()),
              cListBinding<int>::Bind().def(constructor<cListCount>()),
              class_<recti>("recti").def(constructor<int, int, int, int>()),
              class_<rectf>("rectf").def(constructor<float, float, float, float>()),
              // Values: a script's vector is its own copy, the engine takes it by value.
              class_<vec2>("vec2")
                  .def(constructor<>())
                  .def(constructor<float, float>())
                  .def_readwrite("x", &vec2::x)
                  .def_readwrite("y", &vec2::y),
              class_<vec3>("vec3")
                  .def(constructor<>())
                  .def(constructor<float, float, float>())
                  .def_readwrite("x", &vec3::x)
                  .def_readwrite("y", &vec3::y)
                  .def_readwrite("z", &vec3::z)];
}

} // namespace orv
