#include "gui_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "paint.h"
#include "picture.h"

namespace assets
{

namespace
{

constexpr float kPi = 3.14159265f;

const float kSteel[3] = {150, 170, 210};
const float kDark[3] = {20, 28, 52};
const float kGlow[3] = {90, 200, 255};
const float kWarm[3] = {60, 110, 190};

// Coverage of a disc at a pixel centre, anti-aliased over one pixel.
float Disc(float px, float py, float cx, float cy, float r)
{
    return std::clamp(r - std::hypot(px - cx, py - cy) + 0.5f, 0.0f, 1.0f);
}

// Coverage of a thick segment from a to b.
float Segment(float px, float py, float ax, float ay, float bx, float by, float halfWidth)
{
    const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::clamp(halfWidth - std::hypot(px - ax - t * dx, py - ay - t * dy) + 0.5f, 0.0f, 1.0f);
}

// Coverage of the triangle a, b, c (any winding), softened at its edges.
float Triangle(float px, float py, const float a[2], const float b[2], const float c[2])
{
    auto edge = [&](const float* u, const float* v) {
        const float ex = v[0] - u[0], ey = v[1] - u[1], len = std::hypot(ex, ey);
        return ((px - u[0]) * ey - (py - u[1]) * ex) / len;
    };
    const float area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    const float s = area > 0 ? -1.0f : 1.0f;
    const float d = std::min({s * edge(a, b), s * edge(b, c), s * edge(c, a)});
    return std::clamp(d + 0.5f, 0.0f, 1.0f);
}

// Fills every pixel of the box (x, y, w, h) with the colour at the coverage `shape` gives.
template <class F> void Fill(cPicture& p, int x, int y, int w, int h, const float rgb[3], F shape)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (const float c = shape(i + 0.5f, j + 0.5f); c > 0.0f) p.Blend(i, j, rgb[0], rgb[1], rgb[2], c);
}

// The pointer: the system arrow with a light that runs down its edge, frame `f` of 8.
void PointerFrame(cPicture& p, int ox, int oy, int f)
{
    const float tip[2] = {ox + 2.0f, oy + 2.0f}, left[2] = {ox + 2.0f, oy + 24.0f}, right[2] = {ox + 18.0f, oy + 18.0f};
    const float outline[3] = {15, 20, 35};
    Fill(p, ox, oy, 32, 32, outline, [&](float x, float y) {
        return std::max(Triangle(x, y, tip, left, right), Segment(x, y, ox + 9, oy + 18, ox + 14, oy + 28, 3.0f));
    });
    const float tipIn[2] = {ox + 4.0f, oy + 6.0f}, leftIn[2] = {ox + 4.0f, oy + 20.0f},
                rightIn[2] = {ox + 14.0f, oy + 17.0f};
    const float glint = 0.5f + 0.5f * std::cos(f * 2.0f * kPi / 8.0f);
    const float body[3] = {215 + 40 * glint, 225 + 30 * glint, 255};
    Fill(p, ox, oy, 32, 32, body, [&](float x, float y) {
        return std::max(Triangle(x, y, tipIn, leftIn, rightIn), Segment(x, y, ox + 10, oy + 19, ox + 13, oy + 26, 1.2f));
    });
    // The light: a small spark travelling from the tip down the left edge.
    const float t = static_cast<float>(f) / 8.0f;
    Fill(p, ox, oy, 32, 32, kGlow, [&](float x, float y) { return 0.8f * Disc(x, y, ox + 4.0f, oy + 6.0f + 13.0f * t, 1.6f); });
}

// The hand: a pointing finger over a fist that nods down and back over the 8 frames.
void HandFrame(cPicture& p, int ox, int oy, int f)
{
    const float nod = 1.5f * std::sin(f * 2.0f * kPi / 8.0f);
    const float outline[3] = {15, 20, 35}, skin[3] = {235, 215, 190};
    const float fx = ox + 10.0f, fy = oy + 2.0f + nod;
    auto shape = [&](float x, float y, float grow) {
        float c = Segment(x, y, fx, fy + 2, fx, fy + 14, 2.5f + grow);
        for (int k = 0; k < 3; ++k)
            c = std::max(c, Segment(x, y, fx + 5 + 4.5f * k, fy + 12, fx + 5 + 4.5f * k, fy + 16, 2.2f + grow));
        const float palm = RoundRect(x, y, fx - 3 - grow, fy + 13 - grow, 20 + 2 * grow, 14 + 2 * grow, 5);
        return std::max(c, palm);
    };
    Fill(p, ox, oy, 32, 32, outline, [&](float x, float y) { return shape(x, y, 1.3f); });
    Fill(p, ox, oy, 32, 32, skin, [&](float x, float y) { return shape(x, y, 0.0f); });
}

// Frames in a grid of 4 columns and 2 rows, frame n at column n mod 4 of row n div 4 from the top.
template <class F> cPicture Sheet(int cell, F frame)
{
    cPicture p(cell * 4, cell * 2, 4);
    for (int n = 0; n < 8; ++n)
        frame(p, (n % 4) * cell, (n / 4) * cell, n);
    return p;
}

// A round badge of the colour with a darker rim: the ground of the message icons.
void Badge(cPicture& p, const float rgb[3])
{
    const float rim[3] = {rgb[0] * 0.45f, rgb[1] * 0.45f, rgb[2] * 0.45f};
    Fill(p, 0, 0, 64, 64, rim, [](float x, float y) { return Disc(x, y, 32, 32, 29); });
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i)
        {
            const float c = Disc(i + 0.5f, j + 0.5f, 32, 32, 25);
            if (c <= 0) continue;
            const float light = 1.15f - 0.4f * static_cast<float>(j) / 64.0f;
            p.Blend(i, j, rgb[0] * light, rgb[1] * light, rgb[2] * light, c);
        }
}

