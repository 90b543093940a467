#include "backgrounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint.h"

namespace assets
{

namespace
{

constexpr float kPi = 3.14159265f;
constexpr int kSide = kBackgroundSide;

float Clamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// The distance of two coordinates on a circle of period 1, so shapes placed by it tile.
float Wrap(float d)
{
    d = std::fabs(d - std::floor(d));
    return std::min(d, 1.0f - d);
}

// Distance (0..0.5) to the nearest line of a family `count` lines a unit apart.
float ToLine(float x, int count)
{
    const float f = x * static_cast<float>(count);
    return std::fabs(f - std::round(f)) / static_cast<float>(count);
}

// Adds a star of brightness `light` with a soft halo of `radius` pixels; its halo wraps round the edges.
void AddStar(cPicture& p, int x, int y, float radius, float r, float g, float b)
{
    const int reach = static_cast<int>(std::ceil(radius * 3.0f));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
        {
            const float d2 = static_cast<float>(dx * dx + dy * dy) / (radius * radius);
            const float k = std::exp(-d2 * 1.5f);
            if (k < 0.01f) continue;
            const int px = (x + dx + p.width) % p.width, py = (y + dy + p.height) % p.height;
            uint8_t* at = p.At(px, py);
            p.Set(px, py, at[0] + r * k, at[1] + g * k, at[2] + b * k);
        }
}

void Stars(cPicture& p, int count, uint32_t seed, float bright, bool coloured)
{
    cRandom random(seed);
    for (int s = 0; s < count; ++s)
    {
        const int x = static_cast<int>(random.Unit() * p.width), y = static_cast<int>(random.Unit() * p.height);
        const float size = random.Unit(), l = bright * (0.35f + 0.65f * random.Unit());
        const float tint = coloured ? random.Unit() : 0.5f;
        const float r = l * (0.75f + 0.5f * tint), b = l * (1.25f - 0.5f * tint);
        AddStar(p, x, y, 0.6f + 1.4f * size * size * size, r, l, b);
    }
}

// Fills the picture from a colour function of (u, v, cloud value at the pixel).
void Fill(cPicture& p, uint32_t seed, const std::function<cRGBA(float u, float v, float c)>& colour)
{
    const std::vector<cTileNoise> octaves = Octaves(seed);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const cRGBA c = colour((x + 0.5f) / p.width, (y + 0.5f) / p.height, Clouds(octaves, p.width, x, y));
            p.Set(x, y, c.r, c.g, c.b);
        }
}

// A blue and violet nebula with bright filaments where the clouds fold.
cPicture Nebula()
{
    cPicture p(kSide, kSide, 3);
    const std::vector<cTileNoise> fold = Octaves(611u);
    Fill(p, 601u, [&](float u, float v, float c) -> cRGBA {
        const float f = Clouds(fold, kSide, static_cast<int>(u * kSide), static_cast<int>(v * kSide));
        const float k = std::pow(Clamp01((c - 0.3f) / 0.5f), 1.4f), ridge = std::pow(1.0f - std::fabs(2.0f * f - 1.0f), 8.0f);
        return {8 + 70 * k + 60 * ridge * k, 10 + 30 * k + 50 * ridge * k, 30 + 120 * k + 80 * ridge * k, 255};
    });
    Stars(p, 260, 621u, 150.0f, false);
    return p;
}

// Glowing red and orange gas cut by dark lanes of dust.
cPicture Ember()
{
    cPicture p(kSide, kSide, 3);
    const std::vector<cTileNoise> dust = Octaves(612u);
    Fill(p, 602u, [&](float u, float v, float c) -> cRGBA {
        const float d = Clouds(dust, kSide, static_cast<int>(u * kSide), static_cast<int>(v * kSide));
        const float k = std::pow(Clamp01((c - 0.25f) / 0.55f), 1.6f), lane = 1.0f - 0.8f * Clamp01((d - 0.52f) * 8.0f);
        return {(25 + 170 * k) * lane, (8 + 70 * k * k) * lane, (14 + 25 * k) * lane, 255};
    });
    Stars(p, 160, 622u, 130.0f, true);
    return p;
}

// A grid of light lines over deep teal, brighter where the lines cross and where the haze is thick.
cPicture LightGrid()
{
    cPicture p(kSide, kSide, 3);
    Fill(p, 603u, [](float u, float v, float c) -> cRGBA {
        const float du = ToLine(u + 0.0625f, 8) * kSide, dv = ToLine(v + 0.0625f, 8) * kSide;
        const float line = std::exp(-du * du / 3.0f) + std::exp(-dv * dv / 3.0f);
        const float node = std::exp(-(du * du + dv * dv) / 30.0f);
        const float haze = std::pow(c, 2.0f), k = (0.35f + 0.9f * haze) * Clamp01(line) + 1.2f * node;
        return {5 + 20 * haze + 40 * k, 22 + 45 * haze + 150 * k, 30 + 60 * haze + 160 * k, 255};
    });
    return p;
}

// A deep star field: many small stars of every tint and a faint milky band running down the middle.
cPicture StarField()
{
    cPicture p(kSide, kSide, 3);
    Fill(p, 604u, [](float u, float, float c) -> cRGBA {
        const float d = Wrap(u - 0.5f), band = std::exp(-d * d * 40.0f) * (0.4f + 0.8f * c * c);
        return {3 + 45 * band, 4 + 42 * band, 10 + 60 * band, 255};
    });
    Stars(p, 900, 624u, 110.0f, true);
    Stars(p, 40, 625u, 230.0f, true);
    return p;
}

// Curtains of green and violet light swaying down the picture.
cPicture Aurora()
{
    cPicture p(kSide, kSide, 3);
    Fill(p, 605u, [](float u, float v, float c) -> cRGBA {
        float green = 0.0f, violet = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            const float fi = static_cast<float>(i);
            const float centre = 0.17f + 0.33f * fi + 0.035f * std::sin(2.0f * kPi * (v * (1.0f + fi) + 0.3f * fi));
            const float d = Wrap(u - centre);
            const float rays = 0.7f + 0.3f * std::sin(2.0f * kPi * (u * 24.0f + 4.0f * c));
            green += std::exp(-d * d * 260.0f) * rays * (0.3f + 0.9f * c);
            violet += std::exp(-(d - 0.05f) * (d - 0.05f) * 300.0f) * 0.5f;
        }
        const float g = Clamp01(green) * (0.5f + 0.6f * c), vi = Clamp01(violet) * (0.4f + 0.6f * c);
        return {6 + 20 * c + 110 * vi, 8 + 14 * c + 170 * g, 20 + 30 * c + 60 * g + 150 * vi, 255};
    });
    Stars(p, 120, 626u, 120.0f, false);
    return p;
}

