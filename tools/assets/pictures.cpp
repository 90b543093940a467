#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "glyphs.h"
#include "paint.h"
#include "picture.h"

namespace assets
{

namespace
{

constexpr int kCell = 16;      // the font texture's cells
constexpr int kGlyphScale = 2; // font pixels per glyph pixel
constexpr int kGlyphLeft = 2;  // where a glyph starts in its cell
constexpr int kGlyphTop = 1;

// The console's far layer: a violet and blue nebula; it scrolls, so it tiles.
cPicture Console0()
{
    const int side = 256;
    cPicture p(side, side, 3);
    const std::vector<cTileNoise> octaves = Octaves(41u);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float c = Clouds(octaves, side, x, y);
            const float glow = std::pow(std::clamp((c - 0.35f) / 0.5f, 0.0f, 1.0f), 1.6f);
            p.Set(x, y, 10 + 70 * glow, 12 + 30 * glow, 40 + 120 * glow);
        }
    return p;
}

// The near layer: sparse stars and faint scan lines over black (drawn added over the far one).
cPicture Console1()
{
    const int side = 256;
    cPicture p(side, side, 3);
    cRandom random(77u);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float line = (y % 4 == 0) ? 18.0f : 0.0f;
            p.Set(x, y, line * 0.5f, line * 0.8f, line);
        }
    for (int star = 0; star < 90; ++star)
    {
        const int x = static_cast<int>(random.Unit() * side), y = static_cast<int>(random.Unit() * side);
        const float b = 120 + 135 * random.Unit();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const float k = (dx == 0 && dy == 0) ? 1.0f : (dx == 0 || dy == 0) ? 0.35f : 0.1f;
                const int px = (x + dx + side) % side, py = (y + dy + side) % side;
                uint8_t* at = p.At(px, py);
                p.Set(px, py, std::max<float>(at[0], b * k * 0.9f), std::max<float>(at[1], b * k * 0.95f),
                      std::max<float>(at[2], b * k));
            }
    }
    return p;
}

// White glyphs with a soft dark shadow, glyph c in cell (c mod 16, c div 16) from the top left.
cPicture FontSystem()
{
    cPicture p(kCell * 16, kCell * 16, 4);
    for (int code = kFirstGlyph; code < kFirstGlyph + kGlyphCount; ++code)
    {
        const int left = (code % 16) * kCell + kGlyphLeft, top = (code / 16) * kCell + kGlyphTop;
        for (int pass = 0; pass < 2; ++pass)
            for (int gy = 0; gy < kGlyphHeight; ++gy)
                for (int gx = 0; gx < kGlyphWidth; ++gx)
                {
                    if (!GlyphPixel(code, gx, gy)) continue;
                    for (int sy = 0; sy < kGlyphScale; ++sy)
                        for (int sx = 0; sx < kGlyphScale; ++sx)
                        {
                            const int x = left + gx * kGlyphScale + sx, y = top + gy * kGlyphScale + sy;
                            if (pass == 0)
                                p.Blend(x + 1, y + 1, 0, 0, 0, 0.6f);
                            else
                                p.Blend(x, y, 255, 255, 255, 1.0f);
                        }
                }
    }
    return p;
}