cPicture IconError()
{
    cPicture p(64, 64, 4);
    const float red[3] = {210, 50, 45}, white[3] = {255, 245, 240};
    Badge(p, red);
    Fill(p, 0, 0, 64, 64, white, [](float x, float y) {
        return std::max(Segment(x, y, 21, 21, 43, 43, 3.5f), Segment(x, y, 43, 21, 21, 43, 3.5f));
    });
    return p;
}

cPicture IconWarning()
{
    cPicture p(64, 64, 4);
    const float rim[3] = {110, 75, 10}, yellow[3] = {250, 200, 40}, ink[3] = {40, 30, 10};
    const float a[2] = {32, 3}, b[2] = {3, 58}, c[2] = {61, 58};
    const float ai[2] = {32, 10}, bi[2] = {9, 54}, ci[2] = {55, 54};
    Fill(p, 0, 0, 64, 64, rim, [&](float x, float y) { return Triangle(x, y, a, b, c); });
    Fill(p, 0, 0, 64, 64, yellow, [&](float x, float y) { return Triangle(x, y, ai, bi, ci); });
    Fill(p, 0, 0, 64, 64, ink, [](float x, float y) {
        return std::max(Segment(x, y, 32, 24, 32, 40, 3.0f), Disc(x, y, 32, 47, 3.2f));
    });
    return p;
}

cPicture IconInfo()
{
    cPicture p(64, 64, 4);
    const float blue[3] = {50, 120, 220}, white[3] = {245, 250, 255};
    Badge(p, blue);
    Fill(p, 0, 0, 64, 64, white, [](float x, float y) {
        return std::max(Segment(x, y, 32, 29, 32, 45, 3.5f), Disc(x, y, 32, 20, 4.0f));
    });
    return p;
}

// The game's emblem: "K2" on a steel badge.
cPicture IconKV2()
{
    cPicture p(64, 64, 4);
    Badge(p, kWarm);
    DrawText(p, "K2", 15 + 2, 21 + 2, 3, 10, 15, 30);
    DrawText(p, "K2", 15, 21, 3, 230, 245, 255);
    return p;
}

// A robot's head with two glowing eyes and an aerial: the box's mascot.
cPicture IconHead()
{
    cPicture p(64, 64, 4);
    const float metal[3] = {170, 180, 200}, shade[3] = {60, 70, 95}, eye[3] = {255, 120, 40};
    Fill(p, 0, 0, 64, 64, shade, [](float x, float y) {
        return std::max({RoundRect(x, y, 9, 16, 46, 40, 9), Segment(x, y, 32, 5, 32, 16, 2.0f),
                         Disc(x, y, 32, 5, 4.0f)});
    });
    Fill(p, 0, 0, 64, 64, metal, [](float x, float y) { return RoundRect(x, y, 12, 19, 40, 34, 7); });
    Fill(p, 0, 0, 64, 64, shade, [](float x, float y) { return RoundRect(x, y, 17, 27, 30, 12, 5); });
    Fill(p, 0, 0, 64, 64, eye, [](float x, float y) {
        return std::max(Disc(x, y, 25, 33, 3.5f), Disc(x, y, 39, 33, 3.5f));
    });
    Fill(p, 0, 0, 64, 64, shade, [](float x, float y) { return Segment(x, y, 24, 46, 40, 46, 1.5f); });
    return p;
}

