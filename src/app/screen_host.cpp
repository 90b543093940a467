/*
 * Holds the two application pointers without owning or locking them; both start null, so what the
 * getters return needs a null test before use.
 */
#include "app/screen_host.h"

#include "core/sound.h"

namespace
{
cScreenHost* g_pScreenHost = nullptr;
cScreenGame* g_pScreenGame = nullptr;
} // namespace

void SetScreenHost(cScreenHost* host)
{
    g_pScreenHost = host;
}

cScreenHost* GetScreenHost()
{
    return g_pScreenHost;
}

void SetScreenGame(cScreenGame* game)
{
    g_pScreenGame = game;
}

cScreenGame* GetScreenGame()
{
    return g_pScreenGame;
}

void PlayGUISound(const orv::string& buffer)
{
    orv::cSound sound(buffer);
    sound.Play(false);
}
