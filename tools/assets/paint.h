#pragma once
// Drawing helpers the picture generators share.
#include "picture.h"

namespace assets
{

// Draws the text in the system font's glyphs, `scale` picture pixels per glyph pixel, top left at
// (x, y).
void DrawText(cPicture& p, const char* text, int x, int y, int scale, float r, float g, float b);
// A rounded rectangle's coverage at a pixel centre (radius r), for frames and buttons.
float RoundRect(float px, float py, float x, float y, float w, float h, float r);
// A rounded panel: an edge of 2 pixels and a fill darkening downwards, blended over the picture.
void Panel(cPicture& p, int x, int y, int w, int h, float r, const float edge[3], const float fill[3],
           float fillAlpha);

} // namespace assets
