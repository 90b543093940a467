#pragma once
// The generated splash pictures: the makers' picture and the title's backdrop (JPEG, beside the data
// folder) and the title's lettering with its glow (PNG with alpha, in the data folder).
#include <string>

namespace assets
{

// fsdata/splash1.jpg (the makers), fsdata/splash2.jpg (the title's backdrop) and
// data/texture/splash/splash_title.png. False on the first file that could not be written.
bool WriteSplashPictures(const std::string& data, const std::string& fsdata);

} // namespace assets
