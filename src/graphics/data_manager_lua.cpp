// Lua binding of the file codecs: luaSaveWAV and the class cDataManager (no members).
#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "graphics/data_manager.h"

namespace orv
{

namespace
{

bool SaveWAV(const string& source, const string& target, bool mono)
{
    return cDataManager::WriteWAV(source, filename(target), mono) == cDataManager::e_Done;
}

} // namespace

void BindDataManagerLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("luaSaveWAV", &SaveWAV), class_<cDataManager>("cDataManager")];
}

} // namespace orv
