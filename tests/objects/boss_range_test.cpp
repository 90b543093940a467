// The width a boss patrols: the arena's whole width alone, its own half beside another boss that
// still fights, and the whole width back once the other is dying.
#include <gtest/gtest.h>

#include "fixtures/level_fixtures.h"
#include "objects/boss_range.h"

namespace
{

using orv_test::cArenaTest;
using orv_test::cEmptyLevelTest;

class BossRange : public cArenaTest
{
};

TEST_F(BossRange, OneBossHasTheWholeWidth)
{
    AddStandIn(cObject::e_Boss, vec3(-10, 20, 0));
    float minX = 0.0f, maxX = 0.0f;
    ASSERT_TRUE(GetBossXRange(m_pLevel, -10.0f, 6.0f, &minX, &maxX));
    EXPECT_FLOAT_EQ(minX, -40.0f);
    EXPECT_FLOAT_EQ(maxX, 40.0f);
}

TEST_F(BossRange, TwoBossesEachKeepTheirHalf)
{
    AddStandIn(cObject::e_Boss, vec3(-10, 20, 0));
    AddStandIn(cObject::e_Boss, vec3(10, 20, 0));
    struct
    {
        float x, minX, maxX;
    } cases[] = {{-10.0f, -40.0f, -6.0f}, {0.0f, -40.0f, -6.0f}, {0.5f, 6.0f, 40.0f}, {30.0f, 6.0f, 40.0f}};
    for (const auto& c : cases)
    {
        float minX = 0.0f, maxX = 0.0f;
        ASSERT_TRUE(GetBossXRange(m_pLevel, c.x, 6.0f, &minX, &maxX));
        EXPECT_FLOAT_EQ(minX, c.minX) << c.x;
        EXPECT_FLOAT_EQ(maxX, c.maxX) << c.x;
    }
}

TEST_F(BossRange, DyingBossGivesItsHalfBack)
{
    AddStandIn(cObject::e_Boss, vec3(-10, 20, 0));
    cObject* other = AddStandIn(cObject::e_Boss, vec3(10, 20, 0));
    // Other robots do not count.
    AddStandIn(cObject::e_Guard, vec3(0, 0, 0));
    EXPECT_EQ(CountLiveBosses(m_pLevel), 2);
    other->SetState(cObject::e_Death);
    // Still registered while it dies, but no longer fighting for the width.
    EXPECT_EQ(CountLiveBosses(m_pLevel), 1);
    float minX = 0.0f, maxX = 0.0f;
    ASSERT_TRUE(GetBossXRange(m_pLevel, -10.0f, 6.0f, &minX, &maxX));
    EXPECT_FLOAT_EQ(minX, -40.0f);
    EXPECT_FLOAT_EQ(maxX, 40.0f);
}

TEST_F(BossRange, CountingLeavesACallersSearchAlone)
{
    cObject* first = AddStandIn(cObject::e_Boss, vec3(-10, 20, 0));
    cObject* second = AddStandIn(cObject::e_Boss, vec3(10, 20, 0));
    ASSERT_EQ(m_pLevel->FindFirst(cObject::e_Boss), first);
    float minX = 0.0f, maxX = 0.0f;
    GetBossXRange(m_pLevel, -10.0f, 6.0f, &minX, &maxX);
    EXPECT_EQ(m_pLevel->FindNext(), second);
}

class BossRangeWithoutWall : public cEmptyLevelTest
{
};

TEST_F(BossRangeWithoutWall, NoWallLeavesTheLimits)
{
    AddStandIn(cObject::e_Boss, vec3(0, 20, 0));
    float minX = 3.0f, maxX = 4.0f;
    EXPECT_FALSE(GetBossXRange(m_pLevel, 0.0f, 6.0f, &minX, &maxX));
    EXPECT_FLOAT_EQ(minX, 3.0f);
    EXPECT_FLOAT_EQ(maxX, 4.0f);
    // A wall id that no longer names an object is no wall either.
    m_pLevel->m_WallId = 99;
    EXPECT_FALSE(GetBossXRange(m_pLevel, 0.0f, 6.0f, &minX, &maxX));
    EXPECT_FALSE(GetBossXRange(nullptr, 0.0f, 6.0f, &minX, &maxX));
}

} // namespace
