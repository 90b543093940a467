#pragma once
// Ray, plane, sphere and oriented-box tests for collision and picking, and the 2D segment tests against
// the level's wall outline. Directions need not be unit length: parameters are in multiples of them.
#include "core/mat4.h"
#include "core/string.h"

// plane = (nx, ny, nz, d) holding the points p with Dot(n, p) + d = 0. A hit behind the origin still
// counts; the output is untouched when the ray runs parallel to the plane.
bool IntersectRayPlane(const vec3& origin, const vec3& direction, const float plane[4], vec3& point);

// The sphere is centred at the translation row of its matrix. Gives the entry and exit parameters (both
// may be negative); on a miss, or for a direction too short to define a ray, false with both 0.
bool IntersectRaySphere(const vec3& origin, const vec3& direction, const mat4& sphere, float radius,
                        float& tEntry, float& tExit);

// One slab step for the constraint c * t >= d on [entry, exit]; false when the interval becomes empty.
bool ClipSlab(float& entry, float& exit, float c, float d);

// Oriented box given by its world matrix and its full extents along its local axes. Clips the whole
// line: whether the hit lies within a segment is the caller's test. Outputs are 0 on a miss.
bool IntersectRayBox(const mat4& box, const vec3& size, const vec3& origin, const vec3& direction,
                     float& tEntry, float& tExit);

// 2D (x, y only). True when p lies strictly below the line through the segment's ends and within its
// x range, the left end excluded and the right end included.
bool IsPointBelowSegment(const vec2& a, const vec2& b, const vec2& p);
inline bool IsPointBelowSegment(const vec3& a, const vec3& b, const vec3& p)
{
    return IsPointBelowSegment(vec2(a.x, a.y), vec2(b.x, b.y), vec2(p.x, p.y));
}

// 2D (x, y only) crossing of origin + t * direction with the segment a..b. t is written whenever the
// lines are not parallel, also when the crossing misses the segment; t may be negative.
bool IntersectSegment2D(const vec2& origin, const vec2& direction, const vec2& a, const vec2& b, float& t);
inline bool IntersectSegment2D(const vec3& origin, const vec3& direction, const vec3& a, const vec3& b,
                               float& t)
{
    return IntersectSegment2D(vec2(origin.x, origin.y), vec2(direction.x, direction.y), vec2(a.x, a.y),
                              vec2(b.x, b.y), t);
}

// Three comma-separated numbers; components missing from the text stay 0.
vec3 ParseVec3(const char* text);
inline vec3 ParseVec3(const orv::string& text)
{
    return ParseVec3(text.c_str());
}
