#pragma once
// The engine's Lua API: one registration pass over the script host's state, made of one binder
// per class family. Each binder lives in the binding file of the subsystem that builds its classes.

struct lua_State;

namespace orv
{

class cScript;

// Binds every family below in this order, then calls RegisterGUI. True unless there is no state.
bool RegisterEngineAPI(cScript* script);

// Free functions dump_orv15, info, sound, display, shot (system information).
void BindSystemInfoLua(lua_State* L);
// Class cLocale, the engine texts (core/locale_lua.cpp).
void BindLocaleLua(lua_State* L);
// Class cGame with its path enumeration (the application object).
void BindGameLua(lua_State* L);
// Free function GetSound and class cSoundManager with its stream enumeration.
void BindSoundLua(lua_State* L);
// Free function GetScript and class cScript (core/script_lua.cpp).
void BindScriptLua(lua_State* L);
// Classes cFileSystem, cFile and filename (core/file_lua.cpp).
void BindFileLua(lua_State* L);
// Free function luaSaveWAV and class cDataManager (image and sound codecs).
void BindDataManagerLua(lua_State* L);
// Value types strlist, cAlign, vectorf, vectori, recti, rectf, vec2, vec3 (core/value_lua.cpp).
void BindValueTypesLua(lua_State* L);

// The GUI's Lua API, registered last on the same state; true when done.
bool RegisterGUI(cScript* script);
// Free function GetFonts and classes cFontManager, cFont (gui/font_lua.cpp); RegisterGUI calls it
// once, after cGUI.
void BindFontLua(lua_State* L);

} // namespace orv
