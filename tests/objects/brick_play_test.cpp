// A brick in play, headless: the level, its wall, the bat and a launched ball, driven frame by frame as
// the game loop does, with the player steering the bat under the falling capsule.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "graphics/bound.h"
#include "objects/ball.h"
#include "objects/bat.h"
#include "objects/bonus.h"
#include "objects/brick.h"

namespace
{

// The plain level, counting the bonuses it applies.
class cPlayLevel : public cLevel
{
public:
    cPlayLevel() : cLevel("impact") {}
    bool OnBonus(int kind) override
    {
        bonuses.push_back(kind);
        return cLevel::OnBonus(kind);
    }
    std::vector<int> bonuses;
};

class BrickPlayTest : public ::testing::Test, public orv_test::cCapturedLog
{
protected:
    void SetUp() override
    {
        orv_test::ResetRunCounters();
        cBrick::ResetDeathSoundForTests();
        m_Assets.AddMesh("brick", {"a"});
        m_Assets.AddMesh("brick_1", {"a"});
        m_Assets.AddMesh("break00", {"a", "b", "c"});
        m_Assets.AddMaterial("stone");
        // A long brick across the ball's way up: the bat launches it at a slant.
        m_Assets.AddBoxBody("brick", vec3(40, 2, 2));
        m_Assets.AddSphereBody("ball", 0.5f);
        m_Assets.AddMesh("bonus", {"base", "border"});
        m_Assets.AddSphereBody("bonus", 1.0f);
        cBody* bat = new cBody("bat", false);
        new cBox(bat, "bat", vec3(8, 1, 2));
        new cBox(bat, "base", vec3(8, 1, 2));
        m_Assets.FillBrickResources(m_Services.bricks);

        m_pLevel.reset(new cPlayLevel);
        ASSERT_NE(m_pLevel->AddWall("-40,-40 -40,40 40,40 40,-40"), 0);
        m_pLevel->SetState(e_lvlPlaying);
    }
    void TearDown() override
    {
        m_pLevel.reset();
        cBrick::ResetDeathSoundForTests();
        orv_test::ResetRunCounters();
    }

    orv_test::cFakeGameServices m_Services;
    orv_test::cTestAssetPack m_Assets{m_Log};
    std::unique_ptr<cPlayLevel> m_pLevel;
};

TEST_F(BrickPlayTest, ALaunchedBallBreaksABrickAndTheBatCatchesTheCapsule)
{
    const unsigned batId = static_cast<unsigned>(m_pLevel->AddBat("bat"));
    cBat* bat = static_cast<cBat*>(m_pLevel->GetObject(batId));
    ASSERT_EQ(bat->GetType(), cObject::e_Bat);
    const unsigned ballId = static_cast<unsigned>(m_pLevel->AddBall("attach"));
    const unsigned brickId = static_cast<unsigned>(m_pLevel->AddBrick("0,10,0,brick,stone,16711680,5,1,0"));
    ASSERT_TRUE(m_pLevel->IsObject(brickId));
    const int score = m_Services.score;

    // Settle for a moment with the ball held, then launch it as the fire button does.
    for (int frame = 0; frame < 10; ++frame)
    {
        if (frame % 2 == 0) m_pLevel->Tick();
        m_pLevel->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(m_pLevel->GetObject(ballId)->GetState(), cBall::e_Held);
    bat->ReleaseBalls();

    bool sawBreak = false;
    unsigned capsuleId = 0;
    float capsuleY = 0.0f;
    for (int frame = 0; frame < 60 * 10 && m_pLevel->bonuses.empty(); ++frame)
    {
        if (frame % 2 == 0) m_pLevel->Tick();
        m_pLevel->Update(1.0f / 60.0f);
        sawBreak = sawBreak || m_pLevel->CountObjects(cObject::e_MeshBreak) > 0;
        cObject* capsule = m_pLevel->FindFirst(cObject::e_Bonus);
        if (capsule != m_pLevel->GetNullObject())
        {
            capsuleId = capsule->GetId();
            capsuleY = capsule->GetPos().y;
            // The player keeps the bat under the capsule.
            bat->SetPosXYZ(capsule->GetPos().x, m_pLevel->GetBottom(), 0.0f);
        }
    }

    EXPECT_FALSE(m_pLevel->IsObject(brickId)) << "the brick broke and left the level";
    EXPECT_TRUE(sawBreak) << "a mesh break flew apart";
    ASSERT_NE(capsuleId, 0u) << "a capsule fell out";
    EXPECT_EQ(m_Services.score, score + gb().nScoreBrick);
    EXPECT_EQ(m_Services.statistics.m_BricksDestroyed, 1);
    ASSERT_EQ(m_pLevel->bonuses, std::vector<int>{5}) << "caught once, with the brick's kind";
    EXPECT_GT(capsuleY, m_pLevel->GetDeathLine()) << "caught at the bat, not lost below it";
    m_pLevel->Tick();
    EXPECT_FALSE(m_pLevel->IsObject(capsuleId));
}

} // namespace
