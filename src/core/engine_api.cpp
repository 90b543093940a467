#include "core/engine_api.h"

#include <exception>

#include <lua.hpp>

#include "core/log.h"
#include "core/script.h"

namespace orv
{

bool RegisterEngineAPI(cScript* script)
{
    lua_State* L = script ? script->GetState() : nullptr;
    if (!L)
    {
        LogWarn("RegisterEngineAPI", "Script system does not exist\n");
        return false;
    }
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
    {
        const int top = lua_gettop(L);
        // A failed family is logged and the others still register.
        try
        {
            binder.bind(L);
        }
        catch (const std::exception& e)
        {
            LogError("RegisterEngineAPI", "%s: %s\n", binder.name, e.what());
        }
        catch (...)
        {
            LogError("RegisterEngineAPI", "%s: unknown exception\n", binder.name);
        }
        lua_settop(L, top);
    }
    RegisterGUI(script);
    return true;
}

} // namespace orv
