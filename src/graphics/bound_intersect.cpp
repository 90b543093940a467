#include "graphics/bound_intersect.h"

#include <cmath>

#include "core/intersect.h"
#include "graphics/bound.h"

namespace
{

// Compares x with y first, then the smaller with z.
float SmallestOf(const vec3& v)
{
    const float m = v.x < v.y ? v.x : v.y;
    return m < v.z ? m : v.z;
}

// The orientation (and scale) of a placement without its translation.
mat4 LinearPart(const mat4& placement)
{
    mat4 r = placement;
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    r.m[15] = 1.0f;
    return r;
}

// A point relative to the box's centre, in the box's own axes.
vec3 ToBoxFrame(const mat4& box, const vec3& point)
{
    mat4 inverse = LinearPart(box);
    inverse.Invert();
    return TransformCoord(point - box.GetTranslation(), inverse);
}

float Radius(const cBound& sphere)
{
    return static_cast<const cSphere&>(sphere).m_Radius;
}
const vec3& Sizes(const cBound& box)
{
    return static_cast<const cBox&>(box).m_Sizes;
}

bool OverlapsAtRest(const cBound& a, const mat4& ma, const cBound& b, const mat4& mb)
{
    const int ta = a.GetType(), tb = b.GetType();
    if (ta == cBound::e_btSphere && tb == cBound::e_btSphere)
        return SpheresOverlap(ma, mb, Radius(a), Radius(b));
    if (ta == cBound::e_btSphere && tb == cBound::e_btBox)
    {
        // Bounding sphere of the box first: cheap, and rejects most pairs.
        const vec3& s = Sizes(b);
        const float halfDiagonal = 0.5f * std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        return SpheresOverlap(ma, mb, Radius(a), halfDiagonal) && SphereOverlapsBox(mb, s, ma, Radius(a));
    }
    if (ta == cBound::e_btBox && tb == cBound::e_btSphere)
        return SpheresOverlap(ma, mb, SmallestOf(Sizes(a)) * 0.5f, Radius(b)) &&
               SphereOverlapsBox(ma, Sizes(a), mb, Radius(b));
    if (ta == cBound::e_btBox && tb == cBound::e_btBox) return BoxesOverlap(Sizes(a), Sizes(b), ma, mb);
    return false;
}

// The backward ray from the end position against the other bound grown by the tested one (a sphere or
// a box).
bool SweepRay(const cBound& a, const vec3& origin, const vec3& back, const cBound& b, const mat4& mb,
              float& entry, float& exit)
{
    const int ta = a.GetType(), tb = b.GetType();
    // What the other bound grows by: a sphere's diameter, or a box's inscribed diameter.
    const float grow = ta == cBound::e_btSphere ? a.GetSize().x : SmallestOf(Sizes(a));
    if (tb == cBound::e_btSphere)
        return IntersectRaySphere(origin, back, mb, (b.GetSize().x + grow) * 0.5f, entry, exit);
    if (tb == cBound::e_btBox)
        return IntersectRayBox(mb, Sizes(b) + vec3(grow, grow, grow), origin, back, entry, exit);
    return false;
}

bool IntersectPair(float* interval, const cBound& a, const mat4& ma, const vec3& displacement,
                   const cBound& b, const mat4& mb)
{
    if (interval) interval[0] = interval[1] = 0.0f;
    vec3 dir = displacement;
    dir.Normalize();
    // A step too short to have a direction (exactly zero included) is no sweep at all: a zero ray
    // direction would give no usable interval.
    if (dir == vec3(0.0f, 0.0f, 0.0f)) return OverlapsAtRest(a, ma, b, mb);

    // dir is a unit vector, so ray parameters are distances back along the step.
    float entry = 0.0f, exit = 0.0f;
    SweepRay(a, ma.GetTranslation(), -dir, b, mb, entry, exit);
    if (entry == 0.0f && exit == 0.0f) return false;
    if (entry <= 0.0f && exit <= 0.0f) return false; // not reached: it lies beyond the end position
    // With entry < 0 the end position lies inside the grown bound; otherwise the bound must begin
    // within the step.
    const bool endInside = entry < 0.0f || exit < 0.0f;
    if (!endInside && displacement.Length() < entry) return false;
    if (interval)
    {
        interval[0] = entry;
        interval[1] = exit;
    }
    return true;
}

} // namespace

bool cSphere::Intersect(float* interval, const mat4& self, const vec3& displacement, const cBound& other,
                        const mat4& otherPlacement) const
{
    return IntersectPair(interval, *this, self, displacement, other, otherPlacement);
}

