// The program's entry: one instance at a time, the frame-buffer options, the engine object, its window
// with the level editor's hook, the main loop, and the exit actions after everything is gone.
#include <climits>
#include <cstdio>
#include <exception>
#include <lua.hpp>
#include <new>
#include <string>
#include <unistd.h>

#include "app/buffer_format.h"
#include "app/exit_actions.h"
#include "app/input_script.h"
#include "app/kelvaro.h"
#include "app/level_editor_hook.h"
#include "core/game.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/script.h"
#include "platform/heap.h"
#include "platform/message_box.h"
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

// The options of "-format"; the defaults without it, and when the dialog cannot be shown.
cBufferFormat ChooseBufferFormat(int argc, const char* const* argv)
{
    cBufferFormat format;
    if (!HasFormatSwitch(argc, argv)) return format;
    RunBufferFormatDialog(format);
    // There is no log yet: a dialog that could not be shown is told on the terminal.
    const std::string error = wnd::GetMessageBoxError();
    if (!error.empty()) std::fprintf(stderr, "Kelvaro 2: the dialog Buffer Format failed: %s\n", error.c_str());
    return format;
}

int RunGame(int argc, const char* const* argv)
{
    orv::cGame::cSettings settings;
    settings.strTitle = "Kelvaro 2";
    settings.strClassName = "Kelvaro2";

    // One running instance a profile: the lock lives in {AppPath} with the log and the saves.
    orv::SetDefaultPathVars(settings.strClassName);
    const wnd::cNamedMutex mutex(orv::GetPathVar(orv::e_AppPath), "Kelvaro2Mutex");
    if (mutex.AlreadyExists()) return 0;
    if (!mutex.IsOwned())
    {
        // No lock means no writable profile folder either: nothing could be saved, so say why and stop.
        std::fprintf(stderr, "Kelvaro 2: cannot take the instance lock %s\n", mutex.GetPath().c_str());
        return 1;
    }

    ApplyToSettings(ChooseBufferFormat(argc, argv), settings);
    settings.fWidth = 800.0f;
    settings.fHeight = 600.0f;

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
    InstallLevelEditorHook();
    RunInfo("render sound");
    const float gamma = orv::g_pGame->GetGamma();

    int code = 1;
    bool ran = false;
    {
        InstallInputScript();
        cKelvaro* game = new cKelvaro;
        if (game->Init() == 0)
        {
            code = orv::g_pGame->Run();
            ran = true;
        }
        delete game;
        RemoveInputScript();
    }

    orv::g_pGame->SetGamma(gamma);
    orv::g_pGame->DestroyWindow();
    DeleteGame();
    if (ran) RunExitActions();
    return code;
}

// The last resort: whatever escaped is named in the log and on the terminal before a failing end.
void ReportFatal(const char* reason)
{
    orv::LogError("main", "Fatal error: %s\n", reason);
    std::fprintf(stderr, "Kelvaro 2: fatal error: %s\n", reason);
}

} // namespace

int main(int argc, char** argv)
{
    platform::SetHeapTrimThreshold();
    try
    {
        return RunGame(argc, argv);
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
