// What the level reads of the game application, the HUD controls it drives, and the two calls into
// the settings script.
#include <cstdio>
#include <lua.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/controls/hud_sink.h"
#include "app/kelvaro.h"
#include "app/saves/settings_file.h"
#include "core/file.h"
#include "core/game.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/saved_file.h"
#include "core/script.h"
#include "gui/gui.h"

namespace
{

// Looks the two controls up again on each call, so a window rebuilt in between is bound to its
// current controls. The map owns the sinks, and callers get plain pointers.
cHudSink* BindSink(std::map<orv::string, std::unique_ptr<cHudSink>>& sinks, const orv::string& window)
{
    orv::cGUI* gui = orv::g_pGame ? orv::g_pGame->m_pGUI : nullptr;
    if (!gui) return nullptr;
    std::unique_ptr<cHudSink>& sink = sinks[window];
    // A window's sink is created once and then reused, so a pointer handed out earlier stays good
    // while the map entry lives and sees the newly bound controls too.
    if (!sink) sink = std::make_unique<cHudSink>();
    sink->m_pList = gui->FindControlAs<cBonusListCtrl>(window, "lstBonuses");
    sink->m_pEffect = gui->FindControlAs<cRobots2LifeCtrl>(window, "effRobots2Life");
    return sink.get();
}

} // namespace

cBalance& cKelvaro::GetBalance(int difficulty)
{
    // Out-of-range values are clamped, not refused: anything below e_diffEasy reads the easy
    // record and anything from e_diffCount up reads the hard one.
    if (difficulty < e_diffEasy) difficulty = e_diffEasy;
    if (difficulty >= e_diffCount) difficulty = e_diffHard;
    return m_Balance[difficulty];
}

int cKelvaro::GetDifficulty() const
{
    // Until there is a current player the level sees medium difficulty; score, lives and robot
    // count read as 0 then.
    return m_pPlayer ? m_pPlayer->nDifficulty : e_diffMedium;
}

int cKelvaro::GetScore() const
{
    return m_pPlayer ? m_pPlayer->nScore : 0;
}

void cKelvaro::SetScore(int score)
{
    // Without a player the value is dropped, and a later GetScore still gives 0.
    if (m_pPlayer) m_pPlayer->nScore = score;
}

int cKelvaro::GetLives() const
{
    return m_pPlayer ? m_pPlayer->nLives : 0;
}

void cKelvaro::SetLives(int lives)
{
    if (m_pPlayer) m_pPlayer->nLives = lives;
}

int cKelvaro::GetRobotCount() const
{
    return m_pPlayer ? m_pPlayer->nRobots : 0;
}

void cKelvaro::SetRobotCount(int count)
{
    if (m_pPlayer) m_pPlayer->nRobots = count;
}

orv::string cKelvaro::GetTheme() const
{
    return m_ThemeName.empty() ? orv::string("unnamed") : m_ThemeName;
}

orv::string cKelvaro::GetLevel() const
{
    // The theme is tested first, because without one there is nothing to look the level index up
    // in.
    if (m_ThemeName.empty()) return "unnamed";
    return GetLevel(m_ThemeName, static_cast<unsigned>(m_LevelIndex)).name;
}

cHudBonusList* cKelvaro::GetBonusList(const orv::string& windowName)
{
    cHudSink* sink = BindSink(m_HudSinks, windowName);
    // A window may hold just one of the two controls. Then this getter and GetRobotsLifeEffect
    // differ, one giving the shared sink and the other null.
    return sink && sink->m_pList ? sink : nullptr;
}

cHudRobotsLife* cKelvaro::GetRobotsLifeEffect(const orv::string& windowName)
{
    cHudSink* sink = BindSink(m_HudSinks, windowName);
    return sink && sink->m_pEffect ? sink : nullptr;
}

float cKelvaro::GetMeanFrameTime() const
{
    // The result is 0 without the engine object, so a caller that divides by it has to check
    // first.
    return orv::g_pGame ? orv::g_pGame->m_fMeanFrameTime : 0.0f;
}

orv::string cKelvaro::GetSetting(const orv::string& key) const
{
    return CallGetSettingsConst(key);
}

