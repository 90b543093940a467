#include "core/fader.h"
#include <gtest/gtest.h>
#include <limits>

namespace
{

TEST(Fader, LinearMoveAndArrival)
{
    fader<float> f(0.0f, 2.0f);
    f.Start(4.0f);
    EXPECT_FLOAT_EQ(f.m_fDuration, 2.0f);
    EXPECT_EQ(f.Get(), 0.0f); // changes on the next update
    EXPECT_TRUE(f.IsMoving());
    const int results[] = {1, 1, 1, 2, 0};
    const float values[] = {1, 2, 3, 4, 4};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(f.Update(0.5f), results[i]) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(f), values[i]) << i;
    }
    EXPECT_FALSE(f.IsMoving());
}

TEST(Fader, InstantStarts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float speed, from, to;
    } cases[] = {
        {2, 3, 3},                  // towards the current value
        {2, 0, 2e-7f},              // closer than speed * epsilon
        {0, 3, 3},                  // zero speed and distance would give 0 / 0
        {0, 3, 5},                  // zero speed never arrives: moves at once instead
        {-1, 3, 5},                 // negative speed
        {nan, 3, 5},   {inf, 3, 5}, //
    };
    for (const Case& c : cases)
    {
        fader<float> f(c.from, c.speed);
        f.Start(c.to);
        EXPECT_EQ(f.Get(), c.to) << c.speed;
        EXPECT_EQ(f.m_fDuration, 0.0f);
        EXPECT_EQ(f.m_fElapsed, 0.0f);
        EXPECT_EQ(f.Update(0.1f), 0) << "never reports an arrival";
        EXPECT_FALSE(f.IsMoving());
    }
}

TEST(Fader, LargeStepLandsOnTarget)
{
    fader<float> f(1.0f, 3.0f);
    f.Start(-2.0f);
    EXPECT_EQ(f.Update(100.0f), 2);
    EXPECT_EQ(f.Get(), -2.0f);
    EXPECT_EQ(f.m_fElapsed, f.m_fDuration);
    EXPECT_EQ(f.Update(0.1f), 0);
}

TEST(Fader, SetSpeedRestartsFromCurrent)
{
    fader<float> f(0.0f, 1.0f);
    f.Start(10.0f);
    f.Update(4.0f);
    ASSERT_FLOAT_EQ(f.Get(), 4.0f);
    f.SetSpeed(3.0f);
    EXPECT_FLOAT_EQ(f.m_fDuration, 2.0f); // 6 remaining units at 3 per second
    EXPECT_EQ(f.m_Start, 4.0f);
    EXPECT_EQ(f.Update(1.0f), 1);
    EXPECT_FLOAT_EQ(f.Get(), 7.0f);
    EXPECT_EQ(f.Update(1.0f), 2);
    EXPECT_EQ(f.Get(), 10.0f);
}

TEST(Fader, SetJumpsAndNegativeTimeGoesBack)
{
    fader<float> f(0.0f, 1.0f);
    f.Start(10.0f);
    f.Update(5.0f);
    EXPECT_EQ(f.Update(-2.0f), 1);
    EXPECT_FLOAT_EQ(f.Get(), 3.0f);
    f.Set(-1.0f);
    EXPECT_EQ(f.Get(), -1.0f);
    EXPECT_EQ(f.GetTarget(), -1.0f);
    EXPECT_EQ(f.Update(1.0f), 0);
    // A NaN frame time leaves the move as it was.
    f.Start(1.0f);
    EXPECT_EQ(f.Update(std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_EQ(f.Get(), -1.0f);
    EXPECT_EQ(f.Update(2.0f), 2);
}

TEST(Fader, SignIsAtRest)
{
    fader<float> f(0.0f, 5.0f);
    fader<float> s = Sign(f);
    EXPECT_EQ(s.Get(), 1.0f);
    EXPECT_EQ(s.m_fSpeed, 1.0f);
    EXPECT_EQ(s.Update(1.0f), 0);
    f.Set(-0.5f);
    EXPECT_EQ(Sign(f).Get(), -1.0f);
}

TEST(Fader, Vec3UsesEuclideanDistance)
{
    fader<vec3> f(vec3(0, 0, 0), 5.0f);
    f.Start(vec3(3, 4, 0));
    EXPECT_FLOAT_EQ(f.m_fDuration, 1.0f);
    EXPECT_EQ(f.Update(0.5f), 1);
    EXPECT_EQ(f.Get(), vec3(1.5f, 2, 0));
    EXPECT_EQ(f.Update(0.5f), 2);
    EXPECT_EQ(f.Get(), vec3(3, 4, 0));
    f.m_Current.z = 1; // owners may write the value: it then differs from the target
    EXPECT_TRUE(f.IsMoving());
}

TEST(Fader, IntTruncatesTowardsZero)
{
    // The statistics screen counts a score up with an int fader.
    fader<int> f(0, 1.0f);
    f.SetSpeed(1000.0f / 1.5f);
    f.Start(1000);
    EXPECT_FLOAT_EQ(f.m_fDuration, 1.5f);
    EXPECT_EQ(f.Update(0.5f), 1);
    EXPECT_EQ(f.Get(), 333); // 333.33 truncated
    EXPECT_EQ(f.Update(0.5f), 1);
    EXPECT_EQ(f.Get(), 666);
    EXPECT_EQ(f.Update(1.0f), 2);
    EXPECT_EQ(f.Get(), 1000);

    fader<int> down(10, 4.0f);
    down.Start(0);
    down.Update(0.3f);
    EXPECT_EQ(down.Get(), 8); // 8.8 truncated
    // The whole int range is a valid distance, and stepping back past the start stays within int.
    fader<int> wide(INT_MIN, 1e9f);
    wide.Start(INT_MAX);
    EXPECT_EQ(wide.Update(-1000.0f), 1);
    EXPECT_EQ(wide.Get(), INT_MIN);
    EXPECT_EQ(wide.Update(1e6f), 2);
    EXPECT_EQ(wide.Get(), INT_MAX);
}

TEST(Fader, Color4FadesPerComponent)
{
    fader<color4> f(color4(1, 1, 1, 1), 2.0f);
    f.Start(color4(0, 1, 1, 0)); // distance sqrt(2)
    EXPECT_FLOAT_EQ(f.m_fDuration, std::sqrt(2.0f) / 2.0f);
    EXPECT_EQ(f.Update(f.m_fDuration / 2), 1);
    EXPECT_FLOAT_EQ(f.Get().r, 0.5f);
    EXPECT_FLOAT_EQ(f.Get().g, 1.0f);
    EXPECT_FLOAT_EQ(f.Get().a, 0.5f);
    EXPECT_EQ(f.Update(1.0f), 2);
    EXPECT_EQ(f.Get(), color4(0, 1, 1, 0));
}

} // namespace
