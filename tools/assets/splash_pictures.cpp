#include "splash_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "glyphs.h"
#include "paint.h"
#include "picture.h"

namespace assets
{

namespace
{

// The pictures are painted on the splash's virtual screen and then resampled to the texture sizes,
// so their proportions hold however the texture is stretched onto the screen.
constexpr int kScreenW = 800, kScreenH = 600;

struct cColour
{
    float r, g, b;
};

cColour Mix(const cColour& a, const cColour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

cColour Scale(const cColour& c, float k)
{
    return {c.r * k, c.g * k, c.b * k};
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float SmoothStep(float a, float b, float v)
{
    const float t = Clamp01((v - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

// One float per pixel, 0..1: coverage of lettering and shapes, or their glow.
struct cMask
{
    cMask(int w, int h) : width(w), height(h), values(size_t(w) * h, 0.0f) {}
    float At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return values[size_t(y) * width + x];
    }
    float& Ref(int x, int y) { return values[size_t(y) * width + x]; }
    int width, height;
    std::vector<float> values;
};

// A straight-alpha RGBA picture of floats (0..255 colour, 0..1 alpha).
struct cCanvas
{
    cCanvas(int w, int h, float alpha) : width(w), height(h), pixels(size_t(w) * h * 4, 0.0f)
    {
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = alpha;
    }
    float* At(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
    const float* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    void Set(int x, int y, const cColour& c)
    {
        float* p = At(x, y);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    // Light added to the colour.
    void Add(int x, int y, const cColour& c, float k)
    {
        float* p = At(x, y);
        p[0] += c.r * k;
        p[1] += c.g * k;
        p[2] += c.b * k;
    }
    // Source-over with straight alpha.
    void Over(int x, int y, const cColour& c, float alpha)
    {
        alpha = Clamp01(alpha);
        if (alpha <= 0.0f) return;
        float* p = At(x, y);
        const float out = alpha + p[3] * (1.0f - alpha);
        const float keep = p[3] * (1.0f - alpha);
        p[0] = (c.r * alpha + p[0] * keep) / out;
        p[1] = (c.g * alpha + p[1] * keep) / out;
        p[2] = (c.b * alpha + p[2] * keep) / out;
        p[3] = out;
    }
    int width, height;
    std::vector<float> pixels;
};

// Three passes of a running box blur in each direction: close to a Gaussian of about `radius`.
cMask Blur(const cMask& source, int radius)
{
    cMask a = source, b(source.width, source.height);
    const float norm = 1.0f / (2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < a.height; ++y)
        {
            float sum = 0.0f;
            for (int x = -radius; x <= radius; ++x)
                sum += a.At(x, y);
            for (int x = 0; x < a.width; ++x)
            {
                b.Ref(x, y) = sum * norm;
                sum += a.At(x + radius + 1, y) - a.At(x - radius, y);
            }
        }
        for (int x = 0; x < a.width; ++x)
        {
            float sum = 0.0f;
            for (int y = -radius; y <= radius; ++y)
                sum += b.At(x, y);
            for (int y = 0; y < a.height; ++y)
            {
                a.Ref(x, y) = sum * norm;
                sum += b.At(x, y + radius + 1) - b.At(x, y - radius);
            }
        }
    }
    return a;
}

cMask Shifted(const cMask& source, int dx, int dy)
{
    cMask out(source.width, source.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.Ref(x, y) = source.At(x - dx, y - dy);
    return out;
}

// The width of a text whose glyph pixels are `cell` screen pixels.
float TextWidth(const char* text, float cell)
{
    return (static_cast<float>(std::strlen(text)) * (kGlyphWidth + 1) - 1) * cell;
}

// The text in the glyph font, `cell` pixels per glyph pixel, its top left corner at (x, y). The
// glyphs' square pixels are blurred and cut again at half, which rounds the strokes and smooths the
// steps of the diagonals into antialiased letters.
void Letter(cMask& mask, const char* text, float x, float y, float cell)
{
    cMask blocks(mask.width, mask.height);
    for (const char* c = text; *c; ++c, x += (kGlyphWidth + 1) * cell)
        for (int gy = 0; gy < kGlyphHeight; ++gy)
            for (int gx = 0; gx < kGlyphWidth; ++gx)
            {
                if (!GlyphPixel(static_cast<unsigned char>(*c), gx, gy)) continue;
                const float x0 = x + gx * cell, y0 = y + gy * cell;
                for (int py = std::max(0, int(y0)); py < std::min(mask.height, int(y0 + cell) + 1); ++py)
                    for (int px = std::max(0, int(x0)); px < std::min(mask.width, int(x0 + cell) + 1); ++px)
                    {
                        const float cover = Clamp01(std::min(px + 1.0f, x0 + cell) - std::max(float(px), x0)) *
                                            Clamp01(std::min(py + 1.0f, y0 + cell) - std::max(float(py), y0));
                        blocks.Ref(px, py) = std::max(blocks.At(px, py), cover);
                    }
            }
    const cMask soft = Blur(blocks, std::max(1, static_cast<int>(cell * 0.3f)));
    for (size_t i = 0; i < mask.values.size(); ++i)
        mask.values[i] = std::max(mask.values[i], SmoothStep(0.42f, 0.58f, soft.values[i]));
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - ax - dx * t, py - ay - dy * t);
}

// A "2" of strokes in the box (x, y, w, h): a round head, a sweep down to the left and a foot.
void Two(cMask& mask, float x, float y, float w, float h)
{
    const float half = w * 0.11f, radius = w * 0.5f - half;
    const float cx = x + w * 0.5f, cy = y + half + radius;
    // The head runs from the left, a little below its centre, over the top to the lower right.
    const float from = 3.6f, to = -0.75f; // radians, counter-clockwise with y up
    const float endX = cx + radius * std::cos(to), endY = cy - radius * std::sin(to);
    const float footY = y + h - half, footL = x + half, footR = x + w - half;
    for (int py = std::max(0, int(y) - 2); py < std::min(mask.height, int(y + h) + 2); ++py)
        for (int px = std::max(0, int(x) - 2); px < std::min(mask.width, int(x + w) + 2); ++px)
        {
            const float fx = px + 0.5f, fy = py + 0.5f;
            float angle = std::atan2(cy - fy, fx - cx);
            if (angle < to) angle += 6.2831853f;
            float d = angle <= from ? std::fabs(std::hypot(fx - cx, fy - cy) - radius)
                                    : std::min(std::hypot(fx - cx - radius * std::cos(from), fy - cy + radius * std::sin(from)),
                                               std::hypot(fx - endX, fy - endY));
            d = std::min(d, SegmentDistance(fx, fy, endX, endY, footL, footY));
            d = std::min(d, SegmentDistance(fx, fy, footL, footY, footR, footY));
            mask.Ref(px, py) = std::max(mask.At(px, py), Clamp01(half - d + 0.5f));
        }
}

// Polished metal: a bright sky above a dark horizon at the middle, a lit floor below.
cColour Chrome(float t, const cColour& sky, const cColour& horizon, const cColour& floor)
{
    if (t < 0.5f) return Mix(sky, Mix(sky, horizon, 0.55f), t * 2.0f);
    return Mix(Scale(horizon, 0.55f), floor, SmoothStep(0.5f, 1.0f, t));
}

// Smooth noise over the screen, 0..1.
float Nebula(const std::vector<cTileNoise>& octaves, float x, float y)
{
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
    for (size_t i = 0; i < octaves.size(); ++i)
    {
        const float period = static_cast<float>(i + 2) * 2.0f;
        sum += amplitude * octaves[i].At(x / kScreenW * period, y / kScreenW * period);
        weight += amplitude;
        amplitude *= 0.55f;
    }
    return sum / weight;
}

// The canvas resampled bilinearly to the texture's size; alpha is premultiplied while filtering so
// that clear pixels give no dark fringes.
cPicture Resample(const cCanvas& canvas, int width, int height, int channels)
{
    cPicture p(width, height, channels);
    auto texel = [&](int x, int y, int c)
    {
        x = std::clamp(x, 0, canvas.width - 1);
        y = std::clamp(y, 0, canvas.height - 1);
        const float* q = canvas.At(x, y);
        return c == 3 ? q[3] : q[c] * q[3];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float sx = (x + 0.5f) * canvas.width / width - 0.5f;
            const float sy = (y + 0.5f) * canvas.height / height - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - x0, fy = sy - y0;
            float v[4];
            for (int c = 0; c < 4; ++c)
            {
                const float top = texel(x0, y0, c) + (texel(x0 + 1, y0, c) - texel(x0, y0, c)) * fx;
                const float bottom = texel(x0, y0 + 1, c) + (texel(x0 + 1, y0 + 1, c) - texel(x0, y0 + 1, c)) * fx;
                v[c] = top + (bottom - top) * fy;
            }
            const float alpha = v[3];
            const float k = alpha > 1e-4f ? 1.0f / alpha : 0.0f;
            p.Set(x, y, v[0] * k, v[1] * k, v[2] * k, alpha * 255.0f);
        }
    return p;
}

// Draws the mask over the canvas in one colour, or with a colour per pixel.
template <class F> void OverMask(cCanvas& canvas, const cMask& mask, float strength, F colour)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
        {
            const float m = mask.At(x, y) * strength;
            if (m > 0.0f) canvas.Over(x, y, colour(x, y), m);
        }
}

void AddMask(cCanvas& canvas, const cMask& mask, const cColour& colour, float strength)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            canvas.Add(x, y, colour, mask.At(x, y) * strength);
}

// A soft round light.
void Bloom(cCanvas& canvas, float cx, float cy, float radius, const cColour& colour, float strength)
{
    const int r = static_cast<int>(radius * 3.0f);
    for (int y = std::max(0, int(cy) - r); y < std::min(canvas.height, int(cy) + r); ++y)
        for (int x = std::max(0, int(cx) - r); x < std::min(canvas.width, int(cx) + r); ++x)
        {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            canvas.Add(x, y, colour, strength * std::exp(-(dx * dx + dy * dy) / (2.0f * radius * radius)));
        }
}

// A dark rim around the screen, so the pictures fade into the black the splash starts from.
void Vignette(cCanvas& canvas, float strength)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
        {
            const float dx = (x + 0.5f) / canvas.width - 0.5f, dy = (y + 0.5f) / canvas.height - 0.5f;
            const float k = 1.0f - strength * SmoothStep(0.3f, 0.75f, std::hypot(dx, dy * 0.9f));
            float* p = canvas.At(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] *= k;
        }
}

// A stroke of light: a ring of radius `radius` and half width `half` around (cx, cy).
void Ring(cMask& mask, float cx, float cy, float radius, float half)
{
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
        {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            mask.Ref(x, y) = std::max(mask.At(x, y), Clamp01(half - std::fabs(d - radius) + 0.5f));
        }
}

// A lit ball: diffuse and specular light from the upper left over the colour.
void Ball(cCanvas& canvas, float cx, float cy, float radius, const cColour& colour)
{
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
        for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x)
        {
            if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) continue;
            const float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius;
            const float d2 = dx * dx + dy * dy;
            const float cover = Clamp01((1.0f - std::sqrt(d2)) * radius + 0.5f);
            if (cover <= 0.0f) continue;
            const float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
            const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
            const float diffuse = std::max(0.0f, dx * lx + dy * ly + nz * lz);
            const float specular = std::pow(std::max(0.0f, (dx * lx + dy * ly + nz * lz) * 2.0f * nz - lz), 24.0f);
            const cColour lit = Mix(Scale(colour, 0.3f + 0.85f * diffuse), {255, 255, 255}, std::min(1.0f, specular));
            canvas.Over(x, y, lit, cover);
        }
}

// The makers' picture: their ring with a ball on its orbit, their name in polished metal with a
// blue glow, a line of light and "PRESENTS".
cCanvas MakersPicture()
{
    cCanvas canvas(kScreenW, kScreenH, 1.0f);
    const std::vector<cTileNoise> octaves = Octaves(911u);
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x)
        {
            const float dx = (x + 0.5f) / kScreenW - 0.5f, dy = (y + 0.5f) / kScreenH - 0.42f;
            const float d = std::hypot(dx, dy * 0.75f);
            cColour c = Mix({16, 30, 58}, {2, 3, 8}, SmoothStep(0.0f, 0.62f, d));
            const float cloud = Nebula(octaves, x + 0.5f, y + 0.5f);
            c = Mix(c, {20, 48, 80}, 0.5f * SmoothStep(0.45f, 0.8f, cloud) * (1.0f - SmoothStep(0.1f, 0.6f, d)));
            canvas.Set(x, y, c);
        }

