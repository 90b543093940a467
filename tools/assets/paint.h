#pragma once
// Painting pieces the generated pictures share: tiling noise, the glyph font, rounded panels, brick
// faces and reflection maps.
#include <cmath>
#include <cstdint>
#include <vector>

#include "picture.h"

namespace assets
{

// Smooth noise that tiles with the period (in lattice cells), 0..1.
class cTileNoise
{
public:
    cTileNoise(int period, uint32_t seed) : m_nPeriod(period), m_Values(size_t(period) * period)
    {
        cRandom random(seed);
        for (float& v : m_Values)
            v = random.Unit();
    }
    float At(float x, float y) const
    {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = Smooth(x - x0), fy = Smooth(y - y0);
        const float a = Lattice(x0, y0) + (Lattice(x0 + 1, y0) - Lattice(x0, y0)) * fx;
        const float b = Lattice(x0, y0 + 1) + (Lattice(x0 + 1, y0 + 1) - Lattice(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }

private:
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    float Lattice(int x, int y) const
    {
        const int px = ((x % m_nPeriod) + m_nPeriod) % m_nPeriod,
                  py = ((y % m_nPeriod) + m_nPeriod) % m_nPeriod;
        return m_Values[size_t(py) * m_nPeriod + px];
    }
    int m_nPeriod;
    std::vector<float> m_Values;
};

// Octaves of tiling noise over a square picture of `side` pixels, 0..1.
float Clouds(const std::vector<cTileNoise>& octaves, int side, int x, int y);
std::vector<cTileNoise> Octaves(uint32_t seed);

bool GlyphPixel(int code, int gx, int gy);
// The rightmost set column of a glyph, -1 for an empty one.
int GlyphRight(int code);
// Draws the text in the font's glyphs, `scale` picture pixels per glyph pixel.
void DrawText(cPicture& p, const char* text, int x, int y, int scale, float r, float g, float b);

// A rounded rectangle's coverage at a pixel centre (radius r), for frames and buttons.
float RoundRect(float px, float py, float x, float y, float w, float h, float r);
void Panel(cPicture& p, int x, int y, int w, int h, float r, const float edge[3], const float fill[3],
           float fillAlpha);

// A brick face: mortar lines around a slightly mottled tile of the colour.
cPicture Brick(float r, float g, float b, uint32_t seed);
// A reflection map: a sky of the colour above a dark horizon and a sun of brightness `spot`, as a
// sphere map sees it. Materials add it to their diffuse texture, so it is kept dark.
cPicture Reflection(float r, float g, float b, float spot);

} // namespace assets

#include <functional>
#include <string>

namespace assets
{

struct cRGBA
{
    float r, g, b, a;
};

// Fills every pixel from its coordinates scaled to 0..1 (u across, v down).
void Paint(cPicture& p, const std::function<cRGBA(float u, float v)>& colour);
// A sheet of `columns` x `rows` frames of `cell` pixels, frame n at column n mod columns, row n div
// columns from the top; each frame painted from its own 0..1 coordinates.
cPicture Atlas(int columns, int rows, int cell, const std::function<cRGBA(int frame, float u, float v)>& colour);
// Hull plating of a model: the colour over noise, panel seams every 1/panels, rivets at the panel
// corners and a soft light band across the top.
cPicture Plating(int side, float r, float g, float b, int panels, uint32_t seed);
// Writes a texture-frame script: the texture info of `texture` with one node cut into the grid.
bool WriteFrames(const std::string& path, const std::string& texture, int columns, int rows, float fps);
bool WriteText(const std::string& path, const std::string& text);

} // namespace assets
