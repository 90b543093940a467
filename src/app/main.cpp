// The program's entry: one instance at a time, the engine object, its window, the main loop.
#include <climits>
#include <cstdio>
#include <exception>
#include <lua.hpp>
#include <new>
#include <string>
#include <unistd.h>

#include "app/input_script.h"
#include "app/kelvaro.h"
#include "core/game.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/script.h"
#include "platform/heap.h"
#include "platform/mutex.h"

namespace
{

// The Lua function `info`, as scripts would call it.
void RunInfo(const char* sections)
{
    lua_State* L = orv::g_pScript ? orv::g_pScript->GetState() : nullptr;
    if (!L) return;
    orv::PushRawGlobal(L, "info");
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    lua_pushstring(L, sections);
    if (orv::ProtectedCall(L, 1, 0) != LUA_OK) lua_pop(L, 1);
}

void DeleteGame()
{
    delete orv::g_pGame;
    orv::g_pGame = nullptr;
}

// Without its data the program could only show a black window: it says where it looked and ends.
bool CheckDataFolder()
{
    if (orv::StaticPathExists()) return true;
    char cwd[PATH_MAX];
    const std::string here = getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/data" : std::string("data");
    const std::string beside = orv::GetPathVar(orv::e_ExePath) + "/data";
    orv::LogError("StartUp", "No data folder: neither %s nor %s exists\n", here, beside);
    std::fprintf(stderr, "Kelvaro 2: no data folder: neither %s nor %s exists\n", here.c_str(),
                 beside.c_str());
    return false;
}

int RunGame()
{
    orv::cGame::cSettings settings;
    settings.strTitle = "Kelvaro 2";
    settings.strClassName = "Kelvaro2";
    settings.nColorBits = 32;
    settings.bDepthBuffer = true;
    settings.bStencilBuffer = false;
    settings.nMultisample = 0;
    settings.bVSync = false;
    settings.fWidth = 800.0f;
    settings.fHeight = 600.0f;

    // One running instance a profile: the lock lives in {AppPath} with the log and the saves.
    orv::SetDefaultPathVars(settings.strClassName);
    const wnd::cNamedMutex mutex(orv::GetPathVar(orv::e_AppPath), "Kelvaro2Mutex");
    if (mutex.AlreadyExists()) return 0;

    new orv::cGame(settings);
    if (!CheckDataFolder())
    {
        DeleteGame();
        return 1;
    }
    RunInfo("cpu os video");
    if (!orv::g_pGame->CreateWindow(true, 800, 600, 32))
    {
        // A window whose device failed is left for us to destroy.
        if (orv::g_hWnd) orv::g_pGame->DestroyWindow();
        DeleteGame();
        return 1;
    }
    RunInfo("render sound");
    const float gamma = orv::g_pGame->GetGamma();

    int code = 1;
    {
        InstallInputScript();
        cKelvaro* game = new cKelvaro;
        if (game->Init() == 0) code = orv::g_pGame->Run();
        delete game;
        RemoveInputScript();
    }

    orv::g_pGame->SetGamma(gamma);
    orv::g_pGame->DestroyWindow();
    DeleteGame();
    return code;
}

// The last resort: whatever escaped is named in the log and on the terminal before a failing end.
void ReportFatal(const char* reason)
{
    orv::LogError("main", "Fatal error: %s\n", reason);
    std::fprintf(stderr, "Kelvaro 2: fatal error: %s\n", reason);
}

} // namespace

int main()
{
    platform::SetHeapTrimThreshold();
    try
    {
        return RunGame();
    }
    catch (const std::bad_alloc&)
    {
        ReportFatal("out of memory");
    }
    catch (const std::exception& e)
    {
        ReportFatal(e.what());
    }
    catch (...)
    {
        ReportFatal("unknown exception");
    }
    return 1;
}
