/*
 * Paints the pictures of a level from formulas and noise and writes them below the data folder.
 * WriteLevelPictures drives the work: it takes names and colours from lists, has a painter fill a
 * picture and hands the result to WritePNG or WriteJPEG. Animated sheets go through Atlas, whose
 * callback gets a frame number and a position u, v and returns the colour there. The steps share
 * the flag ok: once a write fails, the later ones are skipped and false comes back. Seeds are
 * fixed, so damage stages and frames stay consistent with each other.
 */
#include "level_pictures.h"

#include <algorithm>
#include <cmath>

#include "backgrounds.h"
#include "glyphs.h"
#include "icons.h"
#include "paint.h"

namespace assets
{

namespace
{

constexpr float kPi = 3.14159265f;

float Clamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// Cracks over a brick face: random walks from the edges, more of them each stage.
void Crack(cPicture& p, int stage, uint32_t seed)
{
    // The walks come one after another from a single generator, three per stage and none at stage
    // 0. The caller passes the same seed for each stage of a skin, so stage 2 repeats the three
    // cracks of stage 1 and adds three more.
    cRandom random(seed);
    for (int c = 0; c < stage * 3; ++c)
    {
        float x = random.Unit() * p.width, y = random.Unit() < 0.5f ? 2.0f : p.height - 3.0f;
        // Heads into the brick, toward larger y from the first edge and smaller y from the other,
        // up to half a radian off straight.
        float a = (y < 3 ? 0.5f : -0.5f) * kPi + (random.Unit() - 0.5f);
        for (int step = 0; step < p.height; ++step)
        {
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            // The margin of one pixel keeps ix - 1 and ix + 1 inside the picture for the blend
            // below. It is also why a walk starts at y = 2: from 0 it would end before drawing
            // anything.
            if (ix < 1 || iy < 1 || ix >= p.width - 1 || iy >= p.height - 1) break;
            for (int d = -1; d <= 1; ++d)
                p.Blend(ix + d, iy, 20, 15, 10, d == 0 ? 0.9f : 0.35f);
            a += (random.Unit() - 0.5f) * 0.6f;
            x += std::cos(a);
            y += std::sin(a);
        }
    }
}

// An effect skin: four frames of a light sweeping across the brick.
cPicture EffectSkin(float r, float g, float b)
{
    return Atlas(4, 1, 64, [=](int frame, float u, float v) -> cRGBA {
        // The light is a soft vertical stripe centred at u = 0.2, 0.4, 0.6 and 0.8 in frames 0 to
        // 3.
        const float sweep = std::exp(-std::pow((u - 0.2f - 0.2f * frame) / 0.12f, 2.0f));
        const float edge = std::exp(-std::pow(std::min({u, v, 1 - u, 1 - v}) / 0.08f, 2.0f));
        const float k = Clamp01(sweep * 0.8f + edge * 0.6f);
        // The stripe adds 90 on top of the tint to whiten it. In its middle, away from the edges,
        // k is 0.8, so a red of 200 becomes 160 + 90 = 250 with alpha 204.
        return {r * k + 90 * sweep, g * k + 90 * sweep, b * k + 90 * sweep, 255 * k};
    });
}

float Dist(float u, float v)
{
    // Gives 0 in the middle of the cell, 1 at the middle of a side and about 1.41 in the corners,
    // so shapes that end at 1 never touch the cell's border except there.
    return std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
}

// A round puff whose edge and body are broken up by billowing noise; `seed` picks the billows.
cRGBA Puff(float u, float v, float grow, float r, float g, float b, float fade, int seed = 0)
{
    // Built on the first call and shared by all puffs; a seed only shifts where the noise is read,
    // which is far cheaper than new tables for each pixel.
    static const cTileNoise billows(8, 1234u), fine(16, 4321u);
    // Here grow is the puff's radius in units of Dist; the lower bound avoids a division by zero.
    const float d = Dist(u, v) / std::max(0.05f, grow);
    const float ox = 1.7f * static_cast<float>(seed), oy = 0.9f * static_cast<float>(seed);
    const float n = 0.65f * billows.At(u * 4.0f + ox, v * 4.0f + oy) + 0.35f * fine.At(u * 9.0f + oy, v * 9.0f + ox);
    // The middle is solid, while at the rim (d = 1) the noise alone decides: n = 0.7 leaves 0.24,
    // n = 0.3 clamps to 0. That is what frays the outline.
    const float k = Clamp01((1.0f - d) * 1.6f + (n - 0.5f) * 1.2f) * fade;
    const float body = 0.55f + 0.45f * n;
    return {r * body, g * body, b * body, 255 * k};
}

cRGBA Star(float u, float v, int points, float r, float g, float b)
{
    const float d = Dist(u, v), a = std::atan2(v - 0.5f, u - 0.5f);
    // The cosine of half the angle times `points` peaks in size `points` times per turn, so 5
    // gives a ray every 72 degrees. The eighth power thins the rays.
    const float spikes = std::pow(std::abs(std::cos(a * points * 0.5f)), 8.0f);
    const float k = Clamp01(std::exp(-d * 6.0f) * 1.4f + spikes * Clamp01(1.0f - d) * 0.8f);
    // The squared term whitens only the bright core. With k = 1 a blue of 90 becomes 210; channels
    // that would pass 255 are capped.
    return {std::min(255.0f, r * k + 120 * k * k), std::min(255.0f, g * k + 120 * k * k), std::min(255.0f, b * k + 120 * k * k), 255 * k};
}

// A font sheet: glyph c in cell (c mod 16, c div 16), with a coloured gradient and a dark outline.
cPicture Font(int cell, int scale, float r, float g, float b)
{
    cPicture p(cell * 16, cell * 16, 4);
    for (int code = kFirstGlyph; code < kFirstGlyph + kGlyphCount; ++code)
    {
        // Centres the scaled glyph in its cell. Code 65 goes to column 1, row 4, because 65 = 4 *
        // 16 + 1.
        const int left = (code % 16) * cell + (cell - kGlyphWidth * scale) / 2, top = (code / 16) * cell + (cell - kGlyphHeight * scale) / 2;
        // The whole glyph is laid down dark before any of it is coloured; in one pass the dark
        // part of a later pixel would cover the colour of its neighbour.
        for (int pass = 0; pass < 2; ++pass)
            for (int gy = 0; gy < kGlyphHeight; ++gy)
                for (int gx = 0; gx < kGlyphWidth; ++gx)
                {
                    if (!GlyphPixel(code, gx, gy)) continue;
                    const float shade = 1.15f - 0.5f * static_cast<float>(gy) / kGlyphHeight;
                    // Pass 0 covers offsets 1 to scale and pass 1 covers 0 to scale - 1, so the
                    // dark copy sits one pixel further along both axes and shows on those two
                    // sides.
                    for (int sy = -pass + 1; sy < scale + 1 - pass; ++sy)
                        for (int sx = -pass + 1; sx < scale + 1 - pass; ++sx)
                        {
                            const int x = left + gx * scale + sx, y = top + gy * scale + sy;
                            if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
                            if (pass == 0)
                                p.Blend(x, y, 0, 0, 0, 0.8f);
                            else
                                p.Blend(x, y, r * shade, g * shade, b * shade, 1.0f);
                        }
                }
    }
    return p;
}

} // namespace

const std::vector<std::string>& BrickSkins()
{
    // The order matters: WriteLevelPictures uses a skin's index for its row in `colours` and for
    // its seeds. A new name needs a new row there.
    static const std::vector<std::string> skins{"red", "blue", "green", "gold", "steel", "violet"};
    return skins;
}

const std::vector<std::string>& BonusIcons()
{
    // Each name serves both as the file name and as the key that BonusPicture draws by.
    static const std::vector<std::string> icons{
        "bonus_speed_down", "bonus_magnet", "bonus_triple", "bonus_enlarge_bat", "bonus_gun",
        "bonus_destroy_robots", "bonus_laser", "bonus_defence", "bonus_big_ball", "bonus_score",
        "bonus_life", "bonus_robot_score", "bonus_bricks", "bonus_explosive_ball", "bonus_reflector",
        "bonus_flamer", "bonus_bat_attraction", "bonus_cannon", "bonus_speed_up", "bonus_evil_guard",
        "bonus_small_ball", "bonus_repair_bricks", "bonus_bombing", "bonus_crazy_ball",
        "bonus_invisible_bricks", "bonus_blink_ball", "bonus_drunk_ball", "bonus_freeze_robots",
        "bonus_brick_lightning", "bonus_meteor", "bonus_help", "bonus_flaks_off", "bonus_jumping_bricks",
        "bonus_unknown"};
    return icons;
}

// The target folders must exist before the call; main creates them. A failure leaves the files
// written so far in place.
bool WriteLevelPictures(const std::string& data)
{
    const std::string brick = data + "/texture/brick/", effect = data + "/texture/effect/",
                      bonus = data + "/texture/bonus/", font = data + "/texture/font/", back = data + "/texture/back/",
                      theme = data + "/theme/";
    // Brick skins.
    const float colours[6][3] = {{200, 70, 50}, {60, 110, 210}, {70, 170, 80}, {220, 180, 60}, {150, 160, 175}, {150, 80, 200}};
    bool ok = WriteJPEG(brick + "box_.jpg", Reflection(40, 48, 64, 110), 90);
    for (size_t i = 0; i < BrickSkins().size() && ok; ++i)
    {
        const std::string& name = BrickSkins()[i];
        const float* c = colours[i];
        for (int stage = 0; stage < 3 && ok; ++stage)
        {
            // Painted anew for each stage because Crack draws into it. The seed depends on the
            // skin alone, so the stages show the same brick under their cracks.
            cPicture face = Brick(c[0], c[1], c[2], 5u + static_cast<uint32_t>(i));
            Crack(face, stage, 90u + static_cast<uint32_t>(i));
            ok = WritePNG(brick + name + (stage ? "_" + std::to_string(stage) : "") + ".png", face);
        }
        // The reflection takes a fifth of the skin's colour plus 15: red's 200, 70, 50 becomes 55,
        // 29, 25. The frame script must name the same 4 by 1 grid that EffectSkin paints.
        ok = ok && WriteJPEG(brick + name + "_.jpg", Reflection(c[0] * 0.2f + 15, c[1] * 0.2f + 15, c[2] * 0.2f + 15, 120), 90) &&
             WritePNG(brick + name + "_e.png", EffectSkin(c[0], c[1], c[2])) && WriteFrames(brick + name + "_e.tex", name + "_e", 4, 1, 10.0f);
    }
    // Effect sheets.
    struct cSheet
    {
        const char* name;
        int columns, rows, cell;
        // A std::function lets painters of different lambda types share one table; the frame
        // number comes first, then u and v.
        std::function<cRGBA(int, float, float)> paint;
    };
    const cSheet sheets[] = {
        {"effect_lpointer", 1, 1, 64, [](int, float u, float v) -> cRGBA {
             // An arrow pointing up with a glow: the ball's launch pointer.
             const float body = (std::abs(u - 0.5f) < 0.08f && v > 0.35f) ? 1.0f : 0.0f;
             const float head = (v < 0.4f && std::abs(u - 0.5f) < (0.4f - v) * 0.9f && v > 0.05f) ? 1.0f : 0.0f;
             const float k = std::max(body, head), glow = std::exp(-Dist(u, v) * 3.0f) * 0.5f;
             return {120 + 135 * k, 220 * k + 100 * glow, 255 * std::max(k, glow), 255 * std::max(k, glow)};
         }},
        {"effect_lighting", 16, 1, 32, [](int frame, float u, float v) -> cRGBA {
             // A zigzag bolt running down the frame, a different path each frame.
             cRandom random(static_cast<uint32_t>(frame) * 977u + 5u);
             float x = 0.5f;
             // Replays the path down to this height in eight levels: v = 0.3 takes two steps. Each
             // moves the bolt sideways by at most 0.15.
             for (int i = 0; i < static_cast<int>(v * 8.0f); ++i)
                 x += (random.Unit() - 0.5f) * 0.3f;
             const float d = std::abs(u - x), k = std::exp(-d * d * 400.0f) + 0.4f * std::exp(-d * d * 40.0f);
             return {180 * k + 75 * k * k, 200 * k + 55 * k * k, 255 * Clamp01(k), 255 * Clamp01(k)};
         }},
        {"effect_yoyo", 1, 1, 64, [](int, float u, float v) -> cRGBA {
             const float d = Dist(u, v), ring = std::exp(-std::pow((d - 0.7f) / 0.08f, 2.0f));
             return {120 * ring, 255 * ring, 160 * ring, 255 * ring};
         }},
        {"effect_bosses", 2, 2, 64, [](int frame, float u, float v) -> cRGBA {
             // Boss silhouettes that fly across the menu: a hull with two arms.
             const float body = Clamp01((0.3f - std::hypot((u - 0.5f) * 1.2f, v - 0.5f)) * 30.0f);
             // The arms sit 0.05 further along v with each frame, which sets the four silhouettes
             // apart.
             const float arms = (std::abs(v - 0.5f - 0.05f * frame) < 0.06f && std::abs(u - 0.5f) < 0.45f) ? 1.0f : 0.0f;
             const float k = std::max(body, arms);
             return {60 + 40 * k, 60.0f + 30.0f * static_cast<float>(frame), 80 + 40 * k, 200 * k};
         }},
        {"effect_robots", 4, 2, 32, [](int frame, float u, float v) -> cRGBA {
             // A robot turning into a life: a sparkle that grows and fades.
             const float grow = static_cast<float>(frame + 1) / 8.0f;
             // Over the eight frames green rises from 27.5 to 220, and the rays alternate between
             // 4 and 6.
             return Star(u, v, 4 + frame % 2 * 2, 255, 220 * grow, 120);
         }},
        {"part_bullet", 1, 1, 32, [](int, float u, float v) -> cRGBA {
             const float d = std::hypot((u - 0.5f) * 3.0f, v - 0.5f) * 2.0f, k = Clamp01(1.0f - d);
             return {255 * k, 240 * k, 150 * k, 255 * k};
         }},
        {"part_smoke", 1, 1, 64, [](int, float u, float v) -> cRGBA { return Puff(u, v, 0.9f, 150, 150, 155, 0.8f); }},
        {"part_shine", 1, 1, 64, [](int, float u, float v) -> cRGBA { return Star(u, v, 4, 255, 250, 220); }},
        {"part_tail", 1, 1, 32, [](int, float u, float v) -> cRGBA {
             const float k = Clamp01(1.0f - std::abs(u - 0.5f) * 2.0f) * v;
             return {255 * k, 200 * k, 120 * k, 255 * k};
         }},
        {"part_star", 1, 1, 32, [](int, float u, float v) -> cRGBA { return Star(u, v, 5, 255, 230, 90); }},
        {"part_firetail", 8, 4, 32, [](int frame, float u, float v) -> cRGBA {
             // Dividing by 31, the last index of the 8 by 4 sheet, makes t run from 0 to exactly
             // 1, so the last frame has faded out completely.
             const float t = static_cast<float>(frame) / 31.0f;
             return Puff(u, v, 0.4f + 0.6f * t, 255, 220 - 180 * t, 90 - 80 * t, 1.0f - t, frame);
         }},
        {"part_spark", 8, 4, 16, [](int frame, float u, float v) -> cRGBA {
             const float t = static_cast<float>(frame) / 31.0f;
             cRGBA s = Star(u, v, 4, 255, 240 - 120 * t, 160 - 150 * t);
             s.a *= 1.0f - t;
             return s;
         }},
        {"part_explosion", 8, 4, 64, [](int frame, float u, float v) -> cRGBA {
             const float t = static_cast<float>(frame) / 31.0f;
             // White-hot and small at first, then orange, then a dark red cloud that thins out.
             const float heat = std::max(0.0f, 1.0f - 1.6f * t);
             // The square root makes the cloud swell fast and then slow down: frame 8 already has
             // a radius of about 0.66. Passing frame / 4 holds each billow pattern for four
             // frames.
             const cRGBA c = Puff(u, v, 0.3f + 0.7f * std::sqrt(t), 255, 120 + 135 * heat, 40 + 200 * heat * heat,
                                  1.0f - t * t, frame / 4);
             const float core = std::exp(-Dist(u, v) * Dist(u, v) * 12.0f) * heat;
             return {std::min(255.0f, c.r * (1.0f - 0.5f * t) + 255 * core), std::min(255.0f, c.g * (1.0f - 0.6f * t) + 200 * core),
                     std::min(255.0f, c.b * (1.0f - 0.6f * t) + 120 * core), c.a};
         }},
    };
    for (const cSheet& s : sheets)
    {
        if (!ok) break;
        ok = WritePNG(effect + s.name + ".png", Atlas(s.columns, s.rows, s.cell, s.paint));
        // A sheet with a single cell has nothing to animate and gets no frame script.
        if (ok && s.columns * s.rows > 1) ok = WriteFrames(effect + s.name + ".tex", s.name, s.columns, s.rows, 30.0f);
    }
    // Bonus icons and the capsule's reflection.
    for (size_t i = 0; i < BonusIcons().size() && ok; ++i)
        ok = WritePNG(bonus + BonusIcons()[i] + ".png", BonusPicture(BonusIcons()[i]));
    ok = ok && WriteJPEG(bonus + "bonus_reflection.jpg", Reflection(70, 60, 40, 140), 90) &&
         WritePNG(font + "game32x32a.png", Font(32, 4, 255, 210, 80)) && WritePNG(font + "gui_font1.png", Font(16, 2, 200, 230, 255));
    // Backgrounds: back00 is the overlay drawn over the others.
    ok = ok && WritePNG(back + "back00.png", BackgroundOverlay());
    // Starts at 1 because number 0 is taken by the overlay. The name has a fixed leading zero, so
    // it stays two digits wide only up to 9.
    for (int n = 1; n <= kBackgrounds && ok; ++n)
        ok = WriteJPEG(back + "back0" + std::to_string(n) + ".jpg", LevelBackground(n), 88);
    // A picture for each theme, for the level lists.
    ok = ok && WriteJPEG(theme + "azure.jpg", ThemePicture(20, 30, 80, 120, 160, 255, 701u), 88) &&
         WriteJPEG(theme + "ember.jpg", ThemePicture(60, 20, 10, 255, 150, 60, 702u), 88) &&
         WriteJPEG(theme + "jungle.jpg", ThemePicture(10, 40, 20, 90, 220, 130, 703u), 88);
    return ok;
}

} // namespace assets
