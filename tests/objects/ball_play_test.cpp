// A ball in play: launched from the bat in the arena and kept up by a bat that follows it.
#include <gtest/gtest.h>

#include "ball_bat_fixture.h"
#include "core/scalar.h"

namespace
{

using orv_test::cBallBatTest;

class BallPlayTest : public cBallBatTest
{
};

TEST_F(BallPlayTest, ALaunchedBallBouncesInTheArenaForAMinuteWithoutLeavingTheOutline)
{
    cBat* bat = AddBat();
    const unsigned id = static_cast<unsigned>(m_pLevel->AddBall("attach"));
    Step(2);
    bat->ReleaseBalls();
    cBall* ball = static_cast<cBall*>(m_pLevel->GetObject(id));
    int batHits = 0, wallHits = 0;
    for (int tick = 0; tick < 60 * 30; ++tick)
    {
        const size_t sounds = m_Services.sounds.size();
        Step();
        ASSERT_TRUE(Alive(id)) << tick;
        ASSERT_EQ(ball->GetState(), cObject::e_Life) << tick;
        ASSERT_TRUE(m_pLevel->IsInsideWall(ball->GetPos())) << tick;
        for (size_t i = sounds; i < m_Services.sounds.size(); ++i)
        {
            batHits += m_Services.sounds[i] == 0;
            wallHits += m_Services.sounds[i] == 1;
        }
        // The player keeps the bat under the ball.
        const float x = Clamp(ball->GetPos().x, m_pLevel->m_BatMinX, m_pLevel->m_BatMaxX);
        bat->SetPosXYZ(x, bat->GetPos().y, bat->GetPos().z);
    }
    EXPECT_GT(batHits, 5);
    EXPECT_GT(wallHits, 5);
}

} // namespace
