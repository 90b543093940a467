#pragma once
// System information for the log, the engine's manager tables, screenshots, and the display and
// volume switches scripts ask for: the Lua functions `info`, `dump_orv15`, `shot`, `display` and
// `sound`.

namespace orv
{

// Writes the "System Information" block for the sections named in the text ("cpu", "os", "video",
// "res", "sound", "render", each chosen when it occurs anywhere in the text); an empty text names
// them all, a null one writes nothing. True.
bool Info(const char* sections);

// Writes the "Engine Information" block: "vbo" the buffer pools, "texture" the textures, "gui" the
// GUI's windows, "sound" and "music" the sound manager's tables; an empty text gives the pools, the
// textures, the GUI and every sound table; a null one writes nothing. True.
bool DumpEngine(const char* sections);

// Recreates the game window when the windowed flag, the client size or a colour depth other than 0
// differs from what it has. A window that cannot be made is logged and the previous display comes
// back; when that cannot be made either, the program quits with exit code 1. True.
bool Display(bool windowed, int width, int height, int bits);

// The volumes of sounds and of music, 0..1. True.
bool SetVolumes(float sound, float music);

// Saves the window's picture as the first free "orv00.png" .. "orv99.png" in "{UserPath}/Desktop/".
// True, also when it could not (the log says why).
bool Shot();

} // namespace orv
