#pragma once
// The pictures a level shows besides its models: brick skins, effect and particle sheets (with their
// frame scripts), the bats' shots, the bonus icons, the game fonts, the backgrounds and the theme
// pictures.
#include <string>
#include <vector>

namespace assets
{

// The brick skins, in texture/brick/: each has three damage stages (name, name_1, name_2), a
// reflection (name_) and a glowing effect skin (name_e).
const std::vector<std::string>& BrickSkins();
// The icon names of the bonus kinds, in texture/bonus/.
const std::vector<std::string>& BonusIcons();

bool WriteLevelPictures(const std::string& data);

} // namespace assets
