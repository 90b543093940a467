// The ball's own motion besides its flight: the drunk ball's sway across its way and the spin it is
// drawn with.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_bat_fixture.h"
#include "objects/ball.h"

namespace
{

using orv_test::cBallBatTest;

class BallMotionTest : public cBallBatTest
{
};

TEST_F(BallMotionTest, ADrunkBallSwaysAcrossItsWayBy25TimesTheSineOfSevenTimesItsDrunkTime)
{
    cBall* sober = LiveBall(vec3(-10, -20, 0), vec3(0, 1, 0));
    cBall* drunk = LiveBall(vec3(10, -20, 0), vec3(0, 1, 0));
    drunk->SetDrunk(true);
    float t = 0.0f, x = 10.0f;
    for (int frame = 0; frame < 20; ++frame)
    {
        sober->Update(c_fStep);
        drunk->Update(c_fStep);
        t += c_fStep;
        // Flying up, the side is to the left: (-dy, dx) = (-1, 0).
        x -= 25.0f * std::sin(7.0f * t) * c_fStep;
        ASSERT_NEAR(drunk->GetPos().x, x, 1e-3f) << frame;
    }
    EXPECT_FLOAT_EQ(sober->GetPos().x, -10.0f);
    EXPECT_FLOAT_EQ(drunk->GetPos().y, sober->GetPos().y) << "the sway leaves the flight alone";

    // Sobered up and drunk again, the sway starts over.
    drunk->SetDrunk(false);
    drunk->SetDrunk(true);
    const float before = drunk->GetPos().x;
    drunk->Update(c_fStep);
    EXPECT_NEAR(drunk->GetPos().x, before - 25.0f * std::sin(7.0f * c_fStep) * c_fStep, 1e-4f);
}

TEST_F(BallMotionTest, TheBallSpinsBackwardsAboutItsSideByItsSpeedAndOnlyInFlight)
{
    const vec3 way(0.6f, 0.8f, 0.0f);
    cBall* ball = LiveBall(vec3(0, -20, 0), way);
    for (int tick = 0; tick < 40; ++tick)
        ball->Tick();
    ball->Update(c_fStep);
    // The axis is the way turned to its right, (dy, -dx, 0); the phase drops 0.0025 a tick.
    mat4 spin;
    spin.SetRotationAxis(vec3(0.8f, -0.6f, 0.0f), -0.0025f * 40 * ball->GetSpeed());
    const mat4 expected = spin * ball->GetWorld();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ball->GetRenderMatrix()[i], expected[i], 1e-4f) << i;

    // Held on the bat, it is drawn as it stands.
    ball->SetState(3);
    ball->Update(c_fStep);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ball->GetRenderMatrix()[i], ball->GetWorld()[i], 1e-6f) << i;
}

} // namespace
