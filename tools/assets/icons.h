#pragma once
// Small pictures that must read at a glance: the bonus icons of the HUD's bonus list (a badge in the
// colour of what the bonus does to the player, with a pictogram of it) and the bats as the upgrade
// screen shows them.
#include <string>

#include "picture.h"

namespace assets
{

// The icon of a bonus by its picture name ("bonus_gun"); an unknown name gets a question mark.
cPicture BonusPicture(const std::string& name);
// A bat seen from the front: its hull of `radius` (the hull is 8 long) and fins of `fin` in the
// colour of its plating, its engine glow in the colour of its exhaust. RGBA, clear around the bat.
cPicture BatPicture(float radius, float fin, const float plating[3], const float glow[3]);

} // namespace assets
