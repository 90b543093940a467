#include "core/script.h"

#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <new>

#include <lua.hpp>
#include <luabind/class_info.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/instance_holder.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/error.hpp>
#include <luabind/open.hpp>

#include "core/file.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/script_hooks.h"
#include "platform/window.h"

namespace orv
{

cScript* g_pScript = nullptr;

namespace
{

using luabind::detail::class_id;
using luabind::detail::class_registry;
using luabind::detail::class_rep;

// A script asking for more in one block (string.rep('x', 1e10)) gets Lua's "not enough memory"
// instead of the machine's memory.
constexpr size_t kMaxBlock = size_t(512) << 20;

// Lua 5.2 places userdata 8 bytes past a 16-byte boundary, but luabind's instance records need
// 16-byte alignment. The allocator shifts every block by the same amount, so that userdata land
// on a boundary; the shift is measured once on a probe state.
void* ShiftedAlloc(void* ud, void* ptr, size_t osize, size_t nsize)
{
    const size_t shift = *static_cast<const size_t*>(ud);
    char* block = ptr ? static_cast<char*>(ptr) - shift : nullptr;
    if (nsize == 0)
    {
        std::free(block);
        return nullptr;
    }
    // Lua relies on shrinking never failing.
    if (nsize > kMaxBlock && (!ptr || nsize > osize)) return nullptr;
    char* grown = static_cast<char*>(std::realloc(block, nsize + shift));
    return grown ? grown + shift : nullptr;
}

const size_t* UserdataShift()
{
    static const size_t s_Shift = []
    {
        static const size_t none = 0;
        lua_State* L = lua_newstate(ShiftedAlloc, const_cast<size_t*>(&none));
        if (!L) return size_t(0);
        const auto address = reinterpret_cast<std::uintptr_t>(lua_newuserdata(L, 1));
        lua_close(L);
        const size_t align = alignof(std::max_align_t);
        return (align - address % align) % align;
    }();
    return &s_Shift;
}

// The count hook: a pending close signal ends whatever script runs.
void InterruptHook(lua_State* L, lua_Debug*)
{
    if (InterruptPending()) luaL_error(L, "interrupted");
}

int Panic(lua_State* L)
{
    const char* text = lua_tostring(L, -1);
    LogError("cScript", "Unprotected Lua error: %s\n", text ? text : "?");
    return 0;
}

// A reference to an engine object: Lua never deletes it.
class cRefHolder final : public luabind::detail::instance_holder
{
public:
    cRefHolder(void* object, class_id id) : instance_holder(false), m_pObject(object), m_Id(id) {}

    std::pair<void*, int> get(const luabind::detail::cast_graph& casts, class_id target) const override
    {
        return casts.cast(m_pObject, m_Id, target, m_Id, m_pObject);
    }
    // Nothing to hand over: the engine owns the object.
    void release() override {}

private:
    void* m_pObject;
    class_id m_Id;
};

// Pushes a reference to the object as an instance of the class registered for the type, nil for a
// null object. False (nothing pushed) when the class is not registered.
bool PushReference(lua_State* L, class_registry* registry, const std::type_info& type, void* object)
{
    class_rep* cls = registry->find_class(type);
    if (!cls) return false;
    const class_id id = cls->classes().get(type);
    if (id == luabind::detail::unknown_class) return false;
    if (!object)
    {
        lua_pushnil(L);
        return true;
    }
    luabind::detail::object_rep* instance = luabind::detail::push_new_instance(L, cls);
    void* storage = instance->allocate(sizeof(cRefHolder));
    instance->set_instance(new (storage) cRefHolder(object, id));
    return true;
}

string Demangle(const char* mangled)
{
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    string name = plain && status == 0 ? plain : mangled;
    std::free(plain);
    for (const char* word : {"class ", "struct "})
    {
        const string prefix(word);
        if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    }
    return name;
}

// Runs a chunk from memory, text only, named by its text; errors are reported through _ALERT.
bool RunChunk(lua_State* L, const char* text, size_t size)
{
    const int top = lua_gettop(L);
    int status = luaL_loadbufferx(L, text, size, text, "t");
    if (status == LUA_OK) status = ProtectedCall(L, 0, 0);
    if (status != LUA_OK) ReportAlert(L);
    lua_settop(L, top);
    // What a failed chunk held (often all the memory there was) is given back now, before the next
    // texture or model needs it.
    if (status != LUA_OK) lua_gc(L, LUA_GCCOLLECT, 0);
    return status == LUA_OK;
}

} // namespace

cScript::~cScript()
{
    if (m_pState) lua_close(m_pState);
}

bool cScript::Init()
{
    if (m_pState) return true;
    lua_State* L = lua_newstate(ShiftedAlloc, const_cast<size_t*>(UserdataShift()));
    if (!L) return false;
    lua_atpanic(L, Panic);
    lua_sethook(L, InterruptHook, LUA_MASKCOUNT, kInterruptCount);
    lua_pushcfunction(L, OpenScriptLibraries);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK)
    {
        lua_close(L);
        return false;
    }
    try
    {
        luabind::open(L);
    }
    catch (...)
    {
        lua_close(L);
        return false;
    }
    // luabind's calls into Lua (call_function, object calls) report errors like the engine's own.
    luabind::set_pcall_callback(ScriptErrorHandler);
    m_pState = L;
    return true;
}

