#include "core/engine_api.h"

#include <exception>

#include <lua.hpp>

#include "core/log.h"
#include "core/script.h"

namespace orv
{

namespace
{

// A family that fails to register is logged; the others still register.
template <class F> void Guarded(lua_State* L, const char* name, F bind)
{
    const int top = lua_gettop(L);
    try
    {
        bind();
    }
    catch (const std::exception& e)
    {
        LogError("RegisterEngineAPI", "%s: %s\n", name, e.what());
    }
    catch (...)
    {
        LogError("RegisterEngineAPI", "%s: unknown exception\n", name);
    }
    lua_settop(L, top);
}

} // namespace

bool RegisterEngineAPI(cScript* script)
{
    lua_State* L = script ? script->GetState() : nullptr;
    if (!L)
    {
        LogWarn("RegisterEngineAPI", "Script system does not exist\n");
        return false;
    }
    const cRawGlobals raw(L);
    // Base classes before the classes derived from them: luabind needs them registered first.
    static const struct
    {
        const char* name;
        void (*bind)(lua_State*);
    } binders[] = {
        {"system information", BindSystemInfoLua}, {"cLocale", BindLocaleLua},         {"cGame", BindGameLua},
        {"cSoundManager", BindSoundLua},           {"cScript", BindScriptLua},         {"files", BindFileLua},
        {"cDataManager", BindDataManagerLua},      {"value types", BindValueTypesLua},
    };
    for (const auto& binder : binders)
        Guarded(L, binder.name, [&] { binder.bind(L); });
    Guarded(L, "GUI", [&] { RegisterGUI(script); });
    return true;
}

} // namespace orv
