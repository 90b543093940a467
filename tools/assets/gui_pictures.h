#pragma once
// The generated pictures of the game's GUI: control skins beyond the system sheet, cursors, message
// icons, the level list's and the bonus list's pictures, the award effect and the logo button.
#include <string>

namespace assets
{

// Into `data` (the data folder): texture/gui/. False on the first file that could not be written.
bool WriteGUIPictures(const std::string& data);
// Into `fsdata` (the folder beside the data folder): logo_na.png and logo_a.png.
bool WriteLogoPictures(const std::string& fsdata);

} // namespace assets
