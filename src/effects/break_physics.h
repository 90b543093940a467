#pragma once
// The kinds of break physics: parts thrown towards a centre and slowed (radial), thrown up and
// falling (fountain), or drifting and pulled back to the centre at the end (collapse). Every kind
// shrinks the parts; the constants are tuned to a step of 1/30 s. The draws come from the game's
// generator, so a break is the same for the same seed.
#include "core/inline_vector.h"
#include "effects/break.h"

class cBreakPhysics : public orv::cBreak::cPhysics
{
public:
    struct cFragment
    {
        vec3 vVelocity;  // units per second
        vec3 vSpinAxis;  // not normalised: the rotation takes it as it is
        float fSpin = 0; // radians per step
    };

    // Only makes room for the part's state.
    void InitPart(unsigned index, mat4& part) override;
    // The shrink: the part's axes scale by dt x 29, its position stays.
    void UpdatePart(float dt, unsigned index, mat4& part) override;

    size_t GetFragmentCount() const { return m_Fragments.size(); }
    const cFragment& GetFragment(size_t i) const { return m_Fragments[i]; }

protected:
    // The part's state, made when a part was added after Start.
    cFragment& Fragment(unsigned index);
    // m = R x m: the part turns about its spin axis in its own frame.
    static void Spin(const cFragment& f, mat4& part);

    orv::cInlineVector<cFragment, orv::cBreak::c_nInlineParts> m_Fragments;
};

class cRadialPhysics : public cBreakPhysics
{
public:
    void InitPart(unsigned index, mat4& part) override;
    void UpdatePart(float dt, unsigned index, mat4& part) override;
};

class cFountainPhysics : public cBreakPhysics
{
public:
    void InitPart(unsigned index, mat4& part) override;
    void UpdatePart(float dt, unsigned index, mat4& part) override;
};

class cCollapsPhysics : public cBreakPhysics
{
public:
    void InitPart(unsigned index, mat4& part) override;
    void UpdatePart(float dt, unsigned index, mat4& part) override;
};