    // The emblem: an orbit with a ball on it.
    const float ex = 400.0f, ey = 196.0f;
    cMask orbit(kScreenW, kScreenH);
    Ring(orbit, ex, ey, 74.0f, 2.2f);
    Ring(orbit, ex, ey, 58.0f, 0.8f);
    AddMask(canvas, Blur(orbit, 9), {40, 150, 255}, 1.6f);
    OverMask(canvas, orbit, 1.0f, [](int, int) { return cColour{190, 230, 255}; });
    const float angle = -0.7f;
    const float bx = ex + 74.0f * std::cos(angle), by = ey + 74.0f * std::sin(angle);
    Bloom(canvas, bx, by, 16.0f, {255, 190, 110}, 0.8f);
    Ball(canvas, bx, by, 12.0f, {255, 200, 120});

    // The name.
    const char* name = "VANTOR";
    const float cell = 14.0f, top = 304.0f, height = 6 * cell;
    const float left = (kScreenW - TextWidth(name, cell)) * 0.5f;
    cMask letters(kScreenW, kScreenH);
    Letter(letters, name, left, top, cell);
    const cMask shadow = Blur(Shifted(letters, 5, 7), 4);
    OverMask(canvas, shadow, 0.8f, [](int, int) { return cColour{0, 0, 0}; });
    AddMask(canvas, Blur(letters, 14), {30, 120, 255}, 1.0f);
    OverMask(canvas, letters, 1.0f,
             [&](int, int y)
             {
                 return Chrome(Clamp01((y + 0.5f - top) / height), {245, 250, 255}, {70, 110, 170},
                               {170, 210, 245});
             });

