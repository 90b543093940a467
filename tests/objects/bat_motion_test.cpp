// The bat's drawn motion over its place: the sideways tilt while it moves, the dip after a ball hit
// and the wobble, each in the matrix it is drawn with.
#include <gtest/gtest.h>

#include <cmath>

#include "ball_bat_fixture.h"
#include "objects/bat.h"

namespace
{

using orv_test::cBallBatTest;

class BatMotionTest : public cBallBatTest
{
protected:
    void SetUp() override
    {
        cBallBatTest::SetUp();
        m_pBat = AddBat();
        Step();
        ASSERT_EQ(m_pBat->GetState(), cObject::e_Life);
    }
    void MoveBy(float dx)
    {
        const vec3 p = m_pBat->GetPos();
        m_pBat->SetPosXYZ(p.x + dx, p.y, p.z);
    }
    // The drawn matrix is `over` applied before the bat's world matrix.
    void ExpectDrawnAs(const mat4& over) const
    {
        const mat4 expected = over * m_pBat->GetWorld();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m_pBat->GetRenderMatrix()[i], expected[i], 1e-5f) << i;
    }

    cBat* m_pBat = nullptr;
};

TEST_F(BatMotionTest, MovingTiltsTheBatTowardsItsWayAndStandingStillTurnsItBack)
{
    MoveBy(2.0f);
    EXPECT_FLOAT_EQ(m_pBat->GetTilt().GetTarget(), 0.17f);
    EXPECT_FLOAT_EQ(m_pBat->GetTilt().GetSpeed(), 0.85f);
    // 0.17 at 0.85 a second: there after 0.2 s, six frames.
    Step(5);
    EXPECT_LT(m_pBat->GetTilt().Get(), 0.17f);
    EXPECT_GT(m_pBat->GetTilt().Get(), 0.0f);
    ExpectDrawnAs(mat4().SetRotationY(m_pBat->GetTilt().Get()));
    Step(2);
    EXPECT_FLOAT_EQ(m_pBat->GetTilt().Get(), 0.17f);
    // A further move the same way keeps the tilt; the other way turns it over.
    MoveBy(1.0f);
    EXPECT_FLOAT_EQ(m_pBat->GetTilt().GetTarget(), 0.17f);
    MoveBy(-1.0f);
    EXPECT_FLOAT_EQ(m_pBat->GetTilt().GetTarget(), -0.17f);
    Step(13);
    EXPECT_FLOAT_EQ(m_pBat->GetTilt().Get(), -0.17f);

    // Held still for a tenth of a second at rest, the tilt goes back to 0.
    int held = 0;
    for (; m_pBat->GetTilt().GetTarget() != 0.0f && held < 10; ++held)
        Step();
    EXPECT_GE(held, 2);
    EXPECT_LE(held, 4);
    Step(8);
    EXPECT_FLOAT_EQ(m_pBat->GetTilt().Get(), 0.0f);
    ExpectDrawnAs(mat4());
}

TEST_F(BatMotionTest, ARecoilDipsTheBatByItsAmountAndLetsItRiseAgain)
{
    m_pBat->Recoil(0.5f);
    EXPECT_FLOAT_EQ(m_pBat->GetDip().GetTarget(), 0.3f);
    EXPECT_FLOAT_EQ(m_pBat->GetDip().GetSpeed(), 2.5f);
    // A second recoil while it moves changes nothing.
    m_pBat->Recoil(1.0f);
    EXPECT_FLOAT_EQ(m_pBat->GetDip().GetTarget(), 0.3f);
    Step();
    const float dip = m_pBat->GetDip().Get();
    EXPECT_NEAR(dip, 2 * 2.5f * c_fStep, 1e-4f) << "advanced twice a frame";
    ExpectDrawnAs(mat4().SetTranslationXYZ(0, -dip, 0));
    // Down in 0.06 s, then back up as fast.
    Step();
    EXPECT_FLOAT_EQ(m_pBat->GetDip().Get(), 0.3f);
    EXPECT_FLOAT_EQ(m_pBat->GetDip().GetTarget(), 0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(m_pBat->GetDip().Get(), 0.0f);
    ExpectDrawnAs(mat4());
}

TEST_F(BatMotionTest, AWobbleRocksTheBatAboutXForOneSecondAndDiesAway)
{
    m_pBat->Wobble();
    EXPECT_FLOAT_EQ(m_pBat->GetWobbleTime(), 0.0f);
    float t = 0.0f;
    for (int frame = 0; frame < 29; ++frame)
    {
        m_pBat->Update(c_fStep);
        const float angle = 0.1f * std::sin(8.0f * t) * (1.0f - t);
        ExpectDrawnAs(mat4().SetRotationX(angle));
        t += c_fStep;
        ASSERT_NEAR(m_pBat->GetWobbleTime(), t, 1e-4f) << frame;
    }
    m_pBat->Update(c_fStep);
    EXPECT_FLOAT_EQ(m_pBat->GetWobbleTime(), -1.0f) << "over after a second";
    m_pBat->Update(c_fStep);
    ExpectDrawnAs(mat4());
}

} // namespace
