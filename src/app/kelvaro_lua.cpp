/*
 * Makes the game application usable from Lua through luabind. RegisterKelvaroLua is the entry: it
 * binds the free functions and classes by way of BindKelvaro, then publishes the application
 * object as the global theGame. Script calls on that object pass through small wrapper functions,
 * some of which check or convert Lua numbers before they reach cKelvaro. Scripts can also list a
 * bound class's properties and tell each one's type from the prefix of its name, so the names
 * bound here are part of what scripts depend on.
 */
#include "app/kelvaro_lua.h"

#include <algorithm>
#include <luabind/luabind.hpp>

#include "app/controls/game_controls_lua.h"
#include "app/kelvaro.h"
#include "app/locale_kv.h"
#include "app/splash_widget.h"
#include "app/startup.h"
#include "core/game.h"
#include "core/log.h"
#include "core/lua_holder.h"
#include "core/script.h"
#include "graphics/animation.h"
#include "graphics/camera_lua.h"
#include "graphics/data_manager_kv.h"
#include "graphics/loader.h"
#include "graphics/material.h"
#include "graphics/mesh_manager.h"
#include "graphics/resource_lua.h"
#include "graphics/scene.h"
#include "gui/gui_lua_detail.h"

// Only the first letter counts: "fSpeedBall" passes, but so does any other name starting with a
// small f. An empty name is no float.
bool IsFloatName(const orv::string& name)
{
    return !name.empty() && name[0] == 'f';
}

// Accepts the prefixes i, n and ui, as in "iCheatMode" or "nLaser". A name starting with u alone
// does not pass.
bool IsIntName(const orv::string& name)
{
    return (!name.empty() && (name[0] == 'i' || name[0] == 'n')) || name.rfind("ui", 0) == 0;
}

bool IsStringName(const orv::string& name)
{
    // rfind with start 0 can match only at the very beginning, which makes it a prefix test:
    // "strLinkHiscores" passes, "mystr" does not.
    return name.rfind("str", 0) == 0;
}

bool IsArrayName(const orv::string& name)
{
    // Matches "arrNextRPG", the balance property that scripts see as a table and not as a single
    // value.
    return name.rfind("arr", 0) == 0;
}

