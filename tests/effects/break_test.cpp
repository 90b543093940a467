// Mesh breaking: the part list, the run of a break, and each physics kind from a seeded generator.
#include "effects/break.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/random.h"
#include "effects/break_physics.h"

namespace
{

using orv::cBreak;

constexpr float c_Step = 0.033333335f;

mat4 At(float x, float y, float z)
{
    return mat4().SetTranslationXYZ(x, y, z);
}

// The game generator's draws from a seed, as the physics take them.
struct cDraws
{
    // The seed must equal the value put in g_RandomSeed, or the two sequences part at the first
    // draw.
    explicit cDraws(uint32_t seed) : state(seed) {}
    float Next()
    {
        // Unsigned arithmetic wraps at 32 bits, and the tests compare the whole state, not only
        // the bits drawn.
        state = state * 69069u + 1u;
        // The low 15 bits give a value from 0 up to but not including 1: seed 1234 steps to
        // 85231147, whose low bits are 1579, so the first draw is about 0.048.
        return static_cast<float>(state & 0x7FFFu) / 32768.0f;
    }
    uint32_t state;
};

// Counts the calls, to see what the break hands its physics.
class cCountingPhysics : public cBreak::cPhysics
{
public:
    void InitPart(unsigned index, mat4&) override { inits.push_back(index); }
    void UpdatePart(float, unsigned index, mat4&) override { updates.push_back(index); }
    std::vector<unsigned> inits, updates;
};

TEST(BreakTest, RunsForItsTimeThenDropsItsParts)
{
    cBreak idle;
    idle.SetPart(0, At(1, 2, 3));
    EXPECT_EQ(idle.Update(c_Step), 0); // no physics
    idle.Start(1.0f);
    // Without physics even Start leaves the break inactive.
    EXPECT_FALSE(idle.IsActive(-1));

    cBreak b;
    b.SetPart(5, At(1, 2, 3)); // entries 0..4 stay empty
    EXPECT_EQ(b.GetPartCount(), 6u);
    EXPECT_EQ(b.GetPart(4), nullptr);
    auto physics = std::make_unique<cCountingPhysics>();
    // The break takes ownership below, so this plain pointer is good only while the break keeps
    // that physics.
    cCountingPhysics* seen = physics.get();
    b.SetPhysics(std::move(physics));
    EXPECT_EQ(b.Update(c_Step), 0); // not started
    EXPECT_TRUE(seen->updates.empty());

    b.Start(1.0f);
    EXPECT_EQ(seen->inits, std::vector<unsigned>{5});
    // Index -1 asks about the break as a whole, other indices about one part.
    EXPECT_TRUE(b.IsActive(-1));
    EXPECT_TRUE(b.IsActive(5));
    EXPECT_FALSE(b.IsActive(3)); // no part there
    EXPECT_FALSE(b.IsActive(6));
    EXPECT_FALSE(b.IsActive(-2));
    // Thirty steps of 1/30 s use up the second: 29 return 1, and the last returns 2 after still
    // updating the part.
    for (int i = 0; i < 29; ++i)
        ASSERT_EQ(b.Update(c_Step), 1) << i;
    EXPECT_EQ(b.Update(c_Step), 2);
    EXPECT_EQ(seen->updates.size(), 30u);
    EXPECT_EQ(b.GetPart(5), nullptr);
    // The parts are dropped but their entries stay, so indices keep their meaning.
    EXPECT_EQ(b.GetPartCount(), 6u);
    EXPECT_FALSE(b.IsActive(-1));
    EXPECT_EQ(b.GetPhysics()->m_fTimeLeft, 0.0f);
    EXPECT_EQ(b.Update(c_Step), 0);

    // A new set of parts can break again.
    b.SetPart(1, At(0, 0, 0));
    b.Start(0.5f);
    // The list carries on from the first run; entry 5 is empty by now and is not initialised
    // again.
    EXPECT_EQ(seen->inits, (std::vector<unsigned>{5, 1}));
    EXPECT_EQ(b.Update(c_Step), 1);
}

TEST(BreakPhysicsTest, EveryKindShrinksThePartAndKeepsItsPositionRow)
{
    cBreakPhysics base;
    mat4 part = At(4, 5, 6);
    base.InitPart(2, part);
    // Initialising index 2 grows the fragments to cover 0 to 2.
    EXPECT_EQ(base.GetFragmentCount(), 3u);
    base.UpdatePart(c_Step, 2, part);
    // Each step scales the part by 29/30, about 0.967; thirty of them leave 0.967^30, about 0.362.
    EXPECT_FLOAT_EQ(part(0, 0), c_Step * 29.0f);
    EXPECT_FLOAT_EQ(part(2, 2), c_Step * 29.0f);
    EXPECT_EQ(part.GetTranslation(), vec3(4, 5, 6));
    EXPECT_EQ(part(3, 3), 1.0f);
    // About 0.36 of the size after a second of steps.
    for (int i = 1; i < 30; ++i)
        base.UpdatePart(c_Step, 2, part);
    EXPECT_NEAR(part(1, 1), 0.362f, 0.002f);
}

TEST(BreakPhysicsTest, RadialPartsFlyTowardsTheCentreAndSlow)
{
    g_RandomSeed = 1234;
    cRadialPhysics radial;
    radial.m_vCentre = vec3(0, 0, 0);
    mat4 part = At(10, 0, 0);
    radial.InitPart(0, part);

    cDraws r(1234);
    const float r1 = r.Next(), r2 = r.Next(), r3 = r.Next();
    // The draws fill the vector from z back to x. Each shifts its axis by at most 0.5, so x stays
    // at or below -0.5 before normalising and the part still heads for the centre.
    vec3 d = (vec3(-1, 0, 0) + vec3(r3 - 0.5f, r2 - 0.5f, r1 - 0.5f)).Normalize();
    const float speed = 40.0f + 40.0f * r.Next();
    const float spin = 0.05f + 0.05f * r.Next();
    const cBreakPhysics::cFragment& f = radial.GetFragment(0);
    EXPECT_EQ(f.vVelocity, d * speed);
    EXPECT_EQ(f.vSpinAxis, vec3(-d.y, d.x, 0.0f));
    EXPECT_EQ(f.fSpin, spin);
    EXPECT_EQ(g_RandomSeed, r.state); // five draws
    EXPECT_LT(f.vVelocity.x, 0.0f);   // towards the centre, not away

    radial.UpdatePart(c_Step, 0, part);
    // The part moves at its starting speed first; only then is the velocity cut to three quarters,
    // which f, a reference, shows.
    EXPECT_NEAR(part.GetTranslation().x, 10.0f + d.x * speed * c_Step, 1e-4f);
    EXPECT_NEAR(f.vVelocity.Length(), speed * 0.75f, 1e-3f);
}

TEST(BreakPhysicsTest, FountainPartsRiseAndFall)
{
    g_RandomSeed = 99;
    cFountainPhysics fountain;
    mat4 part = At(0, 0, 0);
    fountain.InitPart(0, part);
    cDraws r(99);
    const float r1 = r.Next(), r2 = r.Next(), r3 = r.Next();
    // The third draw goes to x and the first to z, giving -8 to 8 sideways and 30 to 50 upwards.
    const vec3 v(16.0f * r3 - 8.0f, 16.0f * r2 - 8.0f, 20.0f * r1 + 30.0f);
    const cBreakPhysics::cFragment& f = fountain.GetFragment(0);
    EXPECT_EQ(f.vVelocity, v);
    EXPECT_GE(f.vVelocity.z, 30.0f);
    EXPECT_LT(f.vVelocity.z, 50.0f);
    // The spin axis is z x the normalised velocity: shorter than 1, and used as it is.
    const vec3 n = vec3(v).Normalize();
    EXPECT_EQ(f.vSpinAxis, vec3(-n.y, n.x, 0.0f));
    EXPECT_LT(f.vSpinAxis.Length(), 1.0f);
    mat4 unnormalised;
    unnormalised.SetRotationAxisXYZ(f.fSpin, f.vSpinAxis.x, f.vSpinAxis.y, f.vSpinAxis.z);
    fountain.UpdatePart(c_Step, 0, part);
    const float s = c_Step * 29.0f;
    EXPECT_NEAR(part(0, 0), unnormalised(0, 0) * s, 1e-5f);
    EXPECT_NEAR(part(0, 1), unnormalised(0, 1) * s, 1e-5f);
    // The move uses the velocity from before the step; gravity then takes 70/30, about 2.33, off
    // z.
    EXPECT_NEAR(part.GetTranslation().z, v.z * c_Step, 1e-5f);
    EXPECT_NEAR(f.vVelocity.z, v.z - 70.0f * c_Step, 1e-4f);
}

TEST(BreakPhysicsTest, CollapsingPartsArePulledBackAtTheEnd)
{
    g_RandomSeed = 7;
    cBreak b;
    b.SetPart(0, At(0, 10, 0));
    auto physics = std::make_unique<cCollapsPhysics>();
    const cCollapsPhysics* collapse = physics.get();
    physics->m_vCentre = vec3(0, 0, 0);
    b.SetPhysics(std::move(physics));
    b.Start(1.0f);
    const vec3 start = collapse->GetFragment(0).vVelocity;
    EXPECT_GE(start.Length(), 10.0f - 1e-4f);
    EXPECT_LT(start.Length(), 20.0f + 1e-4f);
    EXPECT_LT(start.y, 0.0f);
    // Unchanged until the last 0.4 s, then pulled towards the centre by 75 per second.
    int steps = 0;
    // The step that takes the time below 0.4 still leaves the velocity alone, as it began with at
    // least 0.4 left.
    while (collapse->m_fTimeLeft >= 0.4f)
    {
        ASSERT_EQ(b.Update(c_Step), 1);
        ++steps;
    }
    EXPECT_EQ(collapse->GetFragment(0).vVelocity, start);
    // Read before the update, because the pull is aimed from where the part stood; one step adds
    // 75/30 = 2.5 towards the centre.
    const vec3 at = b.GetPart(0)->GetTranslation();
    b.Update(c_Step);
    const vec3 pull = (vec3(0, 0, 0) - at).Normalize() * 75.0f * c_Step;
    const vec3 now = collapse->GetFragment(0).vVelocity;
    EXPECT_NEAR(now.x, start.x + pull.x, 1e-4f);
    EXPECT_NEAR(now.y, start.y + pull.y, 1e-4f);
    EXPECT_GT(steps, 15);
}

TEST(BreakPhysicsTest, APartAddedWhileRunningIsMovedWithoutState)
{
    cBreak b;
    b.SetPart(0, At(0, 0, 0));
    b.SetPhysics(std::make_unique<cRadialPhysics>());
    b.Start(1.0f);
    b.SetPart(3, At(5, 5, 5)); // never initialised
    EXPECT_EQ(b.Update(c_Step), 1);
    // With no velocity of its own the part stays in place, yet it shrinks like the others.
    EXPECT_EQ(b.GetPart(3)->GetTranslation(), vec3(5, 5, 5));
    EXPECT_NEAR((*b.GetPart(3))(0, 0), c_Step * 29.0f, 1e-6f);
}

} // namespace
