#include "app/screen_host.h"

#include "core/sound.h"

namespace
{
cScreenHost* g_pScreenHost = nullptr;
}

void SetScreenHost(cScreenHost* host)
{
    g_pScreenHost = host;
}

cScreenHost* GetScreenHost()
{
    return g_pScreenHost;
}

void PlayGUISound(const orv::string& buffer)
{
    orv::cSound sound(buffer);
    sound.Play(false);
}