// Walks the class's luabind table and appends its property names, without the methods. On false,
// names is left as it was.
bool ListRegisteredMembers(lua_State* L, const orv::string& className, std::vector<orv::string>& names)
{
    // Separates the two ways to fail, no class registry in this Lua state or no such class in it,
    // for the log only; the caller gets false for both.
    bool noRegistry = false;
    luabind::detail::class_rep* rep = orv::FindClassByName(L, className, &noRegistry);
    if (!rep)
    {
        if (noRegistry)
            orv::LogWarn("GetRegisteredMembers", "class_registry::get_registry %s\n", className);
        else
            orv::LogWarn("GetRegisteredMembers", "registry->find_class(...) %s\n", className);
        return false;
    }
    std::vector<orv::string> found;
    // The height is kept so that the class table pushed below can be dropped again, whatever the
    // loop leaves.
    const int top = lua_gettop(L);
    rep->get_table(L);
    lua_pushnil(L);
    // Each round has the key at -2 and the value at -1. The key's type is tested before
    // lua_tostring, since that call turns a number key into a string in place and would upset the
    // next lua_next.
    while (lua_next(L, -2) != 0)
    {
        // Properties are the closures of luabind's property tag; methods are other functions.
        if (lua_type(L, -2) == LUA_TSTRING && lua_tocfunction(L, -1) == &luabind::detail::property_tag)
            found.push_back(lua_tostring(L, -2));
        // Removes the value only; lua_next needs the key to find the following entry.
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    // Lua walks a table in no fixed order, so sorting makes the result repeatable. Only the new
    // names are sorted; entries the caller already had in names keep their places in front.
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
    return true;
}

namespace
{

// The game's dump of its resource managers: "mesh", "material", "scene" and "anim" anywhere in the
// filter choose the tables; an empty filter writes all four.
void DumpGameInformation(const orv::string& filter)
{
    // The filter must contain the whole word: "mesh,anim" writes two tables, while "mat" writes
    // none.
    auto wanted = [&filter](const char* word)
    { return filter.empty() || filter.find(word) != orv::string::npos; };
    orv::LogPrint("-----------------------------   Game Information   ----------------------------\n");
    // A manager that does not exist is passed over, so the dump can be called before the graphics
    // are set up.
    if (wanted("mesh") && GetMeshes()) GetMeshes()->Dump();
    if (wanted("material") && GetMaterials()) GetMaterials()->Dump();
    if (wanted("scene") && GetScenes()) GetScenes()->Dump();
    if (wanted("anim") && GetAnimations()) GetAnimations()->Dump();
    orv::LogPrint("-------------------------------------------------------------------------------\n");
}

// Lua lists are tables here: the names go to the end of the table given.
bool GetRegisteredMembers(const orv::string& className, luabind::object list)
{
    if (luabind::type(list) != LUA_TTABLE) return false;
    lua_State* L = list.interpreter();
    std::vector<orv::string> names;
    // The names are gathered in a vector first, so an unknown class leaves the script's table
    // untouched.
    if (!ListRegisteredMembers(L, className, names)) return false;
    // Counts the entries already there, so a list of two gets its first new name at index 3. The
    // count equals the last index only for a plain list numbered from 1 without gaps.
    int n = 0;
    for (luabind::iterator it(list), end; it != end; ++it)
        ++n;
    for (const orv::string& name : names)
        list[++n] = name;
    return true;
}

// Kelvaro's methods as scripts call them.
cBalance& Gb(cKelvaro&)
{
    // The unused parameter is the object the script calls the method on; luabind passes it first
    // to a free function bound with def. The reference is handed on without a copy, so a script's
    // writes change the game's own record.
    return gb();
}

// Difficulties beyond 2 read the hard record, as gb does.
cBalance& GetBalanceLua(cKelvaro& game, lua_Number difficulty)
{
    const orv::cLuaIndex index = orv::MakeLuaIndex(difficulty);
    // Guards the m_Balance array: a number that is no index below e_diffCount selects the hard
    // record instead of reading past the end.
    return game.GetBalance(index.Below(e_diffCount) ? static_cast<int>(index.value) : e_diffHard);
}

void SetPlayerCounterLua(cKelvaro& game, lua_Number value)
{
    const orv::cLuaIndex index = orv::MakeLuaIndex(value);
    // Ids have three digits: the counter runs 0 to 999.
    if (!index.valid || !index.Below(1000))
    {
        // A refused value is logged and the counter stays as it was: 999 is accepted, 1000 is not,
        // in line with IncPlayerCounter going from 999 to 0.
        orv::LogWarn("cKelvaro", "SetPlayerCounter: %s is not a counter (0 to 999)\n", index.Text());
        return;
    }
    game.SetPlayerCounter(index.value);
}

unsigned GetPlayerCounterLua(const cKelvaro& game)
{
    return game.GetPlayerCounter();
}

int GetDifficultyLua(const cKelvaro& game)
{
    return game.GetDifficulty();
}

int GetScoreLua(const cKelvaro& game)
{
    return game.GetScore();
}

int GetLivesLua(const cKelvaro& game)
{
    return game.GetLives();
}

int ChangePlayerLua(cKelvaro& game, const orv::string& name)
{
    return game.ChangePlayer(name);
}

orv::string GetPlayerNameLua(const cKelvaro& game)
{
    return game.GetPlayerName();
}

orv::string GetSettingLua(const cKelvaro& game, const orv::string& key)
{
    // Goes through the settings script's GetSettingsConst, so an empty string can mean a failed
    // call as well as an empty setting.
    return game.GetSetting(key);
}

cSettings& SettingsLua(cKelvaro& game)
{
    // Returned by reference, so a script line such as theGame.m_Settings.iCheatMode = 1 changes
    // the application's settings directly. No setter is bound, so the object as a whole can't be
    // replaced.
    return game.m_Settings;
}

// arrNextRPG as a Lua list of numbers; a value that is no number is 0.
luabind::object GetNextRpg(const cBalance& balance)
{
    lua_State* L = orv::g_pScript->GetState();
    // A new table is built on each read. Writing to one of its entries changes only that copy; a
    // script has to assign the whole table back to arrNextRPG to change the balance.
    luabind::object list = luabind::newtable(L);
    // Lua lists start at 1, so thresholds[0] is entry 1.
    for (size_t i = 0; i < balance.arrNextRPG.size(); ++i)
        list[i + 1] = balance.arrNextRPG[i];
    return list;
}

void SetNextRpg(cBalance& balance, luabind::object list)
{
    // Anything but a table is ignored and the old thresholds stay.
    if (luabind::type(list) != LUA_TTABLE) return;
    std::vector<int> values;
    for (size_t i = 1;; ++i)
    {
        luabind::object value = list[i];
        // The first missing entry ends the list: 100, nil, 300 gives just 100.
        if (luabind::type(value) == LUA_TNIL) break;
        // A value of another type becomes 0 and is not skipped, so the entries after it keep their
        // positions.
        values.push_back(luabind::type(value) == LUA_TNUMBER ? luabind::object_cast<int>(value) : 0);
    }
    // The old list is replaced in one step after the whole table is read. An empty table gives an
    // empty list, for which GetRpgPoints returns 0.
    balance.arrNextRPG = values;
}

// The names scripts see for the data reader's results.
struct cResultNames
{
};

// Script names equal the member names, whose prefixes IsFloatName, IsIntName and IsArrayName go
// by. A new cBalance field needs its own line here before scripts can see it, and renaming one
// breaks the scripts that use it.
void BindBalance(lua_State* L)
{
    luabind::class_<cBalance> balance("cBalance");
    // Bound through a pair of functions because the vector has to be converted to and from a Lua
    // table; the plain numbers below are read and written in place.
    balance.property("arrNextRPG", &GetNextRpg, &SetNextRpg);
    balance.def_readwrite("nScoreForRobot", &cBalance::nScoreForRobot);
    balance.def_readwrite("nScoreForBonus", &cBalance::nScoreForBonus);
    balance.def_readwrite("nDeadRobots", &cBalance::nDeadRobots);
    balance.def_readwrite("fBatK0", &cBalance::fBatK0);
    balance.def_readwrite("fBatH0", &cBalance::fBatH0);
    balance.def_readwrite("fBatH1", &cBalance::fBatH1);
    balance.def_readwrite("fSpeedBall", &cBalance::fSpeedBall);
    balance.def_readwrite("fSpeedBallFactor", &cBalance::fSpeedBallFactor);
    balance.def_readwrite("nScoreBrick", &cBalance::nScoreBrick);
    balance.def_readwrite("fDistMagnetto", &cBalance::fDistMagnetto);
    balance.def_readwrite("fSpeedMagnettoForce", &cBalance::fSpeedMagnettoForce);
    balance.def_readwrite("fDistRobotBat", &cBalance::fDistRobotBat);
    balance.def_readwrite("fSpeedProvider", &cBalance::fSpeedProvider);
    balance.def_readwrite("nProviderMax", &cBalance::nProviderMax);
    balance.def_readwrite("fSpeedRepairer", &cBalance::fSpeedRepairer);
    balance.def_readwrite("fTimeRepairer", &cBalance::fTimeRepairer);
    balance.def_readwrite("nRepairerMax", &cBalance::nRepairerMax);
    balance.def_readwrite("fSpeedGuard", &cBalance::fSpeedGuard);
    balance.def_readwrite("nGuardMax", &cBalance::nGuardMax);
    balance.def_readwrite("fSpeedKamikaze", &cBalance::fSpeedKamikaze);
    balance.def_readwrite("nKamikazeMax", &cBalance::nKamikazeMax);
    balance.def_readwrite("fTimeKamikaze", &cBalance::fTimeKamikaze);
    balance.def_readwrite("fDistKamikazeBat", &cBalance::fDistKamikazeBat);
    balance.def_readwrite("fSpeedKamikazeFall", &cBalance::fSpeedKamikazeFall);
    balance.def_readwrite("fSpeedBoss", &cBalance::fSpeedBoss);
    balance.def_readwrite("fSpeedBossFast", &cBalance::fSpeedBossFast);
    balance.def_readwrite("fSpeedBossBrick", &cBalance::fSpeedBossBrick);
    balance.def_readwrite("fSpeedBossFall", &cBalance::fSpeedBossFall);
    balance.def_readwrite("fTimeGunDelta", &cBalance::fTimeGunDelta);
    balance.def_readwrite("fSpeedGunBullet", &cBalance::fSpeedGunBullet);
    balance.def_readwrite("fDeltaCannon", &cBalance::fDeltaCannon);
    balance.def_readwrite("fRadiusCannon", &cBalance::fRadiusCannon);
    balance.def_readwrite("fTimeBallDefence", &cBalance::fTimeBallDefence);
    balance.def_readwrite("nScoreBonus", &cBalance::nScoreBonus);
    balance.def_readwrite("fTimeDestroyRobots", &cBalance::fTimeDestroyRobots);
    balance.def_readwrite("fTimeBatMagnet", &cBalance::fTimeBatMagnet);
    balance.def_readwrite("fTimeBatAttraction", &cBalance::fTimeBatAttraction);
    balance.def_readwrite("fFactorBatAttraction", &cBalance::fFactorBatAttraction);
    balance.def_readwrite("fDistBatAttraction", &cBalance::fDistBatAttraction);
    balance.def_readwrite("nBonusBricks", &cBalance::nBonusBricks);
    balance.def_readwrite("fTimeBonusBricks", &cBalance::fTimeBonusBricks);
    balance.def_readwrite("fTimeBallExplosive", &cBalance::fTimeBallExplosive);
    balance.def_readwrite("fRadiusBallExplosive", &cBalance::fRadiusBallExplosive);
    balance.def_readwrite("fTimeRobotScore", &cBalance::fTimeRobotScore);
    balance.def_readwrite("fTimeRobotScoreDelta", &cBalance::fTimeRobotScoreDelta);
    balance.def_readwrite("nBulletsGun", &cBalance::nBulletsGun);
    balance.def_readwrite("nLaser", &cBalance::nLaser);
    balance.def_readwrite("nCannons", &cBalance::nCannons);
    balance.def_readwrite("fTimeEvilGuard", &cBalance::fTimeEvilGuard);
    balance.def_readwrite("fTimeEvilGuardDelta", &cBalance::fTimeEvilGuardDelta);
    balance.def_readwrite("fTimeBombing", &cBalance::fTimeBombing);
    balance.def_readwrite("fTimeBombingDelta", &cBalance::fTimeBombingDelta);
    balance.def_readwrite("fTimeCrazyBall", &cBalance::fTimeCrazyBall);
    balance.def_readwrite("fTimeInvisibleBricks", &cBalance::fTimeInvisibleBricks);
    balance.def_readwrite("fTimeBlinkBall", &cBalance::fTimeBlinkBall);
    balance.def_readwrite("fTimeBlinkBallDelta", &cBalance::fTimeBlinkBallDelta);
    balance.def_readwrite("fTimeDrunkBall", &cBalance::fTimeDrunkBall);
    balance.def_readwrite("fTimeFreezeRobots", &cBalance::fTimeFreezeRobots);
    balance.def_readwrite("fTimeMeteor", &cBalance::fTimeMeteor);
    balance.def_readwrite("fTimeMeteorDelta", &cBalance::fTimeMeteorDelta);
    balance.def_readwrite("fTimeHelp", &cBalance::fTimeHelp);
    balance.def_readwrite("fTimeHelpDelta", &cBalance::fTimeHelpDelta);
    balance.def_readwrite("fTimeFlaksOff", &cBalance::fTimeFlaksOff);
    balance.def_readwrite("fTimeJumpingBricks", &cBalance::fTimeJumpingBricks);
    // Until this line the class_ object only collects the members; here the class is entered into
    // the Lua state, so further members must be added above.
    luabind::module(L)[balance];
}

void BindKelvaro(lua_State* L)
{
    using namespace luabind;
    // The type tests and GetRegisteredMembers work together: a script lists a class's properties,
    // then asks by name what kind of value each one holds.
    module(L)[def("luaDumpKV2", &DumpGameInformation), def("IsArray", &IsArrayName),
              def("IsString", &IsStringName), def("IsInt", &IsIntName), def("IsFloat", &IsFloatName),
              def("GetRegisteredMembers", &GetRegisteredMembers)];
    RegisterGameControlsLua(L);
    BindLocaleKVLua(L);
    BindLoaderLua(L);
    // Only the methods named here can be called on theGame. Within the module orv::cWidget comes
    // before cClearWidget, since luabind must know a base class before a class that lists it in
    // bases.
    module(L)[class_<cKelvaro>("cKelvaro")
                  .def("gb", &Gb)
                  .def("GetBalance", &GetBalanceLua)
                  .def("ChangePlayer", &ChangePlayerLua)
                  .def("GetPlayerName", &GetPlayerNameLua)
                  .def("GetDifficulty", &GetDifficultyLua)
                  .def("GetScore", &GetScoreLua)
                  .def("GetLives", &GetLivesLua)
                  .def("SetPlayerCounter", &SetPlayerCounterLua)
                  .def("GetPlayerCounter", &GetPlayerCounterLua)
                  .def("GetSetting", &GetSettingLua)
                  .property("m_Settings", &SettingsLua),
              // The application object owns every widget, also those a script makes.
              class_<orv::cWidget, orv::lua_kept<orv::cWidget>>("orv::cWidget")
                  .def("GetName", &orv::cWidget::GetName),
              class_<cClearWidget, bases<orv::cWidget>, orv::lua_kept<cClearWidget>>("cClearWidget")
                  .def(constructor<const orv::string&>())
                  .def("SetColor", &cClearWidget::SetColor)];
    BindSplashLua(L);
    // luabind looks the class up when a value is passed to Lua, so it may follow the m_Settings
    // property above, as long as both are bound before a script reads it. Only these four fields
    // are open to scripts.
    module(L)[class_<cSettings>("cSettings")
                  .def_readwrite("fMouseSpeed", &cSettings::fMouseSpeed)
                  .def_readwrite("strLinkHiscores", &cSettings::strLinkHiscores)
                  .def_readwrite("iRenderInfo", &cSettings::iRenderInfo)
                  .def_readwrite("iCheatMode", &cSettings::iCheatMode)];
    BindBalance(L);
    BindCameraLua(L);
    // cResultNames is an empty type that only carries the constants, read in scripts as cResult.Ok
    // and so on. cDataManagerKV adds no methods here and offers what its base has, so
    // orv::cDataManager must be bound before this runs.
    module(L)[class_<cResultNames>("cResult").enum_(
                  "eResult")[value("Ok", orv::cDataManager::Ok), value("Stop", orv::cDataManager::Stop),
                             value("FileNotFound", orv::cDataManager::FileNotFound),
                             value("InternalError", orv::cDataManager::InternalError)],
              class_<cDataManagerKV, bases<orv::cDataManager>>("cDataManagerKV")];
    BindTextureInfoLua(L);
    BindAnimationLua(L);
    BindBodyLua(L);
}

} // namespace

void RegisterKelvaroLua(cKelvaro* game)
{
    lua_State* L = orv::g_pScript ? orv::g_pScript->GetState() : nullptr;
    // Without a script host or a Lua state there is nothing to bind to, and the call does nothing.
    if (!L) return;
    // An exception during binding is logged here and doesn't reach the caller. It ends the
    // sequence at that point, so classes bound earlier stay and later ones are absent.
    try
    {
        BindKelvaro(L);
    }
    catch (const std::exception& e)
    {
        orv::LogError("cKV", "%s\n", e.what());
    }
    // Comes after the bindings, as luabind can hand a cKelvaro to Lua only once the class is
    // registered. Scripts get the application through a plain pointer, so theGame is usable only
    // while that object exists.
    orv::g_pScript->RegisterVar("theGame", game);
}
