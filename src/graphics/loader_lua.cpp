// Lua binding of the loaders the loading script creates. The loading widget owns every loader a
// script makes, so the binding never deletes one.
#include <luabind/luabind.hpp>

#include "core/lua_holder.h"
#include "core/lua_index.h"
#include "graphics/loader.h"

namespace
{

// The start order and length of a tune come through cLuaIndex: an invalid number is a negative one.
void InitTune(const luabind::argument& self, const orv::string& music, const orv::string& file,
              orv::cLuaIndex start, orv::cLuaIndex length, bool asDefault)
{
    orv::lua_detail::Construct<cLoadMusic, const orv::string&, const orv::string&, int, int, bool>(
        self, music, file, start.AsInt(), length.AsInt(), asDefault);
}

} // namespace

void BindLoaderLua(lua_State* L)
{
    using namespace luabind;
    using orv::lua_kept;
    using orv::string;
    module(L)[class_<cLoadData, lua_kept<cLoadData>>("cLoadData"),
              class_<cLoadTexture, bases<cLoadData>, lua_kept<cLoadTexture>>("cLoadTexture")
                  .def(constructor<const string&>())
                  .def("SetParameters", &cLoadTexture::SetParameters),
              class_<cLoadMesh, bases<cLoadData>, lua_kept<cLoadMesh>>("cLoadMesh")
                  .def(constructor<const string&>())
                  .def("SetParameters", &cLoadMesh::SetParameters),
              class_<cLoadScene, bases<cLoadData>, lua_kept<cLoadScene>>("cLoadScene")
                  .def(constructor<const string&>()),
              class_<cLoadSound, bases<cLoadData>, lua_kept<cLoadSound>>("cLoadSound")
                  .def(constructor<const string&, bool>())
                  .def("SetParameters", &cLoadSound::SetParameters),
              class_<cLoadMusic, bases<cLoadData>, lua_kept<cLoadMusic>>("cLoadMusic")
                  .def(constructor<const string&, bool>())
                  .def("__init", &InitTune),
              class_<cLoadBrickMesh, bases<cLoadMesh>, lua_kept<cLoadBrickMesh>>("cLoadBrickMesh")
                  .def(constructor<const string&>()),
              class_<cLoadBrickMaterial, bases<cLoadData>, lua_kept<cLoadBrickMaterial>>("cLoadBrickMaterial")
                  .def(constructor<const string&>())];
}
