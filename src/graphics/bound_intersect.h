#pragma once
// Overlap and swept-contact tests between bounds, and the contact normal the collision response uses.
// Placements are world matrices (bound frame times object world); a box on the tested side counts as
// its inscribed sphere, and a sphere meets a box enlarged by its radius on every axis, not a rounded one.
#include "core/mat4.h"
#include "core/vec.h"

class cBound;

// Runs a's Intersect and, on contact, finds the normal pointing from b towards a, flattened to the x-y
// plane and normalised (a contact along z alone gives (0, 0, 0)). False when there is no contact or no
// normal can be found.
bool IntersectBounds(const cBound& a, const mat4& placementA, const vec3& displacementA, const cBound& b,
                     const mat4& placementB, vec3* normal);

// Centres no further apart than r1 + r2 (touching counts).
bool SpheresOverlap(const mat4& placement1, const mat4& placement2, float radius1, float radius2);
// The sphere's centre lies within the box enlarged by the radius on each of its local axes.
bool SphereOverlapsBox(const mat4& box, const vec3& boxSizes, const mat4& sphere, float radius);
// Either box's inscribed sphere overlaps the other box.
bool BoxesOverlap(const vec3& sizesA, const vec3& sizesB, const mat4& placementA, const mat4& placementB);

// (a's centre - b's centre) normalised.
vec3 SphereSphereNormal(const mat4& placementA, const mat4& placementB);
// World-space outward normal of the box face nearest the point; ties go to x before y before z and to the
// positive side. False only when the numbers are not finite.
bool BoxFaceNormal(const mat4& box, const vec3& boxSizes, const vec3& point, vec3* normal);
// The face comes from the box whose smallest size is larger (a on a tie); the normal points from b to a.
bool BoxBoxNormal(const mat4& placementA, const vec3& sizesA, const mat4& placementB, const vec3& sizesB,
                  vec3* normal);
