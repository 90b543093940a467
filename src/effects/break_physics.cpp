/*
 * Moves the fragments of a break in three styles that share one pattern. InitPart draws a random
 * velocity and spin for a part and keeps them under the part's index; UpdatePart turns and moves
 * the part's matrix, then calls the base version to shrink it. The number and order of random
 * draws are part of the behaviour, since they decide what later users of the generator get.
 */
#include "effects/break_physics.h"

#include "core/random.h"

namespace
{

vec3 Normalized(vec3 v)
{
    return v.Normalize();
}

// The z axis crossed with d.
vec3 SpinAxisOf(const vec3& d)
{
    // For d = (1, 0, 0) this gives (0, 1, 0). The length drops from 1 towards 0 as a unit d tilts
    // towards z.
    return vec3(-d.y, d.x, 0.0f);
}

} // namespace

void cBreakPhysics::InitPart(unsigned index, mat4&)
{
    if (m_Fragments.size() <= index) m_Fragments.resize(static_cast<size_t>(index) + 1);
}

cBreakPhysics::cFragment& cBreakPhysics::Fragment(unsigned index)
{
    // Growing the list may move its elements, so a returned reference holds only until the next
    // growth.
    if (m_Fragments.size() <= index) m_Fragments.resize(static_cast<size_t>(index) + 1);
    return m_Fragments[index];
}

void cBreakPhysics::UpdatePart(float dt, unsigned, mat4& part)
{
    // At 1/30 s the factor is 0.967, leaving about 36% of the size after 30 steps. It is
    // proportional to dt, not a rate: two half steps would leave 23% instead of 97%.
    const float s = dt * 29.0f;
    for (int i = 0; i < 12; ++i)
        part.m[i] *= s;
}

void cBreakPhysics::Spin(const cFragment& f, mat4& part)
{
    mat4 r;
    r.SetRotationAxisXYZ(f.fSpin, f.vSpinAxis.x, f.vSpinAxis.y, f.vSpinAxis.z);
    part = r * part;
}

// --- Radial ---

void cRadialPhysics::InitPart(unsigned index, mat4& part)
{
    cBreakPhysics::InitPart(index, part);
    cFragment& f = m_Fragments[index];
    vec3 d = Normalized(m_vCentre - part.GetTranslation());
    // Separate statements fix the order of the draws; as constructor arguments their order would
    // be left to the compiler.
    const float r1 = RandomUnit(), r2 = RandomUnit(), r3 = RandomUnit();
    d = Normalized(d + vec3(r3 - 0.5f, r2 - 0.5f, r1 - 0.5f));
    const float speed = 40.0f + 40.0f * RandomUnit();
    f.vVelocity = d * speed;
    f.vSpinAxis = SpinAxisOf(d);
    f.fSpin = 0.05f + 0.05f * RandomUnit();
}

void cRadialPhysics::UpdatePart(float dt, unsigned index, mat4& part)
{
    cFragment& f = Fragment(index);
    Spin(f, part);
    part.Translate(f.vVelocity * dt);
    // Three quarters remain per step of 1/30 s; a step of no time leaves the speed alone.
    const float slow = dt * 40.0f;
    // With dt = 1/30 the divisor is 1.333. A part starting at 60 units per second moves 2 units,
    // then 1.5, and so on, coming to rest about 8 units away.
    if (slow != 0.0f) f.vVelocity = f.vVelocity / slow;
    cBreakPhysics::UpdatePart(dt, index, part);
}

// --- Fountain ---

void cFountainPhysics::InitPart(unsigned index, mat4& part)
{
    cBreakPhysics::InitPart(index, part);
    cFragment& f = m_Fragments[index];
    const float r1 = RandomUnit(), r2 = RandomUnit(), r3 = RandomUnit();
    f.vVelocity = vec3(16.0f * r3 - 8.0f, 16.0f * r2 - 8.0f, 20.0f * r1 + 30.0f);
    f.vSpinAxis = SpinAxisOf(Normalized(f.vVelocity));
    f.fSpin = 0.1f + 0.2f * RandomUnit();
}

void cFountainPhysics::UpdatePart(float dt, unsigned index, mat4& part)
{
    cFragment& f = Fragment(index);
    Spin(f, part);
    part.Translate(f.vVelocity * dt);
    // A part starting upwards at 40 peaks after about 0.57 s, some 11 units up.
    f.vVelocity.z -= 70.0f * dt;
    cBreakPhysics::UpdatePart(dt, index, part);
}

// --- Collapse ---

void cCollapsPhysics::InitPart(unsigned index, mat4& part)
{
    cBreakPhysics::InitPart(index, part);
    cFragment& f = m_Fragments[index];
    vec3 d = Normalized(m_vCentre - part.GetTranslation());
    const float r1 = RandomUnit(), r2 = RandomUnit(), r3 = RandomUnit();
    d = Normalized(d + vec3(0.6f * r3 - 0.3f, 0.6f * r2 - 0.3f, 0.6f * r1 - 0.3f));
    f.vVelocity = d * (10.0f + 10.0f * RandomUnit());
    f.vSpinAxis = SpinAxisOf(d);
    f.fSpin = 0.1f + 0.2f * RandomUnit();
}

void cCollapsPhysics::UpdatePart(float dt, unsigned index, mat4& part)
{
    // Each step of the pull adds 2.5 units per second, about 30 over the last twelve steps, enough
    // to overcome the starting speed of 10 to 20.
    cFragment& f = Fragment(index);
    // The pull back to the centre over the last 0.4 s.
    if (m_fTimeLeft < 0.4f) f.vVelocity += Normalized(m_vCentre - part.GetTranslation()) * 75.0f * dt;
    part.Translate(f.vVelocity * dt);
    Spin(f, part);
    cBreakPhysics::UpdatePart(dt, index, part);
}
