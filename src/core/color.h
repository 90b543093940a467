#pragma once
// Float colours and the packed 32-bit ARGB word the renderer takes for vertices and clears.
#include <cmath>
#include <cstdint>

struct color4
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr color4() = default;
    constexpr color4(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr bool operator==(const color4& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const color4& c) const { return !(*this == c); }
    constexpr color4 operator+(const color4& c) const { return color4(r + c.r, g + c.g, b + c.b, a + c.a); }
    constexpr color4 operator-(const color4& c) const { return color4(r - c.r, g - c.g, b - c.b, a - c.a); }
    constexpr color4 operator*(float f) const { return color4(r * f, g * f, b * f, a * f); }
};

constexpr color4 operator*(float f, const color4& c)
{
    return c * f;
}

// Euclidean distance over all four channels.
inline float Distance(const color4& p, const color4& q)
{
    const color4 d = p - q;
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
}

// One channel's byte: value * 255 truncated, low 8 bits kept, so out-of-range values wrap (1.2 -> 50).
// Values that are not finite or beyond any integer are reduced first so the conversion stays defined.
inline uint32_t PackChannel(float v)
{
    const float x = v * 255.0f;
    if (!std::isfinite(x)) return 0;
    const int byte = static_cast<int>(std::fmod(std::trunc(x), 256.0f));
    return static_cast<uint32_t>(byte) & 0xFFu;
}

inline uint32_t PackColor(float r, float g, float b, float a)
{
    return (PackChannel(a) << 24) | (PackChannel(r) << 16) | (PackChannel(g) << 8) | PackChannel(b);
}
inline uint32_t PackColor(const color4& c)
{
    return PackColor(c.r, c.g, c.b, c.a);
}

inline color4 UnpackColor(uint32_t argb)
{
    return color4(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                  ((argb >> 24) & 0xFF) / 255.0f);
}
