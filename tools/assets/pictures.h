#pragma once
// The generated pictures of the bundle and the widths script of the system font.
#include <string>

namespace assets
{

// Into `data` (the data folder): texture/system/ (console layers, system font, GUI parts, loading
// screen), texture/brick/, the models' textures in model/ and conf/sys_font.lua. False on the first
// file that could not be written.
bool WritePictures(const std::string& data);

} // namespace assets
