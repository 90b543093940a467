// Lua binding of the sound manager: GetSound and the class cSoundManager with its stream kinds.
#include <luabind/luabind.hpp>
#include <luabind/out_value_policy.hpp>

#include "core/engine_api.h"
#include "core/lua_index.h"
#include "core/sound.h"

namespace orv
{

namespace
{

// The pointer is read anew at each call and handed over without an adopt policy, so Lua never owns
// or deletes the manager. Without a manager the script gets nil.
cSoundManager* GetSound()
{
    return g_pSoundManager;
}

// Stream kinds through cLuaIndex: 2^32 + 1 is no stream, not e_Sound.
float GetVolume(const cSoundManager& sound, cLuaIndex stream)
{
    return sound.GetVolume(stream.AsInt());
}
void SetVolume(cSoundManager& sound, cLuaIndex stream, float volume)
{
    sound.SetVolume(stream.AsInt(), volume);
}
// The kind uses the same numbers as the streams: 0 (e_All), 1 (e_Sound) or 2 (e_Music).
bool Dump(const cSoundManager& sound, cLuaIndex kind)
{
    return sound.Dump(kind.AsInt());
}

} // namespace

void BindSoundLua(lua_State* L)
{
    using namespace luabind;
    // The policies on GetSettings3D turn the three reference parameters into results, counted from
    // _2 because _1 is the object. A script passes no arguments and receives four values: the
    // bool, then distance, rolloff and doppler.
    module(
        L)[def("GetSound", &GetSound), class_<cSoundManager>("cSoundManager")
                                           .enum_("eStream")[value("e_All", cSoundManager::e_All),
                                                             value("e_Sound", cSoundManager::e_Sound),
                                                             value("e_Music", cSoundManager::e_Music)]
                                           .def("GetVolume", &GetVolume)
                                           .def("SetVolume", &SetVolume)
                                           .def("Dump", &Dump)
                                           .def("GetSettings3D", &cSoundManager::Get3DSettings,
                                                pure_out_value(_2) + pure_out_value(_3) + pure_out_value(_4))
                                           .def("SetSettings3D", &cSoundManager::Set3DSettings)];
}

} // namespace orv
