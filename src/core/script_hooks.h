#pragma once
// The host's own Lua functions: print, the alert and the error hook (core/script_print.cpp).
struct lua_State;

namespace orv
{

// Opens the standard libraries and installs _ALERT, _ERROR, _ORV_PRINT, print and the pcall,
// xpcall and coroutine.resume wrappers. A lua_CFunction, run under lua_pcall.
int OpenScriptLibraries(lua_State* L);

// Message handler for lua_pcall: reports the error through the global _ERROR where it is raised and
// returns it unchanged.
int ScriptErrorHandler(lua_State* L);

// Reports the error object on top of the stack (left there) through the global _ALERT, as a failed
// run of a chunk does.
void ReportAlert(lua_State* L);

} // namespace orv
