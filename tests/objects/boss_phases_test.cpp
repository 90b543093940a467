// The boss's attack clock and its memory of ball hits.
#include <gtest/gtest.h>

#include "fixtures/level_fixtures.h"
#include "objects/boss_phases.h"

namespace
{

// Ticks until a phase is due; -1 when none came within `limit` ticks.
int TicksUntil(cBossPhaseClock& clock, int* phase, int limit = 1000)
{
    for (int tick = 1; tick <= limit; ++tick)
        if ((*phase = clock.Advance(false)) != 0) return tick;
    return -1;
}

class BossPhaseClock : public ::testing::Test, public orv_test::cCapturedLog
{
};

TEST_F(BossPhaseClock, PeriodsOnlyForTheAttackStates)
{
    cBossPhaseClock clock;
    for (int state = e_bossBrickThrow; state <= e_bossBomb; ++state)
    {
        clock.SetPeriod(state, static_cast<float>(state));
        EXPECT_FLOAT_EQ(clock.GetPeriod(state), static_cast<float>(state));
    }
    EXPECT_TRUE(m_Log.entries.empty());
    const int invalid[] = {3, 10, -1, 1};
    for (int state : invalid)
    {
        m_Log.entries.clear();
        clock.SetPeriod(state, 2.0f);
        EXPECT_FLOAT_EQ(clock.GetPeriod(state), 0.0f);
        ASSERT_EQ(m_Log.entries.size(), 1u) << state;
        EXPECT_EQ(m_Log.entries[0],
                  "warning cBoss: SetPeriod: state invalid (" + std::to_string(state) + ")\n");
    }
}

TEST_F(BossPhaseClock, PhaseComesEveryPeriodWhileStanding)
{
    cBossPhaseClock clock;
    clock.SetPeriod(e_bossDive, 0.5f); // 15 ticks
    int phase = 0;
    EXPECT_EQ(TicksUntil(clock, &phase), 15);
    EXPECT_EQ(phase, e_bossDive);
    EXPECT_FLOAT_EQ(clock.GetTime(e_bossDive), 0.0f);
    // The time starts again from 0, entered or refused alike.
    EXPECT_EQ(TicksUntil(clock, &phase), 15);
    // A phase without a period never comes and gathers nothing.
    EXPECT_FLOAT_EQ(clock.GetTime(e_bossGuns), 0.0f);
    cBossPhaseClock none;
    EXPECT_EQ(TicksUntil(none, &phase, 3000), -1);
}

TEST_F(BossPhaseClock, WalkingGathersButEntersNothing)
{
    cBossPhaseClock clock;
    clock.SetPeriod(e_bossGuns, 0.1f);
    for (int tick = 0; tick < 30; ++tick)
        EXPECT_EQ(clock.Advance(true), 0);
    EXPECT_NEAR(clock.GetTime(e_bossGuns), 1.0f, 1e-4f);
    // Overdue: the first tick standing enters it.
    EXPECT_EQ(clock.Advance(false), e_bossGuns);
}

TEST_F(BossPhaseClock, FirstDuePhaseWinsAndLaterOnesWait)
{
    cBossPhaseClock clock;
    clock.SetPeriod(e_bossGuns, 0.2f);
    clock.SetPeriod(e_bossLasers, 0.2f);
    clock.SetPeriod(e_bossShells, 0.5f);
    int phase = 0;
    EXPECT_EQ(TicksUntil(clock, &phase), 6);
    EXPECT_EQ(phase, e_bossGuns);
    // The lasers did not gather in the tick the guns won; they are due at the next tick.
    EXPECT_NEAR(clock.GetTime(e_bossLasers), 5 * c_fBossTick, 1e-5f);
    EXPECT_NEAR(clock.GetTime(e_bossShells), 5 * c_fBossTick, 1e-5f);
    EXPECT_EQ(clock.Advance(false), e_bossLasers);
    EXPECT_NEAR(clock.GetTime(e_bossGuns), c_fBossTick, 1e-5f);
}

TEST_F(BossPhaseClock, DelayTakesSecondsOffEveryPhaseWithAPeriod)
{
    cBossPhaseClock clock;
    clock.SetPeriod(e_bossDive, 1.0f);
    clock.SetPeriod(e_bossBomb, 2.0f);
    for (int tick = 0; tick < 15; ++tick)
        clock.Advance(false);
    clock.Delay(7.0f);
    EXPECT_NEAR(clock.GetTime(e_bossDive), 0.5f - 7.0f, 1e-4f);
    EXPECT_NEAR(clock.GetTime(e_bossBomb), 0.5f - 7.0f, 1e-4f);
    EXPECT_FLOAT_EQ(clock.GetTime(e_bossGuns), 0.0f);
    int phase = 0;
    // 7.5 s to the dive now (225 ticks, give or take the float sum's last one).
    EXPECT_NEAR(TicksUntil(clock, &phase), 225, 1);
    EXPECT_EQ(phase, e_bossDive);
}

TEST(BossBallHits, SameBallCountsAgainOnlyAfterATenthOfASecond)
{
    cBossBallHits hits;
    hits.Add(5);
    // Two balls in the same tick are both remembered.
    hits.Add(6);
    EXPECT_TRUE(hits.Contains(5));
    EXPECT_TRUE(hits.Contains(6));
    EXPECT_FALSE(hits.Contains(7));
    hits.Tick();
    hits.Tick();
    EXPECT_TRUE(hits.Contains(5));
    hits.Tick(); // 0.1 s
    EXPECT_FALSE(hits.Contains(5));
    EXPECT_EQ(hits.GetCount(), 0u);
    // A later hit of one ball leaves the other's memory alone.
    hits.Add(5);
    hits.Tick();
    hits.Add(6);
    hits.Tick();
    hits.Tick();
    EXPECT_FALSE(hits.Contains(5));
    EXPECT_TRUE(hits.Contains(6));
}

} // namespace
