// The skins of the models in model/ and model/robot/: painted plating, glows and the animated beams.
#include "object_pictures.h"

#include <algorithm>
#include <cmath>

#include "icons.h"
#include "paint.h"

namespace assets
{

namespace
{

constexpr float kPi = 3.14159265f;

// The bats' hull radius and fin length, as the model catalogue builds them, for their pictures.
struct cBatLook
{
    float radius, fin;
};
constexpr cBatLook kBatLooks[2] = {{0.8f, 0.9f}, {0.65f, 1.4f}};

float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A soft round glow of the colour, brightest in the middle, fading out at the rim (alpha follows).
cPicture Glow(int side, float r, float g, float b, float core)
{
    cPicture p(side, side, 4);
    Paint(p, [=](float u, float v) -> cRGBA {
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        const float k = std::pow(std::max(0.0f, 1.0f - d), 1.6f), hot = std::exp(-d * d / (core * core));
        return {r * k + 255 * hot, g * k + 255 * hot, b * k + 255 * hot, 255 * std::min(1.0f, k + hot)};
    });
    return p;
}

// The ball: polished steel with two glowing bands (u around the ball, v from pole to pole).
cPicture Ball()
{
    cPicture p(128, 64, 3);
    Paint(p, [](float u, float v) -> cRGBA {
        const float band = std::exp(-std::pow((v - 0.5f) / 0.05f, 2.0f)) + 0.6f * std::exp(-std::pow((u * 4 - std::floor(u * 4) - 0.5f) / 0.06f, 2.0f));
        const float shine = 0.7f + 0.3f * std::cos(u * 2.0f * kPi * 3.0f) * std::sin(v * kPi);
        return {175 * shine + 70 * band, 185 * shine + 60 * band, 205 * shine - 60 * band, 255};
    });
    return p;
}

// The capsule's metal caps: brushed rings along its length.
cPicture BonusMetal()
{
    cPicture p(64, 64, 3);
    Paint(p, [](float u, float v) -> cRGBA {
        const float ring = 0.85f + 0.15f * std::sin(u * 2 * kPi * 8) + 0.1f * std::sin(v * 2 * kPi * 2);
        return {210 * ring, 200 * ring, 150 * ring, 255};
    });
    return p;
}

// A beam: a white-hot core in a coloured sheath, in `frames` frames that flicker along its length.
cPicture Beam(float r, float g, float b, int frames)
{
    return Atlas(1, frames, 32, [=](int frame, float u, float v) -> cRGBA {
        (void)u;
        const float across = std::abs(v - 0.5f) * 2.0f;
        const float flicker = 0.8f + 0.2f * std::sin(u * 40.0f + static_cast<float>(frame) * 1.7f);
        const float core = std::exp(-across * across * 30.0f), sheath = std::pow(std::max(0.0f, 1.0f - across), 2.0f);
        return {std::min(255.0f, (r * sheath + 255 * core) * flicker), std::min(255.0f, (g * sheath + 255 * core) * flicker),
                std::min(255.0f, (b * sheath + 255 * core) * flicker), 255 * sheath * flicker};
    });
}

// The menu's backdrop texture in two halves. The left one is the backdrop's: a deep blue nebula in
// cells of 64 x 32 pixels with bright slab edges, opaque. The right one is the haze's, drawn under
// alpha blending in front of the backdrop: a thin cloud in its alpha, clear over much of it and
// fading out toward the half's border, so that the ring and the core show through.
cPicture Backdrop()
{
    cPicture p(256, 256, 4);
    const std::vector<cTileNoise> octaves = Octaves(131u), haze = Octaves(137u);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const float c = Clouds(octaves, 256, x, y);
            if (x < 128)
            {
                const float edge = (x % 64 < 3 || y % 32 < 3) ? 1.0f : 0.0f;
                p.Set(x, y, 30 + 60 * c + 120 * edge, 40 + 70 * c + 140 * edge, 90 + 120 * c + 110 * edge, 255);
                continue;
            }
            const float h = Clouds(haze, 256, x, y);
            const float u = (x - 128 + 0.5f) / 128.0f, v = (y + 0.5f) / 256.0f;
            const float border = Smooth(0.0f, 0.3f, std::min({u, v, 1.0f - u, 1.0f - v}));
            const float cloud = Smooth(0.45f, 0.8f, h) * border;
            p.Set(x, y, 60 + 80 * c, 80 + 90 * c, 140 + 100 * c, 110 * cloud);
        }
    return p;
}

// The overlay frame: clear in the middle, a dark vignette with a thin bright rim at the border.
cPicture Overlay()
{
    cPicture p(128, 128, 4);
    Paint(p, [](float u, float v) -> cRGBA {
        const float d = std::max(std::abs(u - 0.5f), std::abs(v - 0.5f)) * 2.0f;
        const float shade = Smooth(0.7f, 1.0f, d), rim = std::exp(-std::pow((d - 0.93f) / 0.02f, 2.0f));
        return {90 * rim, 170 * rim, 255 * rim, 255 * std::min(1.0f, shade * 0.8f + rim)};
    });
    return p;
}

} // namespace