    // A line of light under the name, bright in the middle.
    cMask line(kScreenW, kScreenH);
    for (int x = 150; x < 650; ++x)
    {
        const float k = 1.0f - std::pow(std::fabs(x - 400.0f) / 250.0f, 1.5f);
        line.Ref(x, 412) = k;
        line.Ref(x, 413) = k * 0.6f;
    }
    AddMask(canvas, Blur(line, 4), {60, 160, 255}, 3.0f);
    AddMask(canvas, line, {200, 235, 255}, 1.0f);

    const char* presents = "PRESENTS";
    const float small = 4.0f;
    cMask under(kScreenW, kScreenH);
    Letter(under, presents, (kScreenW - TextWidth(presents, small)) * 0.5f, 436.0f, small);
    AddMask(canvas, Blur(under, 5), {40, 120, 220}, 0.6f);
    OverMask(canvas, under, 1.0f, [](int, int) { return cColour{165, 195, 230}; });

    Vignette(canvas, 0.5f);
    return canvas;
}

// The title's backdrop: a night sky over a glowing playfield floor, two rows of bricks with a gap
// where one broke, the bat and the ball that just left it. The lettering is a picture of its own.
cCanvas TitleBackdrop()
{
    cCanvas canvas(kScreenW, kScreenH, 1.0f);
    const std::vector<cTileNoise> octaves = Octaves(927u);
    const float horizon = 388.0f;
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x)
        {
            const float fy = y + 0.5f, fx = x + 0.5f;
            cColour c = fy < horizon ? Mix({4, 3, 18}, {34, 18, 72}, std::pow(fy / horizon, 1.6f))
                                     : Mix({26, 16, 60}, {3, 5, 16}, SmoothStep(horizon, 600.0f, fy));
            const float cloud = Nebula(octaves, fx, fy);
            const float band = 1.0f - SmoothStep(0.0f, 260.0f, std::fabs(fy - 210.0f));
            c = Mix(c, {90, 30, 110}, 0.55f * SmoothStep(0.5f, 0.85f, cloud) * band);
            c = Mix(c, {10, 70, 100}, 0.35f * SmoothStep(0.55f, 0.9f, 1.0f - cloud) * band);
            // The floor's grid in perspective towards the horizon, fading into the distance.
            if (fy > horizon + 2.0f)
            {
                const float depth = fy - horizon + 6.0f;
                const float gx = (fx - 400.0f) / depth * 3.0f, gz = 900.0f / depth;
                const float dx = std::fabs(gx - std::round(gx)) * depth / 3.0f;
                const float dz = std::fabs(gz - std::round(gz)) * depth * depth / 900.0f;
                const float lines = std::max(Clamp01(1.1f - dx), Clamp01(1.1f - dz));
                const float near = SmoothStep(horizon, horizon + 140.0f, fy);
                c = Mix(c, {40, 170, 255}, 0.55f * lines * near);
            }
            // The horizon glows.
            const float glow = std::exp(-std::fabs(fy - horizon) / 18.0f);
            c = Mix(c, {120, 70, 200}, 0.6f * glow);
            canvas.Set(x, y, c);
        }

