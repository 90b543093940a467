#pragma once
// Collision bounds: the sphere and box kinds a body is made of.
#include <vector>

#include "core/mat4.h"
#include "core/string.h"
#include "core/vec.h"

class cBody;

class cBound
{
public:
    enum eType
    {
        e_btSphere = 0,
        e_btBox = 1,
        e_btSegment = 2, // named in dumps only; there is no segment class
    };

    // With an owner the bound appends itself to the owner's list, which then deletes it: such a bound
    // must be made with new.
    cBound(cBody* owner, const orv::string& name);
    virtual ~cBound() = default;

    virtual int GetType() const = 0;
    virtual vec3 GetSize() const { return vec3(0.0f, 0.0f, 0.0f); }
    // Did this bound, placed at `self` at the end of a step of `displacement`, touch `other` during the
    // step? `interval` (two floats, may be null) receives the distances back along the step at which
    // contact begins and ends, or (0, 0).
    virtual bool Intersect(float* interval, const mat4& self, const vec3& displacement, const cBound& other,
                           const mat4& otherPlacement) const = 0;
    // A copy of this bound, whole frame list included, appended to `owner`.
    virtual cBound* Clone(cBody* owner) const = 0;

    // Frame 0 stands in for an index out of range.
    const mat4& GetFrame(unsigned index) const;
    unsigned GetFrameCount() const { return static_cast<unsigned>(m_Frames.size()); }

    orv::string m_strName;
    // One placement relative to the owner's world matrix per animation frame; never empty.
    std::vector<mat4> m_Frames;

protected:
    cBound(const cBound&) = default;
    cBound& operator=(const cBound&) = default;
};

class cSphere final : public cBound
{
public:
    cSphere(cBody* owner, const orv::string& name, float radius = 0.0f)
        : cBound(owner, name), m_Radius(radius)
    {
    }

    int GetType() const override { return e_btSphere; }
    vec3 GetSize() const override { return vec3(2.0f * m_Radius, 2.0f * m_Radius, 2.0f * m_Radius); }
    bool Intersect(float* interval, const mat4& self, const vec3& displacement, const cBound& other,
                   const mat4& otherPlacement) const override;
    cBound* Clone(cBody* owner) const override;

    float m_Radius = 0.0f;
};

class cBox final : public cBound
{
public:
    cBox(cBody* owner, const orv::string& name, const vec3& sizes = vec3())
        : cBound(owner, name), m_Sizes(sizes)
    {
    }

    int GetType() const override { return e_btBox; }
    vec3 GetSize() const override { return m_Sizes; }
    bool Intersect(float* interval, const mat4& self, const vec3& displacement, const cBound& other,
                   const mat4& otherPlacement) const override;
    cBound* Clone(cBody* owner) const override;

    // Full extents along the local x, y and z axes, centred on the frame's origin.
    vec3 m_Sizes;
};

// "sphere", "box", "segment", or "" for any other kind.
const char* GetBoundTypeName(int type);
// The radius of a sphere, the three sizes of a box, "" for other kinds; as the body dump shows them.
orv::string GetBoundSizeText(const cBound& bound);
