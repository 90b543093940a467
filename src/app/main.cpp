// The program's entry: one instance at a time, the engine object, its window, the main loop.
#include <lua.hpp>

#include "app/kelvaro.h"
#include "core/game.h"
#include "core/script.h"
#include "platform/mutex.h"

namespace
{

// The Lua function `info`, as scripts would call it.
void RunInfo(const char* sections)
{
    lua_State* L = orv::g_pScript ? orv::g_pScript->GetState() : nullptr;
    if (!L) return;
    lua_getglobal(L, "info");
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    lua_pushstring(L, sections);
    if (orv::ProtectedCall(L, 1, 0) != LUA_OK) lua_pop(L, 1);
}

} // namespace

int main()
{
    const wnd::cNamedMutex mutex("Kelvaro2Mutex");
    if (mutex.AlreadyExists()) return 0;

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

    new orv::cGame(settings);
    RunInfo("cpu os video");
    if (!orv::g_pGame->CreateWindow(true, 800, 600, 32))
    {
        // A window whose device failed is left for us to destroy.
        if (orv::g_hWnd) orv::g_pGame->DestroyWindow();
        delete orv::g_pGame;
        orv::g_pGame = nullptr;
        return 1;
    }
    RunInfo("render sound");
    const float gamma = orv::g_pGame->GetGamma();

    int code = 1;
    {
        cKelvaro* game = new cKelvaro;
        if (game->Init() == 0) code = orv::g_pGame->Run();
        delete game;
    }

    orv::g_pGame->SetGamma(gamma);
    orv::g_pGame->DestroyWindow();
    delete orv::g_pGame;
    orv::g_pGame = nullptr;
    return code;
}