    // Stars above the horizon, a few with a cross of light.
    cRandom random(4242u);
    for (int s = 0; s < 320; ++s)
    {
        const float x = random.Unit() * kScreenW, y = random.Unit() * (horizon - 20.0f);
        const float b = 0.25f + 0.75f * random.Unit() * random.Unit();
        const cColour tint = Mix({170, 190, 255}, {255, 230, 200}, random.Unit());
        Bloom(canvas, x, y, 0.7f + 0.6f * b, tint, 1.3f * b);
        if (s % 40 == 0)
            for (int k = -12; k <= 12; ++k)
            {
                const float f = (1.0f - std::fabs(k) / 12.0f) * b;
                const int px = int(x) + k, py = int(y) + k;
                if (px >= 0 && px < kScreenW) canvas.Add(px, int(y), tint, 0.7f * f);
                if (py >= 0 && py < kScreenH) canvas.Add(int(x), py, tint, 0.7f * f);
            }
    }

    // Bricks: glossy tiles with a highlight across the top and a darker foot.
    const cColour colours[5] = {{220, 60, 50}, {235, 180, 40}, {60, 200, 90}, {60, 120, 230}, {170, 80, 220}};
    const float bw = 70.0f, bh = 26.0f, gap = 6.0f, left = (kScreenW - (9 * bw + 8 * gap)) * 0.5f;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 9; ++i)
        {
            if (row == 1 && (i == 5 || i == 6)) continue; // broken by the ball
            const float x0 = left + i * (bw + gap), y0 = 262.0f + row * (bh + gap);
            const cColour base = colours[(i + row * 2) % 5];
            for (int y = int(y0) - 1; y <= int(y0 + bh) + 1; ++y)
                for (int x = int(x0) - 1; x <= int(x0 + bw) + 1; ++x)
                {
                    const float cover = RoundRect(x + 0.5f, y + 0.5f, x0, y0, bw, bh, 6.0f);
                    if (cover <= 0.0f) continue;
                    const float t = (y + 0.5f - y0) / bh;
                    float k = 1.25f - 0.75f * t;
                    const float edge = std::min({x + 0.5f - x0, x0 + bw - x - 0.5f, y + 0.5f - y0, y0 + bh - y - 0.5f});
                    if (edge < 2.5f) k *= 0.75f;
                    cColour c = Scale(base, k);
                    c = Mix(c, {255, 255, 255}, 0.45f * SmoothStep(0.08f, 0.14f, t) * (1.0f - SmoothStep(0.24f, 0.32f, t)));
                    canvas.Over(x, y, c, cover);
                }
        }
    // Splinters of the broken bricks.
    cRandom shards(77u);
    for (int s = 0; s < 26; ++s)
    {
        const float x = left + 5 * (bw + gap) + shards.Unit() * (2 * bw + gap), y = 300.0f + shards.Unit() * 70.0f;
        const float size = 2.0f + 4.0f * shards.Unit();
        const cColour c = Scale(colours[(s % 2 == 0) ? 4 : 0], 0.8f + 0.4f * shards.Unit());
        for (int py = int(y); py < int(y + size); ++py)
            for (int px = int(x); px < int(x + size * 1.4f); ++px)
                if (px >= 0 && py >= 0 && px < kScreenW && py < kScreenH) canvas.Over(px, py, c, 0.9f);
    }

    // The bat: a metal capsule with glowing ends, lighting the floor beneath it.
    const float cx = 400.0f, cy = 536.0f, half = 78.0f, radius = 11.0f;
    Bloom(canvas, cx, cy + 10.0f, 46.0f, {30, 110, 255}, 0.45f);
    for (int y = int(cy - radius) - 2; y <= int(cy + radius) + 2; ++y)
        for (int x = int(cx - half - radius) - 2; x <= int(cx + half + radius) + 2; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            const float sx = std::clamp(px, cx - half, cx + half);
            const float d = std::hypot(px - sx, py - cy);
            const float cover = Clamp01(radius - d + 0.5f);
            if (cover <= 0.0f) continue;
            const float t = (py - (cy - radius)) / (2.0f * radius);
            cColour c = Chrome(Clamp01(t), {235, 240, 250}, {60, 70, 100}, {150, 170, 210});
            const float end = SmoothStep(half - 20.0f, half - 8.0f, std::fabs(px - cx));
            c = Mix(c, Scale({255, 90, 60}, 0.5f + 0.8f * (1.0f - std::fabs(t - 0.45f))), end);
            canvas.Over(x, y, c, cover);
        }
    Bloom(canvas, cx - half, cy, 14.0f, {255, 80, 40}, 0.8f);
    Bloom(canvas, cx + half, cy, 14.0f, {255, 80, 40}, 0.8f);

    // The ball on its way up from the bat, with a fading trail.
    const float ballX = 532.0f, ballY = 430.0f;
    for (int i = 1; i <= 14; ++i)
    {
        const float t = i / 14.0f;
        const float tx = ballX + (430.0f - ballX) * t, ty = ballY + (cy - radius - 4.0f - ballY) * t;
        Bloom(canvas, tx, ty, 9.0f * (1.0f - 0.6f * t), {255, 170, 90}, 0.5f * (1.0f - t));
    }
    Bloom(canvas, ballX, ballY, 30.0f, {255, 180, 100}, 0.6f);
    Ball(canvas, ballX, ballY, 13.0f, {255, 220, 160});

    Vignette(canvas, 0.45f);
    return canvas;
}

