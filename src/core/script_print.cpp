// Lua's print, the alert and the error hook of the script host.
//
// Lua raises errors with longjmp here, which skips C++ destructors: no object with a destructor may
// be alive across a Lua call that can raise. Texts are built with luaL_Buffer on the Lua stack, and
// native code that may throw runs in its own try block that ends before any such call.
#include <cstdio>

#include <lua.hpp>

#include "core/log.h"
#include "core/script.h"
#include "core/script_hooks.h"

namespace orv
{

namespace
{

// The text of an error object; values that are not text are named by their type.
const char* ErrorText(lua_State* L, int index)
{
    const char* text = lua_tostring(L, index);
    return text ? text : lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, index));
}

// Calls the global `hook` with a copy of the value at `index`, protected: a failing hook is dropped.
// Returns false when the hook is not a function.
bool CallHook(lua_State* L, const char* hook, int index)
{
    index = lua_absindex(L, index);
    if (!lua_checkstack(L, 3)) return false;
    PushRawGlobal(L, hook);
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 1);
        return false;
    }
    lua_pushvalue(L, index);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) lua_pop(L, 1);
    return true;
}

// _ALERT and _ERROR: the value on top as a warning.
int Alert(lua_State* L)
{
    if (lua_gettop(L) == 0) return 0;
    const char* text = ErrorText(L, -1);
    try
    {
        LogWarn("cScript", "%s\n", text);
    }
    catch (...)
    {
    }
    return 0;
}

// _ORV_PRINT: the line goes to the console and the HTML log as an argument, never as a format,
// so "%" stays as it is; colour codes are read downstream.
int OrvPrint(lua_State* L)
{
    const char* text = lua_gettop(L) > 0 ? lua_tostring(L, -1) : nullptr;
    if (!text) return 0;
    try
    {
        const cFormatArg arg(text);
        LogPrint("%s", &arg);
    }
    catch (...)
    {
    }
    return 0;
}

// print: the arguments through tostring, joined by tabs, handed to _ORV_PRINT.
int Print(lua_State* L)
{
    const int n = lua_gettop(L);
    PushRawGlobal(L, "tostring");
    const int tostring = n + 1;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i)
    {
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) luaL_addchar(&b, '\t');
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    PushRawGlobal(L, "_ORV_PRINT");
    if (!lua_isfunction(L, -1)) return 0;
    lua_insert(L, -2);
    lua_call(L, 1, 0);
    return 0;
}

// pcall and xpcall keep their 5.2 form (yieldable, status first) with the engine's handler, so an
// error a script catches is still reported where it is raised.
int FinishPcall(lua_State* L, bool ok)
{
    // A script that catches everything must not keep a close signal from ending it.
    if (!ok && InterruptPending()) return lua_error(L);
    if (!lua_checkstack(L, 1))
    {
        lua_settop(L, 0);
        lua_pushboolean(L, 0);
        lua_pushstring(L, "stack overflow");
        return 2;
    }
    lua_pushboolean(L, ok);
    lua_replace(L, 1);
    return lua_gettop(L);
}

int PcallContinue(lua_State* L)
{
    return FinishPcall(L, lua_getctx(L, nullptr) == LUA_YIELD);
}

int Pcall(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushcfunction(L, ScriptErrorHandler);
    lua_insert(L, 1);
    const int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 1, 0, PcallContinue);
    return FinishPcall(L, status == LUA_OK);
}

// The handler of xpcall: the engine's report, then the script's own handler (upvalue 1).
int XpcallHandler(lua_State* L)
{
    CallHook(L, "_ERROR", 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int Xpcall(lua_State* L)
{
    const int n = lua_gettop(L);
    luaL_argcheck(L, n >= 2, 2, "value expected");
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, XpcallHandler, 1);
    lua_pushvalue(L, 1);
    lua_replace(L, 2);
    lua_replace(L, 1);
    const int status = lua_pcallk(L, n - 2, LUA_MULTRET, 1, 0, PcallContinue);
    return FinishPcall(L, status == LUA_OK);
}

// A coroutine that resume would run: suspended, or not started yet. Refusals of the others are
// returned by resume, not raised, so they are not reported.
bool Resumable(lua_State* co)
{
    lua_Debug ar;
    const int status = lua_status(co);
    return status == LUA_YIELD || (status == LUA_OK && lua_getstack(co, 0, &ar) == 0 && lua_gettop(co) > 0);
}

// coroutine.resume runs the coroutine without a handler: report its error once it has failed.
int Resume(lua_State* L)
{
    const int n = lua_gettop(L);
    lua_State* co = lua_tothread(L, 1);
    const bool runs = co && Resumable(co);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    if (runs && lua_gettop(L) >= 2 && !lua_toboolean(L, 1))
    {
        CallHook(L, "_ERROR", 2);
        if (InterruptPending())
        {
            lua_settop(L, 2);
            return lua_error(L);
        }
    }
    return lua_gettop(L);
}

void SetGlobalFunction(lua_State* L, const char* name, lua_CFunction f)
{
    lua_pushcfunction(L, f);
    SetRawGlobal(L, name);
}

} // namespace

int ScriptErrorHandler(lua_State* L)
{
    if (lua_gettop(L) == 0) lua_pushnil(L);
    lua_settop(L, 1);
    CallHook(L, "_ERROR", 1);
    return 1;
}

void ReportAlert(lua_State* L)
{
    if (lua_gettop(L) == 0 || CallHook(L, "_ALERT", -1)) return;
    // Without an alert function the message goes where Lua's own report would put it.
    const char* text = lua_tostring(L, -1);
    std::fprintf(stderr, "%s\n", text ? text : "(error object is not a string)");
}

int OpenScriptLibraries(lua_State* L)
{
    // The libraries of the engine's Lua, in its order; 5.2 splits coroutine off the base and os off io.
    static const luaL_Reg libraries[] = {
        {"_G", luaopen_base},
        {LUA_COLIBNAME, luaopen_coroutine},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_IOLIBNAME, luaopen_io},
        {LUA_OSLIBNAME, luaopen_os},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_TABLIBNAME, luaopen_table},
    };
    for (const luaL_Reg& lib : libraries)
    {
        luaL_requiref(L, lib.name, lib.func, 1);
        lua_pop(L, 1);
    }
    SetGlobalFunction(L, "_ALERT", Alert);
    SetGlobalFunction(L, "_ERROR", Alert);
    SetGlobalFunction(L, "_ORV_PRINT", OrvPrint);
    SetGlobalFunction(L, "print", Print);
    SetGlobalFunction(L, "pcall", Pcall);
    SetGlobalFunction(L, "xpcall", Xpcall);
    PushRawGlobal(L, LUA_COLIBNAME);
    lua_getfield(L, -1, "resume");
    lua_pushcclosure(L, Resume, 1);
    lua_setfield(L, -2, "resume");
    lua_pop(L, 1);
    return 0;
}

} // namespace orv
