/*
 * Supplies two- and three-component float vectors with componentwise arithmetic, plus length,
 * normalising, dot and cross products and mirroring for three components. Binary operators return
 * new values and can run at compile time, while the compound ones change the vector in place and
 * return it for chaining. Nothing here allocates or keeps shared mutable state.
 */
#pragma once
// Plain float vectors: the value types of all geometry.
#include "core/scalar.h"
#include <cmath>

struct vec2
{
    float x = 0.0f, y = 0.0f;

    constexpr vec2() = default;
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}

    // Exact comparison without tolerance: results that differ by rounding are unequal, and a
    // vector holding a NaN is not even equal to itself.
    constexpr bool operator==(const vec2& v) const { return x == v.x && y == v.y; }
    constexpr bool operator!=(const vec2& v) const { return !(*this == v); }
    constexpr vec2 operator+(const vec2& v) const { return vec2(x + v.x, y + v.y); }
    constexpr vec2 operator-(const vec2& v) const { return vec2(x - v.x, y - v.y); }
    constexpr vec2 operator-() const { return vec2(-x, -y); }
    constexpr vec2 operator*(float f) const { return vec2(x * f, y * f); }
    // The divisor is not tested, so callers must pass a nonzero one.
    constexpr vec2 operator/(float f) const { return vec2(x / f, y / f); }
    vec2& operator+=(const vec2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    vec2& operator-=(const vec2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    vec2& operator*=(float f)
    {
        x *= f;
        y *= f;
        return *this;
    }
};

// A free function, so that the number may also stand on the left.
constexpr vec2 operator*(float f, const vec2& v)
{
    return v * f;
}

struct vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr vec3() = default;
    constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr bool operator==(const vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    constexpr bool operator!=(const vec3& v) const { return !(*this == v); }
    constexpr vec3 operator+(const vec3& v) const { return vec3(x + v.x, y + v.y, z + v.z); }
    constexpr vec3 operator-(const vec3& v) const { return vec3(x - v.x, y - v.y, z - v.z); }
    constexpr vec3 operator-() const { return vec3(-x, -y, -z); }
    constexpr vec3 operator*(float f) const { return vec3(x * f, y * f, z * f); }
    constexpr vec3 operator/(float f) const { return vec3(x / f, y / f, z / f); }
    vec3& operator+=(const vec3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    vec3& operator-=(const vec3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    // The factor is taken by value, so v *= v.x scales all three components by the original x.
    vec3& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    vec3& operator/=(float f)
    {
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Ignores z: (3, 4, 12) gives 5 here but 13 from Length.
    float LengthXY() const { return std::sqrt(x * x + y * y); }

    // In place; a vector too short to have a direction becomes zero rather than blowing up.
    vec3& Normalize()
    {
        const float len = Length();
        // A NaN length fails this test too and ends up as the zero vector.
        if (len > g_fEpsilon)
        {
            x /= len;
            y /= len;
            z /= len;
        }
        else
            x = y = z = 0.0f;
        return *this;
    }
};

constexpr vec3 operator*(float f, const vec3& v)
{
    return v * f;
}

// Shared constant vectors, defined once for the whole program.
inline constexpr vec3 g_vZero(0.0f, 0.0f, 0.0f);
inline constexpr vec3 g_vOne(1.0f, 1.0f, 1.0f);

// Zero for perpendicular vectors; for unit vectors it is the cosine of the angle between them.
constexpr float Dot(const vec3& a, const vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The order matters: x cross y gives +z, y cross x gives -z. Parallel vectors give zero.
constexpr vec3 Cross(const vec3& a, const vec3& b)
{
    return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Mirror of v about the unit normal n.
constexpr vec3 Reflect(const vec3& v, const vec3& n)
{
    // The part along n is kept and the rest reversed: v (1, 0, 1) with n (0, 0, 1) gives (0, 0, 2)
    // - v = (-1, 0, 1). A normal of another length would scale the first term by its square.
    return 2.0f * Dot(v, n) * n - v;
}