bool cScript::DoString(const string& text)
{
    if (!m_pState) return false;
    return RunChunk(m_pState, text.c_str(), text.size());
}

bool cScript::LoadFile(const filename& name)
{
    string text;
    LoadTextFile(&text, name);
    if (text.empty() || !m_pState) return false;
    if (DoString(text)) return true;
    LogWarn("cScript", "LoadFile: error in file %s\n", ShownPath(name));
    return false;
}

void cScript::RegisterVar(const std::type_info& type, const char* name, void* object)
{
    lua_State* L = m_pState;
    if (!L || !name) return;
    class_registry* registry = class_registry::get_registry(L);
    if (!registry)
    {
        LogWarn("cScript", "RegisterVar: class_registry::get_registry\n");
        return;
    }
    if (!PushReference(L, registry, type, object))
    {
        LogWarn("cScript", "RegisterVar: registry->find_class(...): %s\n", NativeTypeName(type));
        return;
    }
    SetRawGlobal(L, name);
}

void push_pointer(lua_State* L, void* object, const std::type_info& type)
{
    if (!L) return;
    class_registry* registry = class_registry::get_registry(L);
    if (!registry)
    {
        LogWarn("push_pointer", "class_registry::get_registry\n");
        lua_pushnil(L);
        return;
    }
    if (!PushReference(L, registry, type, object))
    {
        LogWarn("push_pointer", "registry->find_class(...): %s\n", NativeTypeName(type));
        lua_pushnil(L);
    }
}

int ProtectedCall(lua_State* L, int nargs, int nresults)
{
    const int function = lua_gettop(L) - nargs;
    if (function < 1) return lua_pcall(L, nargs, nresults, 0);
    lua_pushcfunction(L, ScriptErrorHandler);
    lua_insert(L, function);
    const int status = lua_pcall(L, nargs, nresults, function);
    lua_remove(L, function);
    if (status == LUA_ERRMEM) lua_gc(L, LUA_GCCOLLECT, 0);
    return status;
}

void PushRawGlobal(lua_State* L, const char* name)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

void SetRawGlobal(lua_State* L, const char* name)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, name);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

cRawGlobals::cRawGlobals(lua_State* L) : m_pState(L), m_nSaved(LUA_NOREF)
{
    if (!L) return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    if (lua_getmetatable(L, -1))
    {
        m_nSaved = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pushnil(L);
        lua_setmetatable(L, -2);
    }
    lua_pop(L, 1);
}

cRawGlobals::~cRawGlobals()
{
    if (!m_pState || m_nSaved == LUA_NOREF) return;
    lua_State* L = m_pState;
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_nSaved);
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
    luaL_unref(L, LUA_REGISTRYINDEX, m_nSaved);
}

bool InterruptPending()
{
    return wnd::CloseSignalPending();
}

string NativeTypeName(const std::type_info& type)
{
    return Demangle(type.name());
}

class_rep* FindClassByName(lua_State* L, const string& name, bool* pNoRegistry)
{
    class_registry* registry = L ? class_registry::get_registry(L) : nullptr;
    if (pNoRegistry) *pNoRegistry = registry == nullptr;
    if (!registry) return nullptr;
    for (const auto& entry : registry->get_classes())
    {
        if (entry.second && Demangle(entry.first.name().c_str()) == name) return entry.second;
    }
    return nullptr;
}

bool CreateScript()
{
    if (g_pScript)
    {
        LogWarn("CreateScript", "Script system already exists\n");
        return false;
    }
    g_pScript = new cScript;
    if (!g_pScript->Init())
    {
        LogWarn("CreateScript", "Init\n");
        return false;
    }
    LogText("cScript", "CreateScript: Ok\n");
    return true;
}

bool DestroyScript()
{
    if (!g_pScript)
    {
        LogWarn("DestroyScript", "Script system does not exist\n");
        return false;
    }
    delete g_pScript;
    g_pScript = nullptr;
    LogText("DestroyScript", "Ok\n");
    return true;
}

} // namespace orv
