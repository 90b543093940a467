#pragma once
// The care of settings.lua beyond what the script writes: a check line that tells a file whose
// bytes changed, and what can still be read from a file that no longer runs (cut, bytes changed):
// the lines the settings writer makes, each taken only when it is whole and of one of its forms.
#include "core/string.h"

// "-- check <crc32 of the text>\n": a Lua comment, so any reader of the file runs it as before.
orv::string SettingsCheckLine(const orv::string& text);
// The text has a check line that is not its last line or does not match what precedes it. A file
// without one (made by hand, or before check lines) passes.
bool FailsSettingsCheck(const orv::string& text);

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
