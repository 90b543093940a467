#pragma once
// System information for the log, and the display switch scripts ask for (Lua `info`, `display`).

namespace orv
{

// Writes the "System Information" block for the sections named in the text ("cpu", "os", "video",
// "res", "sound", "render"; an empty text names them all, a null one writes nothing). True.
bool Info(const char* sections);

// Recreates the game window when the windowed flag, the client size or a colour depth other than 0
// differs from what it has. True.
bool Display(bool windowed, int width, int height, int bits);

} // namespace orv