// The level list's cells, each 64 x 64 side by side: a normal level (a wall of bricks), a scrolling
// level (bricks streaming down), a boss level (a large eye) and a spare (a question mark).
cPicture LevelIcons()
{
    cPicture p(256, 64, 4);
    for (int cell = 0; cell < 4; ++cell)
        Panel(p, cell * 64 + 2, 2, 60, 60, 8.0f, kSteel, kDark, 255.0f);
    const float colours[3][3] = {{220, 90, 50}, {60, 170, 230}, {230, 200, 60}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            const float* c = colours[(row + col) % 3];
            p.FillRect(10 + col * 12 + (row % 2) * 3, 12 + row * 10, 10, 7, c[0], c[1], c[2]);
        }
    for (int k = 0; k < 5; ++k)
    {
        const float* c = colours[k % 3];
        p.FillRect(64 + 14 + (k % 2) * 18, 10 + k * 9, 16, 6, c[0], c[1], c[2]);
        Fill(p, 64, 0, 64, 64, kGlow, [&](float x, float y) {
            return 0.6f * Segment(x, y, 64 + 50.0f, 12.0f + k * 9, 64 + 50.0f, 16.0f + k * 9, 1.0f);
        });
    }
    const float white[3] = {240, 240, 250}, red[3] = {220, 40, 40};
    Fill(p, 128, 0, 64, 64, white, [](float x, float y) { return Disc(x, y, 160, 32, 18); });
    Fill(p, 128, 0, 64, 64, red, [](float x, float y) { return Disc(x, y, 160, 32, 9); });
    Fill(p, 128, 0, 64, 64, kDark, [](float x, float y) { return Disc(x, y, 160, 32, 4); });
    DrawText(p, "?", 192 + 24, 18, 4, 200, 215, 240);
    return p;
}

// Laid over a level that is not open yet: a dark veil with a padlock.
cPicture LevelBlock()
{
    cPicture p(64, 64, 4);
    p.FillRect(0, 0, 64, 64, 5, 8, 15, 170);
    const float lock[3] = {200, 205, 215}, hole[3] = {30, 30, 40};
    Fill(p, 0, 0, 64, 64, lock, [](float x, float y) {
        const float shackle = std::clamp(3.0f - std::abs(std::hypot(x - 32, y - 28) - 9.0f) + 0.5f, 0.0f, 1.0f);
        return std::max(y < 30 ? shackle : 0.0f, RoundRect(x, y, 20, 29, 24, 20, 3));
    });
    Fill(p, 0, 0, 64, 64, hole, [](float x, float y) {
        return std::max(Disc(x, y, 32, 36, 3), Segment(x, y, 32, 36, 32, 43, 1.3f));
    });
    return p;
}

// The bonus list's time bar: bright at the top, drawn from the bottom up to the time left.
cPicture BonusProgress()
{
    cPicture p(16, 64, 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float up = 1.0f - static_cast<float>(y) / 63.0f;
            const float edge = (x < 3 || x > 12) ? 0.0f : 1.0f;
            p.Set(x, y, 40 + 80 * (1 - up), 140 + 100 * (1 - up), 255, edge * 230);
        }
    return p;
}

// The frame around a bonus's icon and its bar (twice as wide as high), its inside clear.
cPicture BonusFrame()
{
    cPicture p(128, 64, 4);
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 128; ++i)
        {
            const float px = i + 0.5f, py = j + 0.5f;
            const float outer = RoundRect(px, py, 0, 0, 128, 64, 9), inner = RoundRect(px, py, 4, 4, 120, 56, 6);
            const float divider = (i >= 63 && i <= 64 && j > 4 && j < 59) ? 1.0f : 0.0f;
            const float c = std::max(outer - inner, divider);
            if (c > 0) p.Blend(i, j, kSteel[0], kSteel[1], kSteel[2], c);
        }
    return p;
}

// The award effect's flying picture: a heart, the life the robots earned.
cPicture AwardImage()
{
    cPicture p(64, 64, 4);
    const float rim[3] = {120, 20, 30}, red[3] = {235, 60, 70};
    auto heart = [](float x, float y, float s) {
        const float a[2] = {32 - 22 * s, 30}, b[2] = {32 + 22 * s, 30}, c[2] = {32, 30 + 26 * s};
        return std::max({Disc(x, y, 32 - 11 * s, 24, 12 * s), Disc(x, y, 32 + 11 * s, 24, 12 * s),
                         Triangle(x, y, a, b, c)});
    };
    Fill(p, 0, 0, 64, 64, rim, [&](float x, float y) { return heart(x, y, 1.0f); });
    Fill(p, 0, 0, 64, 64, red, [&](float x, float y) { return heart(x, y, 0.8f); });
    const float shine[3] = {255, 210, 210};
    Fill(p, 0, 0, 64, 64, shine, [](float x, float y) { return 0.8f * Disc(x, y, 22, 20, 3.5f); });
    return p;
}

