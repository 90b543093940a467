#include "icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "glyphs.h"
#include "paint.h"

namespace assets
{

namespace
{

constexpr float kPi = 3.14159265f;

// Signed distances in the icon's square (-1..1, y up); negative inside. A pictogram is their union.
using cShape = std::function<float(float x, float y)>;

float Circle(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

float Ring(float x, float y, float cx, float cy, float r, float w)
{
    return std::fabs(std::hypot(x - cx, y - cy) - r) - w;
}

float Segment(float x, float y, float x0, float y0, float x1, float y1, float w)
{
    const float dx = x1 - x0, dy = y1 - y0;
    const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - x0 - t * dx, y - y0 - t * dy) - w;
}

float Box(float x, float y, float cx, float cy, float hw, float hh, float round = 0.05f)
{
    const float qx = std::fabs(x - cx) - hw + round, qy = std::fabs(y - cy) - hh + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}

// A chevron pointing up (dir 1) or down (-1) with its tip at (cx, tip).
float Chevron(float x, float y, float cx, float tip, float dir, float w)
{
    return std::min(Segment(x, y, cx - 0.4f, tip - 0.35f * dir, cx, tip, w), Segment(x, y, cx, tip, cx + 0.4f, tip - 0.35f * dir, w));
}

float Arrow(float x, float y, float x0, float y0, float x1, float y1, float w)
{
    const float len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    const float hx = x1 - ux * 0.25f, hy = y1 - uy * 0.25f;
    return std::min({Segment(x, y, x0, y0, x1, y1, w), Segment(x, y, x1, y1, hx - uy * 0.2f, hy + ux * 0.2f, w),
                     Segment(x, y, x1, y1, hx + uy * 0.2f, hy - ux * 0.2f, w)});
}

float Heart(float x, float y)
{
    const float lobes = std::min(Circle(x, y, -0.27f, 0.15f, 0.3f), Circle(x, y, 0.27f, 0.15f, 0.3f));
    // A square turned on its corner, its lowest corner the heart's point.
    const float point = std::max((std::fabs(x) + std::fabs(y)) * 0.7071f - 0.424f, y - 0.15f);
    return std::min(lobes, point);
}

float RobotHead(float x, float y, bool angry)
{
    const float head = Box(x, y, 0, -0.05f, 0.45f, 0.38f, 0.12f);
    const float eyes = std::min(Circle(x, y, -0.2f, 0.02f, 0.1f), Circle(x, y, 0.2f, 0.02f, 0.1f));
    float d = std::max(head, -eyes);
    d = std::min(d, Segment(x, y, 0, 0.33f, 0, 0.55f, 0.05f));
    d = std::min(d, Circle(x, y, 0, 0.6f, 0.08f));
    if (angry) d = std::max(d, -std::min(Segment(x, y, -0.38f, 0.25f, -0.08f, 0.12f, 0.05f), Segment(x, y, 0.38f, 0.25f, 0.08f, 0.12f, 0.05f)));
    return std::max(d, -Box(x, y, 0, -0.22f, 0.22f, 0.05f, 0.02f));
}

float Turret(float x, float y)
{
    return std::min({std::max(Circle(x, y, 0, -0.3f, 0.4f), -0.3f - y), Box(x, y, 0, -0.38f, 0.5f, 0.08f),
                     Segment(x, y, 0.05f, -0.1f, 0.4f, 0.5f, 0.09f)});
}

float Bolt(float x, float y)
{
    return std::min({Segment(x, y, 0.15f, 0.65f, -0.2f, 0.05f, 0.09f), Segment(x, y, -0.2f, 0.05f, 0.2f, 0.0f, 0.09f),
                     Segment(x, y, 0.2f, 0.0f, -0.15f, -0.65f, 0.09f)});
}

float Bricks(float x, float y, float dx, float dy)
{
    float d = 1e9f;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            d = std::min(d, Box(x, y, dx + (col ? 0.24f : -0.24f), dy + (row ? 0.15f : -0.15f), 0.21f, 0.12f, 0.03f));
    return d;
}

enum eGroup
{
    e_Good,   // helps the player
    e_Weapon, // arms the bat
    e_Bad,    // works against the player
};

struct cIcon
{
    eGroup group;
    cShape shape;
};

const std::map<std::string, cIcon>& Icons()
{
    static const std::map<std::string, cIcon> icons{
        {"bonus_speed_down", {e_Good, [](float x, float y) { return std::min(Chevron(x, y, 0, -0.05f, -1, 0.1f), Chevron(x, y, 0, -0.45f, -1, 0.1f)); }}},
        {"bonus_speed_up", {e_Bad, [](float x, float y) { return std::min(Chevron(x, y, 0, 0.45f, 1, 0.1f), Chevron(x, y, 0, 0.05f, 1, 0.1f)); }}},
        {"bonus_magnet", {e_Good, [](float x, float y) {
             const float arc = std::max(Ring(x, y, 0, 0.0f, 0.38f, 0.12f), y);
             return std::min({arc, Box(x, y, -0.38f, 0.25f, 0.12f, 0.25f, 0.02f), Box(x, y, 0.38f, 0.25f, 0.12f, 0.25f, 0.02f)});
         }}},
        {"bonus_triple", {e_Good, [](float x, float y) {
             return std::min({Circle(x, y, 0, 0.32f, 0.2f), Circle(x, y, -0.32f, -0.25f, 0.2f), Circle(x, y, 0.32f, -0.25f, 0.2f)});
         }}},
        {"bonus_enlarge_bat", {e_Good, [](float x, float y) {
             return std::min({Box(x, y, 0, -0.3f, 0.35f, 0.12f, 0.1f), Arrow(x, y, -0.1f, 0.2f, -0.65f, 0.2f, 0.08f),
                              Arrow(x, y, 0.1f, 0.2f, 0.65f, 0.2f, 0.08f)});
         }}},
        {"bonus_gun", {e_Weapon, [](float x, float y) {
             return std::min({Box(x, y, 0, -0.4f, 0.55f, 0.12f, 0.1f), Box(x, y, -0.35f, -0.05f, 0.08f, 0.25f, 0.02f),
                              Box(x, y, 0.35f, -0.05f, 0.08f, 0.25f, 0.02f), Circle(x, y, -0.35f, 0.45f, 0.08f),
                              Circle(x, y, 0.35f, 0.45f, 0.08f)});
         }}},
        {"bonus_laser", {e_Weapon, [](float x, float y) {
             return std::min({Box(x, y, 0, -0.45f, 0.5f, 0.1f, 0.08f), Segment(x, y, 0, -0.3f, 0, 0.7f, 0.07f),
                              Ring(x, y, 0, 0.55f, 0.14f, 0.04f)});
         }}},
        {"bonus_cannon", {e_Weapon, [](float x, float y) {
             return std::min({Segment(x, y, -0.15f, -0.15f, 0.35f, 0.45f, 0.17f), Ring(x, y, -0.2f, -0.3f, 0.25f, 0.07f),
                              Box(x, y, 0, -0.6f, 0.55f, 0.06f)});
         }}},
        {"bonus_destroy_robots", {e_Weapon, [](float x, float y) {
             return std::min({Ring(x, y, 0, 0, 0.45f, 0.07f), Segment(x, y, -0.7f, 0, -0.2f, 0, 0.06f), Segment(x, y, 0.2f, 0, 0.7f, 0, 0.06f),
                              Segment(x, y, 0, -0.7f, 0, -0.2f, 0.06f), Segment(x, y, 0, 0.2f, 0, 0.7f, 0.06f)});
         }}},
        {"bonus_defence", {e_Good, [](float x, float y) {
             const float top = Box(x, y, 0, 0.25f, 0.45f, 0.3f, 0.06f);
             const float point = std::max(std::fabs(x) * 0.8f - (y + 0.65f) * 0.55f, y - 0.1f);
             return std::max(std::min(top, point), -std::fabs(Box(x, y, 0, 0.05f, 0.25f, 0.25f, 0.05f) + 0.02f) + 0.05f);
         }}},
        {"bonus_big_ball", {e_Good, [](float x, float y) { return std::max(Circle(x, y, 0, 0, 0.58f), -Circle(x, y, -0.2f, 0.2f, 0.12f)); }}},
        {"bonus_small_ball", {e_Bad, [](float x, float y) { return std::min(Circle(x, y, 0, 0, 0.16f), Ring(x, y, 0, 0, 0.5f, 0.035f)); }}},
        {"bonus_life", {e_Good, Heart}},
        {"bonus_robot_score", {e_Good, [](float x, float y) { return RobotHead(x, y, false); }}},
        {"bonus_evil_guard", {e_Bad, [](float x, float y) { return RobotHead(x, y, true); }}},
        {"bonus_bricks", {e_Good, [](float x, float y) { return Bricks(x, y, 0, -0.1f); }}},
        {"bonus_jumping_bricks", {e_Bad, [](float x, float y) {
             return std::min(Bricks(x, y, 0, -0.35f), Arrow(x, y, 0, 0.0f, 0, 0.7f, 0.08f));
         }}},
        {"bonus_repair_bricks", {e_Bad, [](float x, float y) {
             const float head = std::max(Ring(x, y, 0.28f, 0.28f, 0.22f, 0.09f), -Box(x, y, 0.45f, 0.45f, 0.1f, 0.1f, 0.0f));
             return std::min(head, Segment(x, y, 0.12f, 0.12f, -0.5f, -0.5f, 0.1f));
         }}},
        {"bonus_invisible_bricks", {e_Bad, [](float x, float y) {
             const float outline = std::fabs(Box(x, y, 0, 0, 0.55f, 0.3f, 0.05f)) - 0.05f;
             const float dashes = std::sin((x + y) * 14.0f) > 0.0f ? 0.0f : 1.0f;
             return outline + dashes;
         }}},
        {"bonus_explosive_ball", {e_Weapon, [](float x, float y) {
             const float a = std::atan2(y, x), r = std::hypot(x, y);
             const float star = r - (0.45f + 0.22f * std::pow(std::fabs(std::cos(a * 4.0f)), 6.0f));
             return std::max(star * 0.8f, -Circle(x, y, 0, 0, 0.22f));
         }}},
        {"bonus_reflector", {e_Good, [](float x, float y) {
             return std::min({Box(x, y, 0, -0.5f, 0.6f, 0.07f, 0.05f), Segment(x, y, -0.45f, 0.4f, 0, -0.3f, 0.07f),
                              Arrow(x, y, 0, -0.3f, 0.45f, 0.4f, 0.07f)});
         }}},
        {"bonus_flamer", {e_Weapon, [](float x, float y) {
             const float drop = Circle(x, y, 0, -0.2f, 0.35f);
             const float tip = std::max(std::fabs(x) * 1.3f + (y - 0.65f) * 0.5f, -0.2f - y);
             return std::max(std::min(drop, tip), -Circle(x, y, 0, -0.3f, 0.13f));
         }}},
        {"bonus_bat_attraction", {e_Good, [](float x, float y) {
             return std::min({Circle(x, y, 0, 0.5f, 0.16f), Arrow(x, y, 0, 0.25f, 0, -0.25f, 0.07f), Box(x, y, 0, -0.5f, 0.5f, 0.1f, 0.08f)});
         }}},
        {"bonus_bombing", {e_Bad, [](float x, float y) {
             return std::min({Circle(x, y, -0.08f, -0.12f, 0.42f), Segment(x, y, 0.2f, 0.22f, 0.4f, 0.45f, 0.08f),
                              Circle(x, y, 0.48f, 0.56f, 0.09f)});
         }}},
        {"bonus_crazy_ball", {e_Bad, [](float x, float y) {
             return std::min({Segment(x, y, -0.6f, -0.5f, -0.2f, 0.3f, 0.06f), Segment(x, y, -0.2f, 0.3f, 0.15f, -0.35f, 0.06f),
                              Segment(x, y, 0.15f, -0.35f, 0.35f, 0.25f, 0.06f), Circle(x, y, 0.45f, 0.45f, 0.16f)});
         }}},
        {"bonus_blink_ball", {e_Bad, [](float x, float y) {
             const float a = std::atan2(y, x), rays = std::cos(a * 8.0f) > 0.5f ? 0.0f : 1.0f;
             return std::min(Circle(x, y, 0, 0, 0.25f), Ring(x, y, 0, 0, 0.5f, 0.09f) + rays);
         }}},
        {"bonus_drunk_ball", {e_Bad, [](float x, float y) {
             const float wave = std::fabs(y + 0.3f - 0.2f * std::sin(x * 7.0f)) - 0.07f;
             return std::min(std::max(wave, std::fabs(x) - 0.6f), Circle(x, y, 0.05f, 0.35f, 0.2f));
         }}},
        {"bonus_freeze_robots", {e_Good, [](float x, float y) {
             float d = 1e9f;
             for (int i = 0; i < 3; ++i)
             {
                 const float a = kPi * static_cast<float>(i) / 3.0f, c = std::cos(a) * 0.62f, s = std::sin(a) * 0.62f;
                 d = std::min(d, Segment(x, y, -c, -s, c, s, 0.07f));
             }
             return std::min(d, Ring(x, y, 0, 0, 0.3f, 0.05f));
         }}},
        {"bonus_brick_lightning", {e_Weapon, Bolt}},
        {"bonus_meteor", {e_Weapon, [](float x, float y) {
             return std::min({Circle(x, y, 0.25f, -0.25f, 0.25f), Segment(x, y, 0.1f, -0.05f, -0.5f, 0.55f, 0.06f),
                              Segment(x, y, 0.3f, 0.0f, -0.2f, 0.6f, 0.05f), Segment(x, y, 0.0f, -0.25f, -0.6f, 0.25f, 0.05f)});
         }}},
        {"bonus_help", {e_Good, Turret}},
        {"bonus_flaks_off", {e_Good, [](float x, float y) {
             return std::min(std::max(Turret(x, y), -(Segment(x, y, -0.6f, -0.6f, 0.6f, 0.6f, 0.16f))), Segment(x, y, -0.6f, -0.6f, 0.6f, 0.6f, 0.07f));
         }}},
    };
    return icons;
}

// The badge colours of the groups: the disc and its rim.
void GroupColour(eGroup group, float rgb[3])
{
    static const float colours[3][3] = {{40, 150, 90}, {210, 120, 30}, {170, 40, 60}};
    std::copy(colours[group], colours[group] + 3, rgb);
}

// Glyphs centred on the icon, for the score and the unknown bonus.
void Caption(cPicture& p, const char* text, int scale)
{
    const int n = static_cast<int>(std::char_traits<char>::length(text));
    const int width = n * (kGlyphWidth + 1) * scale - scale, x = (p.width - width) / 2, y = (p.height - kGlyphHeight * scale) / 2;
    DrawText(p, text, x + 2, y + 2, scale, 0, 0, 0);
    DrawText(p, text, x, y, scale, 255, 255, 245);
}

} // namespace

cPicture BonusPicture(const std::string& name)
{
    const int side = 64;
    cPicture p(side, side, 4);
    const auto found = Icons().find(name);
    const bool known = found != Icons().end();
    const eGroup group = known ? found->second.group : (name == "bonus_score" ? e_Good : e_Bad);
    float c[3];
    GroupColour(group, c);
    const float px = 2.0f / side; // icon units a pixel
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
        {
            const float x = (i + 0.5f) * px - 1.0f, y = 1.0f - (j + 0.5f) * px;
            const float d = std::hypot(x, y);
            const float disc = std::clamp((0.97f - d) / px, 0.0f, 1.0f), rim = d > 0.85f ? 1.45f : 1.0f;
            const float light = 1.15f + 0.35f * y;
            float r = c[0] * light * rim, g = c[1] * light * rim, b = c[2] * light * rim;
            if (known)
            {
                // The pictogram in white over a soft dark shadow a pixel down and right.
                const float shadow = std::clamp(0.5f - found->second.shape(x - 1.5f * px, y + 1.5f * px) / px, 0.0f, 1.0f);
                const float mark = std::clamp(0.5f - found->second.shape(x, y) / px, 0.0f, 1.0f);
                r = r * (1.0f - 0.6f * shadow);
                g = g * (1.0f - 0.6f * shadow);
                b = b * (1.0f - 0.6f * shadow);
                r += (255 - r) * mark;
                g += (255 - g) * mark;
                b += (248 - b) * mark;
            }
            p.Set(i, j, r, g, b, 255 * disc);
        }
    if (!known) Caption(p, name == "bonus_score" ? "100" : "?", name == "bonus_score" ? 2 : 4);
    return p;
}

cPicture BatPicture(float radius, float fin, const float plating[3], const float glow[3])
{
    const int side = 128;
    cPicture p(side, side, 4);
    // The bat's units to pixels: the hull (8 long) takes most of the width.
    const float scale = 14.0f, cx = side * 0.5f, cy = side * 0.45f;
    Paint(p, [&](float u, float v) -> cRGBA {
        const float x = (u * side - cx) / scale, y = (cy - v * side) / scale;
        // The hull: a capsule along x, lit from above; its two bands a little brighter.
        const float half = 4.0f - radius, along = std::max(std::fabs(x) - half, 0.0f);
        const float hull = std::hypot(along, y) - radius;
        // The engine block and the fins under it.
        const float block = Box(x, y, 0, -radius - 0.3f, 2.2f, 0.45f, 0.2f);
        const float fins = std::min(Box(x, y, -2.4f, -radius - 0.2f - fin * 0.5f, 0.25f, fin * 0.5f, 0.08f),
                                    Box(x, y, 2.4f, -radius - 0.2f - fin * 0.5f, 0.25f, fin * 0.5f, 0.08f));
        const float aa = 1.0f / scale;
        const float kHull = std::clamp(0.5f - hull / aa, 0.0f, 1.0f), kBlock = std::clamp(0.5f - std::min(block, fins) / aa, 0.0f, 1.0f);
        const float exhaust = std::exp(-std::pow(x / 1.8f, 2.0f) - std::pow((y + radius + 1.3f) / 0.5f, 2.0f));
        const float shade = std::clamp(0.55f + 0.6f * y / radius, 0.2f, 1.2f);
        const float band = (std::fabs(std::fabs(x) - 2.6f) < 0.25f) ? 1.35f : 1.0f;
        const float shine = std::exp(-std::pow((y - radius * 0.45f) / (radius * 0.18f), 2.0f)) * 0.8f;
        cRGBA c{0, 0, 0, 0};
        if (kBlock > 0.0f)
            c = {55 * kBlock, 60 * kBlock, 70 * kBlock, 255 * kBlock};
        if (kHull > 0.0f)
        {
            const float r = plating[0] * shade * band + 200 * shine, g = plating[1] * shade * band + 200 * shine,
                        b = plating[2] * shade * band + 210 * shine;
            c = {c.r + (r - c.r) * kHull, c.g + (g - c.g) * kHull, c.b + (b - c.b) * kHull, std::max(c.a, 255 * kHull)};
        }
        const float e = exhaust * (1.0f - std::max(kHull, kBlock));
        return {c.r + glow[0] * e, c.g + glow[1] * e, c.b + glow[2] * e, std::max(c.a, 230 * e)};
    });
    return p;
}

} // namespace assets