// Pen advances in units of the glyph width: the glyph's extent in its cell and a gap of 2 pixels.
bool WriteFontWidths(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(file,
                 "-- Character widths of the system font \"font_system\", in units of the glyph width.\n"
                 "-- Generated with its texture texture/system/font_system.png.\n"
                 "local font = cFont(\"font_system\")\n"
                 "local widths = {\n");
    for (int code = kFirstGlyph; code < kFirstGlyph + kGlyphCount; ++code)
    {
        const int right = GlyphRight(code);
        const float width =
            right < 0 ? 0.5f : static_cast<float>(kGlyphLeft + kGlyphScale * (right + 1) + 2) / kCell;
        std::fprintf(file, "  [%d] = %.4f,\n", code, width);
    }
    std::fprintf(file, "}\n"
                       "for code, width in pairs(widths) do\n"
                       "  font:SetWidth(code, width)\n"
                       "end\n");
    const bool ok = std::fclose(file) == 0;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

// The GUI's parts on one transparent 256 x 256 sheet, in pixels from the top left:
//   cursor arrow        (0, 0)    32 x 32
//   window frame        (32, 0)   64 x 64, border 12
//   button, normal      (96, 0)   64 x 32;  pushed (96, 32) 64 x 32
//   progress bar fill   (160, 0)  64 x 16;  its trough (160, 16) 64 x 16
//   check box off / on  (224, 0) / (240, 0) 16 x 16
//   slider knob         (224, 16) 16 x 16;  slider track (160, 32) 64 x 8
//   edit field          (160, 48) 64 x 16
cPicture GUISystem()
{
    cPicture p(256, 256, 4);
    // Cursor: an arrow with a dark outline, its tip at the top left pixel.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x <= y && x < 16; ++x)
        {
            const bool stem = y >= 16 && x >= 4 && x <= 7;
            const bool head = y < 16 || stem;
            if (!head) continue;
            const bool edge = x == 0 || x == y || x == 15 || (y == 15 && (x < 4 || x > 7)) || y == 23 ||
                              (stem && (x == 4 || x == 7));
            p.Set(x, y, edge ? 20 : 240, edge ? 20 : 240, edge ? 30 : 250, 255);
        }
    const float steel[3] = {150, 170, 210}, dark[3] = {20, 28, 52}, deep[3] = {12, 16, 30};
    const float glow[3] = {90, 200, 255}, warm[3] = {60, 110, 190}, pressed[3] = {35, 70, 130};
    Panel(p, 32, 0, 64, 64, 10.0f, steel, dark, 215.0f);
    Panel(p, 96, 0, 64, 32, 8.0f, steel, warm, 255.0f);
    Panel(p, 96, 32, 64, 32, 8.0f, glow, pressed, 255.0f);
    Panel(p, 160, 0, 64, 16, 5.0f, glow, glow, 255.0f);
    Panel(p, 160, 16, 64, 16, 5.0f, steel, deep, 230.0f);
    Panel(p, 224, 0, 16, 16, 3.0f, steel, deep, 255.0f);
    Panel(p, 240, 0, 16, 16, 3.0f, steel, deep, 255.0f);
    for (int i = 4; i < 12; ++i)
    {
        p.Set(240 + i, i, glow[0], glow[1], glow[2]);
        p.Set(240 + 15 - i, i, glow[0], glow[1], glow[2]);
    }
    Panel(p, 224, 16, 16, 16, 7.5f, steel, warm, 255.0f);
    Panel(p, 160, 32, 64, 8, 3.5f, steel, deep, 255.0f);
    Panel(p, 160, 48, 64, 16, 4.0f, steel, deep, 240.0f);
    return p;
}

// The loading screen's background with its title, and the progress bar's picture.
cPicture GUILoading()
{
    const int side = 512;
    cPicture p(side, side, 3);
    const std::vector<cTileNoise> octaves = Octaves(93u);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float c = Clouds(octaves, side, x, y);
            const float v = 1.0f - static_cast<float>(y) / side;
            p.Set(x, y, 8 + 30 * c * v, 10 + 40 * c, 30 + 90 * c * (0.5f + 0.5f * v));
        }
    const char* title = "LOADING";
    const int scale = 8, width = 7 * (kGlyphWidth + 1) * scale - scale;
    DrawText(p, title, (side - width) / 2 + 4, 204, scale, 0, 0, 0);
    DrawText(p, title, (side - width) / 2, 200, scale, 200, 225, 255);
    return p;
}

cPicture GUILoadingProgress()
{
    cPicture p(256, 32, 3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const float band = 1.0f - std::abs(y - 12.0f) / 20.0f;
            const float stripe = ((x + y) / 8) % 2 ? 1.0f : 0.85f;
            p.Set(x, y, 40 * band * stripe, 170 * band * stripe + 20, 255 * band * stripe);
        }
    return p;
}

} // namespace

bool WritePictures(const std::string& data)
{
    const std::string system = data + "/texture/system/";
    return WriteJPEG(system + "gui_console0.jpg", Console0(), 90) &&
           WriteJPEG(system + "gui_console1.jpg", Console1(), 90) &&
           WritePNG(system + "font_system.png", FontSystem()) &&
           WritePNG(system + "gui_system.png", GUISystem()) &&
           WriteJPEG(system + "gui_loading.jpg", GUILoading(), 90) &&
           WriteJPEG(system + "gui_loading_progress.jpg", GUILoadingProgress(), 90) &&
           WriteFontWidths(data + "/conf/sys_font.lua");
}

} // namespace assets
