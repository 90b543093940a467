// Lua binding of texture infos, as texture scripts cut their textures into frames.
#include <luabind/luabind.hpp>

#include "core/lua_holder.h"
#include "core/lua_index.h"
#include "graphics/resource_lua.h"
#include "graphics/texture_info.h"

namespace
{

using orv::cLuaIndex;
using orv::string;

// The forms scripts call; what they leave out is the whole texture, one frame and 30 frames per second.
const rectf c_Whole(0.0f, 0.0f, 1.0f, 1.0f);

// Column and row counts come through cLuaIndex: an invalid number is a count below one.
int AddRect(cTextureInfo& t, const string& n, const rectf& r, cLuaIndex c, cLuaIndex rows, float fps)
{
    return t.AddNode(n, r, c.AsInt(), rows.AsInt(), fps);
}
int AddRectGrid(cTextureInfo& t, const string& n, const rectf& r, cLuaIndex c, cLuaIndex rows)
{
    return t.AddNode(n, r, c.AsInt(), rows.AsInt(), 30.0f);
}
int AddRectOnly(cTextureInfo& t, const string& n, const rectf& r)
{
    return t.AddNode(n, r, 1, 1, 30.0f);
}
int AddGrid(cTextureInfo& t, const string& n, cLuaIndex c, cLuaIndex rows, float fps)
{
    return t.AddNode(n, c_Whole, c.AsInt(), rows.AsInt(), fps);
}
int AddGridAt30(cTextureInfo& t, const string& n, cLuaIndex c, cLuaIndex rows)
{
    return t.AddNode(n, c_Whole, c.AsInt(), rows.AsInt(), 30.0f);
}
int AddWhole(cTextureInfo& t, const string& n)
{
    return t.AddNode(n, c_Whole, 1, 1, 30.0f);
}
int AddPixels(cTextureInfo& t, const string& n, const recti& p, cLuaIndex c, cLuaIndex rows, float fps)
{
    return t.AddNode(n, p, c.AsInt(), rows.AsInt(), fps);
}
int AddPixelsGrid(cTextureInfo& t, const string& n, const recti& p, cLuaIndex c, cLuaIndex rows)
{
    return t.AddNode(n, p, c.AsInt(), rows.AsInt(), 30.0f);
}
int AddPixelsOnly(cTextureInfo& t, const string& n, const recti& p)
{
    return t.AddNode(n, p, 1, 1, 30.0f);
}

} // namespace

void BindTextureInfoLua(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<cTextureInfo, orv::lua_kept<cTextureInfo>>("cTextureInfo")
                  .def(constructor<const string&, bool>())
                  .def("AddNode", &AddRect)
                  .def("AddNode", &AddRectGrid)
                  .def("AddNode", &AddRectOnly)
                  .def("AddNode", &AddGrid)
                  .def("AddNode", &AddGridAt30)
                  .def("AddNode", &AddWhole)
                  .def("AddNode", &AddPixels)
                  .def("AddNode", &AddPixelsGrid)
                  .def("AddNode", &AddPixelsOnly)];
}
