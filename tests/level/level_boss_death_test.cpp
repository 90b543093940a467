// A boss that finishes dying: the count goes down, the last one completes a boss level, and a result
// the level has already decided stays.
#include <gtest/gtest.h>

#include "fixtures/level_fixtures.h"

namespace
{

class LevelBossDeath : public orv_test::cEmptyLevelTest
{
protected:
    // A boss level of `count` bosses, playing.
    void StartBossLevel(int count)
    {
        // The bosses stand 20 apart from x = -10, so two of them are at -10 and 10.
        for (int i = 0; i < count; ++i)
            m_Bosses.push_back(AddStandIn(cObject::e_Boss, vec3(-10.0f + 20.0f * i, 20, 0)));
        m_pLevel->m_BossCount = count;
        // A strength above zero is what makes this a boss level. With the count alone,
        // OnObjectDeath would leave m_BossCount unchanged.
        m_pLevel->m_BossStrength = 20.0f * count;
        m_pLevel->SetState(e_lvlStart);
        m_pLevel->SetState(e_lvlPlaying);
        ASSERT_EQ(m_pLevel->GetState(), e_lvlPlaying);
    }

    std::vector<cObject*> m_Bosses;
};

TEST_F(LevelBossDeath, LastBossCompletesTheLevel)
{
    StartBossLevel(2);
    EXPECT_TRUE(m_pLevel->OnObjectDeath(m_Bosses[0]));
    EXPECT_EQ(m_pLevel->m_BossCount, 1);
    // One of two bosses is left, so the level must neither finish nor take a result yet.
    EXPECT_EQ(m_pLevel->GetState(), e_lvlPlaying);
    EXPECT_EQ(m_pLevel->GetResult(), e_resNone);
    EXPECT_TRUE(m_pLevel->OnObjectDeath(m_Bosses[1]));
    EXPECT_EQ(m_pLevel->m_BossCount, 0);
    EXPECT_EQ(m_pLevel->GetState(), e_lvlFinish);
    EXPECT_EQ(m_pLevel->GetResult(), e_resComplete);
}

TEST_F(LevelBossDeath, LastBossAfterALostLifeStillCompletes)
{
    StartBossLevel(1);
    // Losing a life sets no result, so the last boss may still decide the level from this state.
    m_pLevel->SetState(e_lvlLostLife);
    ASSERT_EQ(m_pLevel->GetState(), e_lvlLostLife);
    m_pLevel->OnObjectDeath(m_Bosses[0]);
    EXPECT_EQ(m_pLevel->GetState(), e_lvlFinish);
    EXPECT_EQ(m_pLevel->GetResult(), e_resComplete);
}

TEST_F(LevelBossDeath, GameOverInFinishKeepsItsResult)
{
    StartBossLevel(1);
    // The result is set before the boss dies. The death still takes the count to 0 but must not
    // turn the game over into a completed level.
    m_pLevel->SetResult(e_resGameOver);
    m_pLevel->SetState(e_lvlFinish);
    ASSERT_EQ(m_pLevel->GetState(), e_lvlFinish);
    m_pLevel->OnObjectDeath(m_Bosses[0]);
    EXPECT_EQ(m_pLevel->GetResult(), e_resGameOver);
    EXPECT_EQ(m_pLevel->GetState(), e_lvlFinish);
    EXPECT_EQ(m_pLevel->m_BossCount, 0);
}

TEST_F(LevelBossDeath, OnlyBossLevelsCountBosses)
{
    cObject* boss = AddStandIn(cObject::e_Boss, vec3(0, 20, 0));
    m_pLevel->m_BossCount = 1;
    m_pLevel->SetState(e_lvlStart);
    m_pLevel->SetState(e_lvlPlaying);
    // No boss strength: not a boss level.
    EXPECT_TRUE(m_pLevel->OnObjectDeath(boss));
    EXPECT_EQ(m_pLevel->m_BossCount, 1);
    EXPECT_EQ(m_pLevel->GetState(), e_lvlPlaying);
    // Other robots are no bosses.
    StartBossLevel(1);
    // The level now has strength 20 and is a boss level, so only the guard's type keeps the count
    // at 1.
    m_pLevel->OnObjectDeath(AddStandIn(cObject::e_Guard, vec3(0, 0, 0)));
    EXPECT_EQ(m_pLevel->m_BossCount, 1);
    EXPECT_EQ(m_pLevel->GetResult(), e_resNone);
}

} // namespace
