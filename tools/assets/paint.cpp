/*
 * Paints textures pixel by pixel, with colours as floats on the 0..255 scale that cPicture clamps
 * and rounds. Octaves builds noise lattices from a seed and Clouds sums them to mottle Brick and
 * Plating; Panel takes its soft-edged shape from RoundRect, and DrawText asks GlyphPixel about
 * each font dot. Nothing is kept between calls, so equal arguments give equal pixels.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "glyphs.h"

namespace assets
{

// Octaves of tiling noise over a square picture of `side` pixels, 0..1.
float Clouds(const std::vector<cTileNoise>& octaves, int side, int x, int y)
{
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
    for (const cTileNoise& noise : octaves)
    {
        // The place in the vector gives the period: 4, 6, 8 and 10 for the four from Octaves. It
        // must equal the period that noise was built with, or the picture's opposite edges stop
        // meeting. The subtraction needs a reference into the vector, not a copy.
        const float period = static_cast<float>(&noise - octaves.data() + 2) * 2.0f;
        sum += amplitude * noise.At(x * period / side, y * period / side);
        weight += amplitude;
        amplitude *= 0.55f;
    }
    // Dividing by the summed weights keeps the result in 0..1, so at least one octave is needed.
    return sum / weight;
}

std::vector<cTileNoise> Octaves(uint32_t seed)
{
    std::vector<cTileNoise> octaves;
    for (int i = 0; i < 4; ++i)
        octaves.emplace_back((i + 2) * 2, seed + 17u * static_cast<uint32_t>(i));
    return octaves;
}

bool GlyphPixel(int code, int gx, int gy)
{
    // Codes outside the font and positions outside the glyph count as unset, so callers need no
    // checks of their own.
    if (code < kFirstGlyph || code >= kFirstGlyph + kGlyphCount) return false;
    if (gx < 0 || gy < 0 || gx >= kGlyphWidth || gy >= kGlyphHeight) return false;
    return kGlyphs[code - kFirstGlyph][gy][gx] == '#';
}

// The rightmost set column of a glyph, -1 for an empty one.
int GlyphRight(int code)
{
    int right = -1;
    for (int gy = 0; gy < kGlyphHeight; ++gy)
        for (int gx = 0; gx < kGlyphWidth; ++gx)
            if (GlyphPixel(code, gx, gy)) right = std::max(right, gx);
    return right;
}

// Draws the text in the font's glyphs, `scale` picture pixels per glyph pixel.
void DrawText(cPicture& p, const char* text, int x, int y, int scale, float r, float g, float b)
{
    // Each character advances by its width plus one empty glyph column. A code without a glyph
    // draws nothing but still takes its space.
    for (const char* c = text; *c; ++c, x += (kGlyphWidth + 1) * scale)
        for (int gy = 0; gy < kGlyphHeight; ++gy)
            for (int gx = 0; gx < kGlyphWidth; ++gx)
                if (GlyphPixel(static_cast<unsigned char>(*c), gx, gy))
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            p.Blend(x + gx * scale + sx, y + gy * scale + sy, r, g, b, 1.0f);
}

// A rounded rectangle's coverage at a pixel centre (radius r), for frames and buttons.
float RoundRect(float px, float py, float x, float y, float w, float h, float r)
{
    // The nearest point of the rectangle shrunk by r; the distance to it is 0 inside and grows
    // through the rim and corners. std::clamp needs w and h to be at least 2r.
    const float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    const float d = std::hypot(px - cx, py - cy);
    // Fades over one pixel at the rim: with r = 8, a distance of 7.5 gives 1, 8 gives 0.5 and 8.5
    // gives 0.
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

// Needs an RGBA picture that holds the whole rectangle, because the fill reads the pixel and its
// alpha through the unchecked At.
void Panel(cPicture& p, int x, int y, int w, int h, float r, const float edge[3], const float fill[3],
           float fillAlpha)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
        {
            const float px = i + 0.5f, py = j + 0.5f;
            const float outer = RoundRect(px, py, float(x), float(y), float(w), float(h), r);
            const float inner =
                RoundRect(px, py, x + 2.0f, y + 2.0f, w - 4.0f, h - 4.0f, std::max(1.0f, r - 2));
            if (outer <= 0.0f) continue;
            const float shade = 1.0f - 0.35f * static_cast<float>(j - y) / h;
            // The edge colour goes over the whole shape first; the fill then covers all but a rim
            // 2 pixels wide, mixing with the edge colour where the inner shape is soft.
            p.Blend(i, j, edge[0], edge[1], edge[2], outer);
            if (inner > 0.0f)
            {
                uint8_t* at = p.At(i, j);
                const float k = inner;
                // Set is used because Blend only ever raises alpha, while a fill such as 215 must
                // lower the 255 the edge just left.
                p.Set(i, j, at[0] + (fill[0] * shade - at[0]) * k, at[1] + (fill[1] * shade - at[1]) * k,
                      at[2] + (fill[2] * shade - at[2]) * k, at[3] + (fillAlpha - at[3]) * k);
            }
        }
}

// A brick face: mortar lines around a slightly mottled tile of the colour.
cPicture Brick(float r, float g, float b, uint32_t seed)
{
    const int side = 128;
    cPicture p(side, side, 3);
    const std::vector<cTileNoise> octaves = Octaves(seed);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float n = 0.8f + 0.4f * Clouds(octaves, side, x, y);
            const int ex = std::min(x, side - 1 - x), ey = std::min(y, side - 1 - y);
            // Brightens the rim inside the mortar: 1.15 at 2 pixels from the border, down to 1.0
            // at 5.
            const float bevel = std::min(ex, ey) < 6 ? 1.25f - 0.05f * std::min(ex, ey) : 1.0f;
            const bool mortar = std::min(ex, ey) < 2;
            if (mortar)
                p.Set(x, y, 40, 40, 44);
            else
                p.Set(x, y, r * n * bevel, g * n * bevel, b * n * bevel);
        }
    return p;
}

cPicture Reflection(float r, float g, float b, float spot)
{
    const int side = 128;
    cPicture p(side, side, 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
            const float d = std::min(1.0f, std::hypot(dx, dy));
            // The upper half fades from 1 at the centre to 0.5 at the rim, the lower half from
            // 0.25 to 0.
            const float sky = dy < 0 ? 1.0f - 0.5f * d : 0.25f * (1.0f - d);
            const float sun = spot * std::exp(-((dx + 0.35f) * (dx + 0.35f) + (dy + 0.45f) * (dy + 0.45f)) * 18.0f);
            p.Set(x, y, r * sky + sun, g * sky + sun, b * sky + sun);
        }
    return p;
}

} // namespace assets

namespace assets
{

void Paint(cPicture& p, const std::function<cRGBA(float u, float v)>& colour)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const cRGBA c = colour((x + 0.5f) / p.width, (y + 0.5f) / p.height);
            p.Set(x, y, c.r, c.g, c.b, c.a);
        }
}

cPicture Atlas(int columns, int rows, int cell, const std::function<cRGBA(int frame, float u, float v)>& colour)
{
    cPicture p(columns * cell, rows * cell, 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            // With 4 columns of 64 pixels, pixel (70, 130) is in frame 2 * 4 + 1 = 9, at u = 6.5 /
            // 64.
            const int frame = (y / cell) * columns + x / cell;
            const cRGBA c = colour(frame, (x % cell + 0.5f) / cell, (y % cell + 0.5f) / cell);
            p.Set(x, y, c.r, c.g, c.b, c.a);
        }
    return p;
}

cPicture Plating(int side, float r, float g, float b, int panels, uint32_t seed)
{
    cPicture p(side, side, 3);
    const std::vector<cTileNoise> octaves = Octaves(seed);
    const float cell = static_cast<float>(side) / panels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float n = 0.78f + 0.35f * Clouds(octaves, side, x, y);
            const float fx = std::fmod(x + 0.5f, cell), fy = std::fmod(y + 0.5f, cell);
            const float edge = std::min({fx, fy, cell - fx, cell - fy});
            // A dark seam one pixel wide on each side of the panel border, then a lighter lip up
            // to 2.5 pixels.
            float k = edge < 1.0f ? 0.45f : edge < 2.5f ? 1.18f : 1.0f;
            // Measured from a point 4 pixels in from both nearest seams, so each panel gets a
            // rivet in all four corners.
            const float rx = std::min(fx, cell - fx) - 4.0f, ry = std::min(fy, cell - fy) - 4.0f;
            if (rx * rx + ry * ry < 3.0f) k = 1.35f;
            const float band = 1.0f + 0.25f * std::exp(-std::pow((y - side * 0.3f) / (side * 0.12f), 2.0f));
            p.Set(x, y, r * n * k * band, g * n * k * band, b * n * k * band);
        }
    return p;
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "w");
    bool ok = file && std::fputs(text.c_str(), file) >= 0;
    // The close comes first in the condition so that it also runs after a failed write; buffered
    // text may only fail here.
    if (file) ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

bool WriteFrames(const std::string& path, const std::string& texture, int columns, int rows, float fps)
{
    char text[256];
    // The name goes in twice and the whole script must fit in 255 characters, as snprintf cuts off
    // the rest.
    std::snprintf(text, sizeof text,
                  "-- The frames of the texture \"%s\": %d x %d, row by row from the top.\n"
                  "cTextureInfo(\"%s\", false):AddNode(\"base\", %d, %d, %g)\n",
                  texture.c_str(), columns, rows, texture.c_str(), columns, rows, static_cast<double>(fps));
    return WriteText(path, text);
}

} // namespace assets