namespace
{

// The global function with the one string argument called for one result, which `read` takes while
// it is on the stack; false, logged, when there is no such function or the call failed. The stack is
// left as it was found.
template <class F> bool CallSettingsFunction(const char* function, const orv::string& argument, F read)
{
    lua_State* L = orv::g_pScript ? orv::g_pScript->GetState() : nullptr;
    if (!L) return false;
    // The height is remembered before anything is pushed, and each later exit restores it. That
    // also removes an error value left by a failed call.
    const int top = lua_gettop(L);
    orv::PushRawGlobal(L, function);
    if (!lua_isfunction(L, -1))
    {
        lua_settop(L, top);
        orv::LogWarn("cKelvaro", "Lua function %s not found\n", function);
        return false;
    }
    // Passing the length keeps zero bytes inside the argument, which a plain C string would cut
    // off.
    lua_pushlstring(L, argument.data(), argument.size());
    if (orv::ProtectedCall(L, 1, 1) != LUA_OK)
    {
        lua_settop(L, top);
        orv::LogWarn("cKelvaro", "%s('%s') failed\n", function, argument);
        return false;
    }
    // The reader has to run before the stack is restored: a string result belongs to Lua and may
    // be collected once it is off the stack.
    read(L);
    lua_settop(L, top);
    return true;
}

} // namespace

int CallWriteSettings(const orv::string& text)
{
    // The 0 stays when the function is missing, fails or returns something other than a number. A
    // numeric string such as "1" does not count either, since the type itself is tested.
    int result = 0;
    CallSettingsFunction("WriteSettings", text,
                         [&result](lua_State* L)
                         {
                             if (lua_type(L, -1) == LUA_TNUMBER)
                                 result = static_cast<int>(lua_tonumber(L, -1));
                         });
    return result;
}

orv::string CallGetSettingsConst(const orv::string& key)
{
    orv::string result;
    CallSettingsFunction("GetSettingsConst", key,
                         [&result](lua_State* L)
                         {
                             // Only a real string is taken. A number would be converted by
                             // lua_tolstring, but here it leaves the result empty, just as a
                             // failed call does.
                             if (lua_type(L, -1) == LUA_TSTRING)
                             {
                                 size_t length = 0;
                                 const char* text = lua_tolstring(L, -1, &length);
                                 result.assign(text, length);
                             }
                         });
    return result;
}

// The script writes a temporary file, which is checked, completed with the check line, flushed and
// then renamed over the target. Up to the rename the old settings are untouched, so any earlier
// failure costs only the temporary file.
bool WriteSettingsFile(const orv::filename& file, bool damaged)
{
    const orv::string target = orv::ResolvePath(file);
    // A damaged file is copied aside before it is replaced. If the copy fails, nothing is written,
    // as the rename would destroy the only original.
    if (damaged && !orv::KeepDamagedCopy(file))
    {
        orv::LogWarn("cKelvaro", "Settings not written; %s is kept as it was\n", target);
        return false;
    }
    // rename works only within one file system, so this name has to lie on the same one as the
    // target.
    const orv::string temporary = orv::SaveTempName(target, 0);
    // A leftover from an interrupted run must go, or the size test below could take it for new
    // output. The result is ignored because usually there is no such file.
    std::remove(temporary.c_str());
    int result = 0;
    const bool called = CallSettingsFunction("WriteSettings", temporary,
                                             [&result](lua_State* L)
                                             {
                                                 if (lua_type(L, -1) == LUA_TNUMBER)
                                                     result = static_cast<int>(lua_tonumber(L, -1));
                                             });
    struct stat info = {};
    // Null means no failure so far. The first reason found is kept, and it decides below between
    // the rename and the clean-up.
    const char* why = nullptr;
    if (!called)
        why = "the script failed";
    else if (result != 1)
        why = "the script could not write every byte";
    else if (stat(temporary.c_str(), &info) != 0 || info.st_size == 0)
        why = "the script wrote nothing";
    else
    {
        // The check line, then what is renamed over the settings must be on the disk, or a crash
        // leaves it empty.
        orv::string text;
        orv::LoadTextFile(&text, orv::filename(temporary));
        // Computed from the script's text before anything is appended, so the check line does not
        // cover itself. The text must end with a line feed, or the check line would join its last
        // line.
        const orv::string check = SettingsCheckLine(text);
        const int fd = open(temporary.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (text.empty() || text.back() != '\n')
            why = "the script's file does not end with a line feed";
        else if (fd < 0 || write(fd, check.data(), check.size()) != static_cast<ssize_t>(check.size()))
            why = "the check line could not be written";
        else if (fsync(fd) != 0)
            why = "it could not reach the disk";
        // The descriptor is closed even when a step has already failed. An error from close counts
        // only if there is no earlier reason to report.
        if (fd >= 0 && close(fd) != 0 && !why) why = "it could not reach the disk";
    }
    if (why)
    {
        std::remove(temporary.c_str());
        orv::LogWarn("cKelvaro", "Settings not written (%s); %s is kept as it was\n", why, target);
        return false;
    }
    // rename swaps the file in one step, so a reader finds either the old settings or the complete
    // new ones.
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        orv::LogWarn("cKelvaro", "Can't replace %s\n", target);
        return false;
    }
    return true;
}
