#pragma once
// The skins of the generated models, beside them in model/ and model/robot/ (with their frame scripts).
#include <string>

namespace assets
{

bool WriteObjectPictures(const std::string& data);

} // namespace assets
