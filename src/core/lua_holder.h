#pragma once
// Ownership of script-made objects, chosen when a class is bound.
//
// luabind deletes an object that a script constructs when Lua collects it. Classes whose instances
// are owned by the engine once made (windows, controls, loaders queued on the loading widget,
// texture infos, animation sets) are bound with this holder instead, so neither the collector nor
// lua_close deletes them:
//
//     luabind::class_<cWindow, orv::lua_kept<cWindow>>("cWindow")
//     luabind::class_<cLoadMesh, luabind::bases<cLoadData>, orv::lua_kept<cLoadMesh>>("cLoadMesh")
//
// The constructor must hand the object to its owner (a manager, the loading queue, a window),
// otherwise it leaks. Include this only from binding files: it brings luabind in.
#include <boost/mpl/vector.hpp>
#include <luabind/luabind.hpp>

namespace orv
{

template <class T> class lua_kept
{
public:
    lua_kept(T* p) : m_p(p) {}
    T* get() const { return m_p; }

private:
    T* m_p;
};

// Found by luabind through argument-dependent lookup.
template <class T> T* get_pointer(const lua_kept<T>& p)
{
    return p.get();
}

namespace lua_detail
{

// Runs luabind's own construction of T from `args` with the non-owning holder: the body of a
// constructor bound as "__init" that checks or converts its arguments first.
template <class T, class... Args> void Construct(const luabind::argument& self, Args... args)
{
    luabind::detail::construct<T, lua_kept<T>, boost::mpl::vector<void, const luabind::argument&, Args...>>()(
        self, args...);
}

} // namespace lua_detail

} // namespace orv
