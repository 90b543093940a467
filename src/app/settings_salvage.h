#pragma once
// What can still be read from a settings.lua that no longer runs (cut, bytes changed): the lines
// the settings writer makes, each taken only when it is whole and of one of the writer's forms.
#include "core/string.h"

struct cSettingsSalvage
{
    // A Lua text defining LoadHardwareSettings and LoadSettings from the lines taken; run it in
    // place of the damaged file. The hardware function starts from the first-start display and
    // volumes, so what the damaged file no longer holds gets those.
    orv::string strScript;
    int nTaken = 0;   // lines taken
    int nDropped = 0; // other non-empty lines, comments and the writer's frame aside
};

cSettingsSalvage SalvageSettings(const orv::string& text);