// The title's lettering on a clear band of 800 x 200 screen pixels: "KELVARO" in polished silver
// with a blue glow, the "2" in gold with a fiery one, both with a shadow and a dark rim.
cCanvas TitleLettering()
{
    cCanvas canvas(kScreenW, 200, 0.0f);
    const char* name = "KELVARO";
    const float cell = 13.0f, bigCell = 19.0f, gap = 26.0f;
    const float width = TextWidth(name, cell) + gap + kGlyphWidth * bigCell;
    const float left = (kScreenW - width) * 0.5f, base = 140.0f;
    const float top = base - 6 * cell, bigTop = base - 6 * bigCell;
    const float bigLeft = left + TextWidth(name, cell) + gap;
    cMask silver(canvas.width, canvas.height), gold(canvas.width, canvas.height);
    Letter(silver, name, left, top, cell);
    Two(gold, bigLeft, bigTop, kGlyphWidth * bigCell, 6 * bigCell);

    const cMask blueGlow = Blur(silver, 12), fireGlow = Blur(gold, 16);
    OverMask(canvas, blueGlow, 1.1f, [](int, int) { return cColour{50, 140, 255}; });
    OverMask(canvas, fireGlow, 1.2f, [](int, int) { return cColour{255, 120, 30}; });
    cMask both = silver;
    for (size_t i = 0; i < both.values.size(); ++i)
        both.values[i] = std::max(both.values[i], gold.values[i]);
    OverMask(canvas, Blur(Shifted(both, 6, 8), 4), 0.75f, [](int, int) { return cColour{0, 0, 8}; });
    const cMask rim = Blur(both, 2);
    OverMask(canvas, rim, 2.5f, [](int, int) { return cColour{12, 10, 30}; });
    OverMask(canvas, silver, 1.0f,
             [&](int, int y)
             { return Chrome(Clamp01((y + 0.5f - top) / (6 * cell)), {250, 252, 255}, {60, 90, 150}, {180, 215, 250}); });
    OverMask(canvas, gold, 1.0f,
             [&](int, int y)
             { return Chrome(Clamp01((y + 0.5f - bigTop) / (6 * bigCell)), {255, 248, 210}, {170, 70, 10}, {255, 190, 70}); });
    return canvas;
}

} // namespace

bool WriteSplashPictures(const std::string& data, const std::string& fsdata)
{
    // Power-of-two textures; the screen's 4 : 3 comes back when they are drawn at 800 x 600.
    return WriteJPEG(fsdata + "/splash1.jpg", Resample(MakersPicture(), 1024, 512, 3), 90) &&
           WriteJPEG(fsdata + "/splash2.jpg", Resample(TitleBackdrop(), 1024, 512, 3), 90) &&
           WritePNG(data + "/texture/splash/splash_title.png", Resample(TitleLettering(), 1024, 256, 4));
}

} // namespace assets