bool cBox::Intersect(float* interval, const mat4& self, const vec3& displacement, const cBound& other,
                     const mat4& otherPlacement) const
{
    return IntersectPair(interval, *this, self, displacement, other, otherPlacement);
}

bool SpheresOverlap(const mat4& placement1, const mat4& placement2, float radius1, float radius2)
{
    const vec3 d = placement1.GetTranslation() - placement2.GetTranslation();
    const float sum = radius1 + radius2;
    return d.x * d.x + d.y * d.y + d.z * d.z <= sum * sum;
}

bool SphereOverlapsBox(const mat4& box, const vec3& boxSizes, const mat4& sphere, float radius)
{
    const vec3 l = ToBoxFrame(box, sphere.GetTranslation());
    return std::fabs(l.x) <= boxSizes.x * 0.5f + radius && std::fabs(l.y) <= boxSizes.y * 0.5f + radius &&
           std::fabs(l.z) <= boxSizes.z * 0.5f + radius;
}

bool BoxesOverlap(const vec3& sizesA, const vec3& sizesB, const mat4& placementA, const mat4& placementB)
{
    return SphereOverlapsBox(placementB, sizesB, placementA, SmallestOf(sizesA) * 0.5f) ||
           SphereOverlapsBox(placementA, sizesA, placementB, SmallestOf(sizesB) * 0.5f);
}

vec3 SphereSphereNormal(const mat4& placementA, const mat4& placementB)
{
    vec3 n = placementA.GetTranslation() - placementB.GetTranslation();
    return n.Normalize();
}

bool BoxFaceNormal(const mat4& box, const vec3& boxSizes, const vec3& point, vec3* normal)
{
    const vec3 l = ToBoxFrame(box, point);
    // Depth of the point below each pair of faces; the shallowest is the nearest face. The axis is picked
    // by comparing the depths themselves: rebuilding the face offset as h - depth and comparing the point
    // with it can round past the point and lose every face.
    const vec3 h = boxSizes * 0.5f;
    const vec3 depth(h.x - std::fabs(l.x), h.y - std::fabs(l.y), h.z - std::fabs(l.z));
    const float e = SmallestOf(depth);
    // Sign: a point on the centre plane takes the positive face.
    vec3 n(0.0f, 0.0f, 0.0f);
    if (depth.x <= e)
        n.x = Sign(l.x);
    else if (depth.y <= e)
        n.y = Sign(l.y);
    else if (depth.z <= e)
        n.z = Sign(l.z);
    else
        return false; // only a NaN gets here
    if (normal)
    {
        *normal = TransformCoord(n, LinearPart(box));
        normal->Normalize();
    }
    return true;
}

bool BoxBoxNormal(const mat4& placementA, const vec3& sizesA, const mat4& placementB, const vec3& sizesB,
                  vec3* normal)
{
    if (SmallestOf(sizesB) > SmallestOf(sizesA))
        return BoxFaceNormal(placementB, sizesB, placementA.GetTranslation(), normal);
    if (!BoxFaceNormal(placementA, sizesA, placementB.GetTranslation(), normal)) return false;
    if (normal) *normal = -*normal;
    return true;
}

bool IntersectBounds(const cBound& a, const mat4& placementA, const vec3& displacementA, const cBound& b,
                     const mat4& placementB, vec3* normal)
{
    if (!a.Intersect(nullptr, placementA, displacementA, b, placementB)) return false;

    const int ta = a.GetType(), tb = b.GetType();
    vec3 n;
    bool found = false;
    if (ta == cBound::e_btSphere && tb == cBound::e_btSphere)
    {
        n = SphereSphereNormal(placementA, placementB);
        found = true;
    }
    else if (ta == cBound::e_btBox && tb == cBound::e_btSphere)
    {
        found = BoxFaceNormal(placementA, Sizes(a), placementB.GetTranslation(), &n);
        n = -n;
    }
    else if (ta == cBound::e_btSphere && tb == cBound::e_btBox)
        found = BoxFaceNormal(placementB, Sizes(b), placementA.GetTranslation(), &n);
    else if (ta == cBound::e_btBox && tb == cBound::e_btBox)
        found = BoxBoxNormal(placementA, Sizes(a), placementB, Sizes(b), &n);

    if (found && normal)
    {
        n.z = 0.0f;
        *normal = n.Normalize();
    }
    return found;
}