bool WriteObjectPictures(const std::string& data)
{
    const std::string model = data + "/model/", robot = data + "/model/robot/";
    bool ok = WritePNG(model + "ball.png", Ball()) && WriteJPEG(model + "chrome_.jpg", Reflection(80, 85, 100, 160), 90) &&
              WritePNG(model + "ball_.png", Glow(64, 90, 200, 255, 0.15f)) && WritePNG(model + "bonus.png", BonusMetal()) &&
              WritePNG(model + "bonus_.png", Atlas(4, 1, 64, [](int frame, float u, float v) -> cRGBA {
                  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f, pulse = 0.6f + 0.1f * static_cast<float>(frame);
                  const float k = std::pow(std::max(0.0f, 1.0f - d), 2.0f) * pulse;
                  return {255 * k, 230 * k, 120 * k, 255 * k};
              })) &&
              WriteFrames(model + "bonus_.tex", "bonus_", 4, 1, 12.0f);
    // Bats: plating in their colours, and their exhaust and field effects.
    const float bats[2][3] = {{70, 120, 200}, {200, 90, 60}}, exhaust[2][3] = {{80, 200, 255}, {255, 160, 60}};
    for (int i = 0; i < 2 && ok; ++i)
    {
        const std::string name = "bat0" + std::to_string(i + 1);
        ok = WriteJPEG(model + name + ".jpg", Plating(128, bats[i][0], bats[i][1], bats[i][2], 4, 300u + i), 90) &&
             WritePNG(model + name + "_.png", Atlas(4, 2, 32, [i](int frame, float u, float v) -> cRGBA {
                 const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                 const float wave = 0.5f + 0.5f * std::sin(d * 9.0f - static_cast<float>(frame) * 0.8f);
                 const float k = std::max(0.0f, 1.0f - d) * (0.4f + 0.6f * wave);
                 return i == 0 ? cRGBA{80 * k, 200 * k, 255 * k, 255 * k} : cRGBA{255 * k, 160 * k, 60 * k, 255 * k};
             })) &&
             WriteFrames(model + name + "_.tex", name + "_", 4, 2, 20.0f) &&
             WritePNG(data + "/texture/effect/" + name + "_shot.png", BatPicture(kBatLooks[i].radius, kBatLooks[i].fin, bats[i], exhaust[i]));
    }
    ok = ok && WriteJPEG(model + "s300.jpg", Plating(64, 200, 200, 190, 2, 21u), 90) &&
         WriteJPEG(model + "bomb.jpg", Plating(64, 60, 60, 70, 2, 22u), 90) &&
         WriteJPEG(model + "core.jpg", Plating(64, 255, 160, 60, 1, 23u), 90) && WritePNG(model + "laser.png", Beam(255, 60, 80, 8)) &&
         WriteFrames(model + "laser.tex", "laser", 1, 8, 30.0f) && WritePNG(model + "gui00.png", Backdrop()) &&
         WritePNG(model + "gui02.png", Overlay());
    {
        cPicture rock(128, 128, 3);
        const std::vector<cTileNoise> octaves = Octaves(57u);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
            {
                const float c = Clouds(octaves, 128, x, y), lava = Smooth(0.62f, 0.7f, c);
                rock.Set(x, y, 70 + 40 * c + 185 * lava, 55 + 30 * c + 90 * lava, 45 + 20 * c);
            }
        ok = ok && WriteJPEG(model + "meteor.jpg", rock, 90);
    }
    // Robots and bosses.
    const float robots[4][3] = {{160, 160, 170}, {90, 170, 110}, {210, 70, 50}, {220, 180, 60}};
    for (int i = 0; i < 4 && ok; ++i)
        ok = WriteJPEG(robot + "rob0" + std::to_string(i + 1) + ".jpg",
                       Plating(128, robots[i][0], robots[i][1], robots[i][2], 4, 400u + i), 90);
    const float bosses[5][3] = {{120, 130, 160}, {160, 100, 180}, {90, 150, 150}, {180, 140, 90}, {150, 60, 60}};
    for (int i = 0; i < 5 && ok; ++i)
        ok = WriteJPEG(robot + "boss0" + std::to_string(i + 1) + ".jpg",
                       Plating(128, bosses[i][0], bosses[i][1], bosses[i][2], 8, 500u + i), 90);
    return ok && WritePNG(robot + "robot_.png", Glow(32, 255, 60, 40, 0.2f)) &&
           WritePNG(robot + "boss_.png", Glow(64, 255, 140, 40, 0.25f));
}

} // namespace assets
