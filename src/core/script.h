#pragma once
// The Lua script host: one Lua 5.2 state with the engine's print and error reporting, prepared for
// luabind, and the bridge that hands engine objects to scripts by reference.
#include <typeinfo>

#include "core/string.h"

struct lua_State;
namespace luabind
{
namespace detail
{
class class_rep;
}
} // namespace luabind

namespace orv
{

class filename;

class cScript
{
public:
    cScript() = default;
    virtual ~cScript();
    cScript(const cScript&) = delete;
    cScript& operator=(const cScript&) = delete;

    // Opens the state; false leaves the host without one.
    bool Init();
    // Null until Init succeeded.
    lua_State* GetState() const { return m_pState; }

    // Runs a whole Lua file (folder or archive). A missing or empty file is false without a log line;
    // a failing script is false with the warning "LoadFile: error in file %s\n".
    bool LoadFile(const filename& name);
    // Runs a text as one chunk named by the text itself; errors are reported and give false.
    bool DoString(const string& text);

    // Makes the Lua global `name` refer to the object as an instance of the class registered for
    // `type`. Lua never owns the object: collecting the global or closing the state deletes nothing.
    void RegisterVar(const std::type_info& type, const char* name, void* object);
    template <class T> void RegisterVar(const char* name, T* object)
    {
        RegisterVar(typeid(T), name, const_cast<void*>(static_cast<const void*>(object)));
    }

private:
    lua_State* m_pState = nullptr;
};

// The one host, null when there is none.
extern cScript* g_pScript;
bool CreateScript();
bool DestroyScript();

// Pushes the object as a non-owned instance of the class registered for `type`, or nil when the
// pointer is null or the class is not registered; always exactly one value.
void push_pointer(lua_State* L, void* object, const std::type_info& type);
template <class T> void push_pointer(lua_State* L, T* object)
{
    push_pointer(L, const_cast<void*>(static_cast<const void*>(object)), typeid(T));
}

// lua_pcall with the engine's error reporting: the error is logged where it is raised (through the
// global _ERROR), the message stays on the stack as lua_pcall leaves it. Use it for every call into
// Lua from native code; returns lua_pcall's status.
int ProtectedCall(lua_State* L, int nargs, int nresults);

// The global `name` pushed, or popped from the top into it, without metamethods: a script's guard on
// _G (a raising __index or __newindex) cannot raise outside a protected call. Use these wherever
// native code reads or writes a Lua global.
void PushRawGlobal(lua_State* L, const char* name);
void SetRawGlobal(lua_State* L, const char* name);

// While one lives, the globals table has no metatable: luabind registers classes and functions with
// ordinary (metamethod-honouring) writes, which a script's guard on _G would turn into an error
// outside any protected call. The script's metatable is back when it goes.
class cRawGlobals
{
public:
    explicit cRawGlobals(lua_State* L);
    ~cRawGlobals();
    cRawGlobals(const cRawGlobals&) = delete;
    cRawGlobals& operator=(const cRawGlobals&) = delete;

private:
    lua_State* m_pState;
    int m_nSaved;
};

// A run of Lua is cut short with the error "interrupted" once a close signal (SIGTERM, SIGINT,
// SIGHUP) is pending, checked every kInterruptCount instructions: an endless script cannot keep the
// program from its shut-down. Lua's pcall does not catch it while the signal is pending.
constexpr int kInterruptCount = 1 << 20;
// The check the hook makes: true from the signal until the program ends (wnd::CloseSignalPending),
// so that no script started on the way out runs long either.
bool InterruptPending();

// The type's name as written in code ("orv::cGUI"), without a leading "class " or "struct ".
string NativeTypeName(const std::type_info& type);

// Looks a registered class up by its native type name (NativeTypeName). Null when it is not
// registered; *pNoRegistry (when given) tells that the state has no luabind registry at all.
luabind::detail::class_rep* FindClassByName(lua_State* L, const string& name, bool* pNoRegistry = nullptr);

} // namespace orv
