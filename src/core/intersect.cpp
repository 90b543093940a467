/*
 * Solves ray and segment crossings for t in origin + t * direction, which a caller can compare
 * with the length of its own move. The box test narrows one entry..exit interval through ClipSlab,
 * face by face; the others solve their equation directly. Guards written as !(x >= limit) also
 * reject NaN.
 */
#include "core/intersect.h"
#include <cstdio>

bool IntersectRayPlane(const vec3& origin, const vec3& direction, const float plane[4], vec3& point)
{
    const vec3 n(plane[0], plane[1], plane[2]);
    const float denom = Dot(direction, n);
    if (!(std::fabs(denom) >= g_fEpsilon)) return false;
    // From Dot(n, origin + t * direction) + d = 0. Plane (0, 1, 0, -2) and a ray from y = 5 with
    // direction y = -1 give t = (2 - 5) / -1 = 3.
    const float t = (-plane[3] - Dot(origin, n)) / denom;
    point = origin + direction * t;
    return true;
}

bool IntersectRaySphere(const vec3& origin, const vec3& direction, const mat4& sphere, float radius,
                        float& tEntry, float& tExit)
{
    tEntry = tExit = 0.0f;
    const float a = Dot(direction, direction);
    // A zero step would divide by zero below; swept tests reach this with tiny moves.
    if (!(a >= g_fEpsilon * g_fEpsilon)) return false;
    const vec3 m = origin - sphere.GetTranslation();
    const float b = Dot(direction, m);
    const float c = Dot(m, m) - radius * radius;
    const float disc = b * b - a * c;
    if (!(disc >= 0.0f)) return false;
    const float q = std::sqrt(disc);
    tEntry = (-b - q) / a;
    tExit = (q - b) / a;
    return true;
}

bool ClipSlab(float& entry, float& exit, float c, float d)
{
    // A positive c raises the entry, a negative one lowers the exit. For half extent 1, origin -3
    // and direction 2, the two calls of an axis ask 2t >= 2 and -2t >= -4, leaving 1 .. 2.
    if (c > 0.0f)
    {
        if (d > c * exit) return false;
        if (d > c * entry) entry = d / c;
    }
    else if (c < 0.0f)
    {
        if (d > c * entry) return false;
        if (d > c * exit) exit = d / c;
    }
    else if (d > 0.0f)
        return false;
    return true;
}

bool IntersectRayBox(const mat4& box, const vec3& size, const vec3& origin, const vec3& direction,
                     float& tEntry, float& tExit)
{
    tEntry = tExit = 0.0f;
    mat4 inv = box;
    // Without the translation one inverse serves both offset and direction. The direction is not
    // normalised afterwards, so t in box space is also t in the world.
    inv.m[12] = inv.m[13] = inv.m[14] = 0.0f;
    inv.m[15] = 1.0f;
    inv.Invert();
    const vec3 o = TransformCoord(origin - box.GetTranslation(), inv);
    const vec3 d = TransformCoord(direction, inv);
    const vec3 h = size * 0.5f;

    float entry = -g_fMaxFloat, exit = g_fMaxFloat;
    if (ClipSlab(entry, exit, d.x, -o.x - h.x) && ClipSlab(entry, exit, -d.x, o.x - h.x) &&
        ClipSlab(entry, exit, d.y, -o.y - h.y) && ClipSlab(entry, exit, -d.y, o.y - h.y) &&
        ClipSlab(entry, exit, d.z, -o.z - h.z) && ClipSlab(entry, exit, -d.z, o.z - h.z))
    {
        tEntry = entry;
        tExit = exit;
        return true;
    }
    return false;
}

bool IsPointBelowSegment(const vec2& a, const vec2& b, const vec2& p)
{
    const bool aLeft = a.x < b.x;
    const vec2& l = aLeft ? a : b;
    const vec2& r = aLeft ? b : a;
    // The half-open range keeps a point at the joint of two segments lying side by side in x from
    // counting for both. A vertical segment always fails here.
    if (p.x <= l.x || p.x > r.x) return false;
    const float cross = (r.x - l.x) * (p.y - l.y) - (p.x - l.x) * (r.y - l.y);
    return cross < 0.0f;
}

bool IntersectSegment2D(const vec2& origin, const vec2& direction, const vec2& a, const vec2& b, float& t)
{
    if (a == b) return false;
    const vec2 s = b - a;
    float u;
    // u is the crossing's place along a..b, 0 to 1. A nearly vertical segment takes it from y, as
    // s.x is too small to divide by.
    if (std::fabs(s.x) < g_fEpsilon)
    {
        if (std::fabs(s.y) < g_fEpsilon || std::fabs(direction.x) < g_fEpsilon) return false;
        t = (a.x - origin.x) / direction.x;
        u = (origin.y - a.y + t * direction.y) / s.y;
    }
    else
    {
        const float den = direction.y * s.x - direction.x * s.y;
        if (std::fabs(den) < g_fEpsilon) return false;
        t = (s.y * (origin.x - a.x) - s.x * (origin.y - a.y)) / den;
        u = (origin.x - a.x + t * direction.x) / s.x;
    }
    return u >= 0.0f && u <= 1.0f;
}

vec3 ParseVec3(const char* text)
{
    vec3 v;
    // sscanf stops at the first mismatch: "1,2" sets only x and y.
    if (text) std::sscanf(text, "%f,%f,%f", &v.x, &v.y, &v.z);
    return v;
}