// The award effect's sheet at both ends: a ring of sparks that opens and fades, 8 frames.
cPicture AwardEffect()
{
    return Sheet(64, [](cPicture& p, int ox, int oy, int n) {
        const float t = static_cast<float>(n) / 7.0f;
        const float radius = 6.0f + 22.0f * t, fade = 1.0f - 0.8f * t;
        const float gold[3] = {255, 220, 120};
        for (int k = 0; k < 10; ++k)
        {
            const float a = k * 2.0f * kPi / 10.0f + t;
            const float cx = ox + 32 + radius * std::cos(a), cy = oy + 32 + radius * std::sin(a);
            Fill(p, ox, oy, 64, 64, gold, [&](float x, float y) { return fade * Disc(x, y, cx, cy, 3.0f - t); });
        }
        Fill(p, ox, oy, 64, 64, gold, [&](float x, float y) { return fade * 0.5f * Disc(x, y, ox + 32.0f, oy + 32.0f, 8.0f * (1 - t)); });
    });
}

// Skins the system sheet lacks, on one 256 x 128 sheet, in pixels from the top left:
//   message box panel  (0, 0)    128 x 128, border 24, a lit title band in its top 24 pixels
//   list box           (128, 0)  64 x 64, border 8
//   list selection     (192, 0)  64 x 32, border 8
//   list hover row     (192, 32) 64 x 32, border 8
//   separator line     (128, 64) 128 x 8
cPicture GUIControls()
{
    cPicture p(256, 128, 4);
    Panel(p, 0, 0, 128, 128, 16.0f, kSteel, kDark, 235.0f);
    for (int j = 3; j < 24; ++j)
        for (int i = 3; i < 125; ++i)
            if (RoundRect(i + 0.5f, j + 0.5f, 3, 3, 122, 40, 13) > 0)
                p.Blend(i, j, kWarm[0], kWarm[1], kWarm[2], 0.55f * (1.0f - (j - 3) / 21.0f));
    const float deep[3] = {10, 14, 28};
    Panel(p, 128, 0, 64, 64, 6.0f, kSteel, deep, 200.0f);
    Panel(p, 192, 0, 64, 32, 6.0f, kGlow, kWarm, 200.0f);
    Panel(p, 192, 32, 64, 32, 6.0f, kWarm, kDark, 120.0f);
    for (int i = 128; i < 256; ++i)
    {
        const float fade = 1.0f - std::abs(i - 192.0f) / 64.0f;
        p.Set(i, 67, kGlow[0], kGlow[1], kGlow[2], 220 * fade);
        p.Set(i, 68, kSteel[0] * 0.5f, kSteel[1] * 0.5f, kSteel[2] * 0.5f, 160 * fade);
    }
    return p;
}

// The logo: the game's name on a plate, dim at rest, lit under the mouse.
cPicture Logo(bool active)
{
    cPicture p(256, 64, 4);
    const float edge[3] = {kSteel[0], kSteel[1], kSteel[2]};
    const float fill[3] = {active ? 40.0f : 20.0f, active ? 70.0f : 30.0f, active ? 130.0f : 60.0f};
    Panel(p, 0, 0, 256, 64, 14.0f, active ? kGlow : edge, fill, 230.0f);
    const char* name = "KELVARO 2";
    const int scale = 4, width = static_cast<int>(std::strlen(name)) * 6 * scale - scale;
    const int x = (256 - width) / 2, y = (64 - 7 * scale) / 2;
    DrawText(p, name, x + 2, y + 2, scale, 0, 0, 0);
    if (active)
        DrawText(p, name, x, y, scale, 200, 240, 255);
    else
        DrawText(p, name, x, y, scale, 150, 165, 195);
    return p;
}

} // namespace

bool WriteGUIPictures(const std::string& data)
{
    const std::string gui = data + "/texture/gui/";
    return WritePNG(gui + "gui_controls.png", GUIControls()) &&
           WritePNG(gui + "cursor_pointer.png", Sheet(32, PointerFrame)) &&
           WritePNG(gui + "cursor_hand.png", Sheet(32, HandFrame)) && WritePNG(gui + "icon_error.png", IconError()) &&
           WritePNG(gui + "icon_warning.png", IconWarning()) && WritePNG(gui + "icon_info.png", IconInfo()) &&
           WritePNG(gui + "icon_kv2.png", IconKV2()) && WritePNG(gui + "icon_head.png", IconHead()) &&
           WritePNG(gui + "ilist_levels.png", LevelIcons()) && WritePNG(gui + "ilist_block.png", LevelBlock()) &&
           WritePNG(gui + "blist_progress.png", BonusProgress()) && WritePNG(gui + "blist_frame.png", BonusFrame()) &&
           WritePNG(gui + "robots2life.png", AwardImage()) && WritePNG(gui + "robots2life_effect.png", AwardEffect());
}

bool WriteLogoPictures(const std::string& fsdata)
{
    return WritePNG(fsdata + "/logo_na.png", Logo(false)) && WritePNG(fsdata + "/logo_a.png", Logo(true));
}

} // namespace assets
