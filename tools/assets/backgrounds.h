#pragma once
// The level backgrounds and their overlay. A level draws its background on a quad that narrows toward
// the top and drifts it slowly along t (the overlay faster), so every picture tiles in both directions:
// no edge may show as a bar or a slab.
#include <string>

#include "picture.h"

namespace assets
{

// The number of backgrounds "back01" ... written, one motif each.
constexpr int kBackgrounds = 6;
constexpr int kBackgroundSide = 512;

// Background n (1 .. kBackgrounds), RGB.
cPicture LevelBackground(int n);
// "back00": thin light lines and streaks over a clear picture (RGBA, alpha 0 over most of it).
cPicture BackgroundOverlay();
// A small nebula of two colours for a theme's picture in the level lists.
cPicture ThemePicture(float r0, float g0, float b0, float r1, float g1, float b1, uint32_t seed);

} // namespace assets