// A lattice of diamonds drawn in gold light over a violet haze.
cPicture Lattice()
{
    cPicture p(kSide, kSide, 3);
    Fill(p, 606u, [](float u, float v, float c) -> cRGBA {
        const float a = ToLine(u + v, 6) * kSide, b = ToLine(u - v, 6) * kSide;
        const float line = Clamp01(std::exp(-a * a / 2.5f) + std::exp(-b * b / 2.5f));
        const float glow = Clamp01(std::exp(-a * a / 60.0f) + std::exp(-b * b / 60.0f)) * 0.35f;
        const float k = (line + glow) * (0.3f + 0.9f * c * c);
        return {22 + 50 * c + 190 * k, 10 + 20 * c + 140 * k, 40 + 70 * c + 50 * k, 255};
    });
    Stars(p, 80, 627u, 100.0f, false);
    return p;
}

} // namespace

cPicture LevelBackground(int n)
{
    switch (n)
    {
    case 1: return Nebula();
    case 2: return Ember();
    case 3: return LightGrid();
    case 4: return StarField();
    case 5: return Aurora();
    default: return Lattice();
    }
}

cPicture BackgroundOverlay()
{
    cPicture p(kSide, kSide, 4);
    // Four lines along t and two across it: the quad narrows them toward the top like a floor running
    // into the distance, and the drift moves the cross lines toward the player.
    Paint(p, [](float u, float v) -> cRGBA {
        const float du = ToLine(u + 0.125f, 4) * kSide, dv = ToLine(v + 0.25f, 2) * kSide;
        const float k = Clamp01(std::exp(-du * du / 2.0f) * 0.45f + std::exp(-dv * dv / 3.0f) * 0.3f);
        return {140, 200, 255, k < 0.06f ? 0.0f : 255 * k};
    });
    // Streaks of light running along t between the lines.
    cRandom random(640u);
    for (int s = 0; s < 14; ++s)
    {
        const int x = static_cast<int>(random.Unit() * kSide), top = static_cast<int>(random.Unit() * kSide);
        const int length = 60 + static_cast<int>(random.Unit() * 120.0f);
        for (int i = 0; i < length; ++i)
        {
            const float along = static_cast<float>(i) / length, k = std::sin(kPi * along) * 0.5f;
            for (int dx = -1; dx <= 1; ++dx)
                p.Blend((x + dx + kSide) % kSide, (top + i) % kSide, 220, 235, 255, dx == 0 ? k : k * 0.35f);
        }
    }
    return p;
}

cPicture ThemePicture(float r0, float g0, float b0, float r1, float g1, float b1, uint32_t seed)
{
    const int side = 256;
    cPicture p(side, side, 3);
    const std::vector<cTileNoise> octaves = Octaves(seed);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float k = std::pow(Clouds(octaves, side, x, y), 1.5f);
            p.Set(x, y, r0 + (r1 - r0) * k, g0 + (g1 - g0) * k, b0 + (b1 - b0) * k);
        }
    Stars(p, 90, seed * 7u, 160.0f, false);
    return p;
}

} // namespace assets
