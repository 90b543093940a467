// The normal level with the real object kinds it commands: robots made by kind within the balance's
// limits, providers that bring destroyed bricks back, repairers that find no work, none made in
// Finish, flaks switched off and on by their bonus, and lock bricks counted once unlocked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/impact_level.h"
#include "level/game_services.h"
#include "objects/brick_kinds.h"
#include "objects/flak.h"
#include "objects/robot_kinds.h"

namespace
{

// Each test feeds brick lines to a recording level, sets limits in the fake services' balance,
// asks the level for something through AddRobot, OnBonus or an Unlock, and reads its public
// counters and stores back. A brick is destroyed by setting e_Death and then calling Step, after
// which the target count and the kept lines are compared. AddRobot answers an object id, or 0 when
// it refuses, so a refusal test also has to rule out the other reasons for a refusal. The balance
// lives in the services and not in the level, so a limit outlasts the level it was set for.
class ImpactObjects : public orv_test::cImpactTest
{
protected:
    // A reference into the entry of the current difficulty, so a test that writes a limit through
    // it changes what the level reads.
    cBalance& Balance() { return m_Services.balance[m_Services.difficulty]; }

    // A level of ten bricks of strength 3: three destroyed (their lines kept, seven targets left) and
    // three others damaged, so that every kind has what it needs.
    void PlayWithWork()
    {
        std::vector<orv::string> bricks;
        // x runs from -36 to 36 in steps of 8, which keeps all ten inside the wall at 40 and so
        // among the targets.
        for (int i = 0; i < 10; ++i)
            bricks.push_back(std::to_string(-36 + i * 8) + ",10,0,brick,stone,255,0,3,0");
        Play(bricks);
        for (int i = 0; i < 3; ++i)
            BrickAt(i)->SetState(cObject::e_Death);
        Step();
        // After the Step the indices 0 to 2 stand for surviving bricks. A strike of 1 against
        // strength 3 damages them without destroying them, so the targets stay at 7.
        for (int i = 0; i < 3; ++i)
            BrickAt(i)->SetStrike(1.0f);
        // A fatal assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_EQ(m_pLevel->m_DestroyedBricks.size(), 3u);
        ASSERT_EQ(m_pLevel->m_TargetBricks, 7);
    }
    // A new level on the same models and services, as for a new test.
    void FreshLevel()
    {
        // The old level goes first, so that it is destroyed before the clocks and counters are
        // reset and before its successor is built. A single reset with the new level would
        // construct that one while the old still lived.
        m_pLevel.reset();
        cImpact::ResetRunClocks();
        orv_test::ResetRunCounters();
        m_pLevel.reset(new orv_test::cRecordingImpact);
        m_Log.entries.clear();
    }
};

TEST_F(ImpactObjects, EachKindIsMadeUpToItsLimit)
{
    struct cCase
    {
        const char* name;
        unsigned type;
        // A pointer to member, so that one loop can set a different limit for each kind.
        int cBalance::*limit;
    };
    const cCase cases[] = {
        {"guard", cObject::e_Guard, &cBalance::nGuardMax},
        {"kamikaze", cObject::e_Kamikaze, &cBalance::nKamikazeMax},
        {"provider", cObject::e_Provider, &cBalance::nProviderMax},
        {"repairer", cObject::e_Repairer, &cBalance::nRepairerMax},
    };
    for (const cCase& c : cases)
        for (int limit : {0, 1, 2})
        {
            SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(limit));
            FreshLevel();
            PlayWithWork();
            // Set anew each round, because the services keep the value of the round before.
            Balance().*(c.limit) = limit;
            for (int i = 0; i < limit; ++i)
            {
                const int id = m_pLevel->AddRobot(c.name);
                ASSERT_TRUE(m_pLevel->IsObject(static_cast<unsigned>(id)));
                EXPECT_EQ(m_pLevel->GetObject(static_cast<unsigned>(id))->GetType(), c.type);
            }
            // The work has not run out here: at limit 2, two providers have used two of the three
            // kept lines and two repairers two of the three damaged bricks, so only the limit can
            // refuse the third. At limit 0 this is the very first request.
            EXPECT_EQ(m_pLevel->AddRobot(c.name), 0) << "the limit holds";
            EXPECT_EQ(m_pLevel->CountObjects(c.type), limit);
        }
}

TEST_F(ImpactObjects, AProviderBringsAKeptBrickBackWhileMoreThanFiveTargetsRemain)
{
    Balance().nProviderMax = 5;
    // Only the first line has strength 3, so the strength of 1 expected after the return cannot
    // have come from it.
    Play({"-20,10,0,brick,stone,255,0,3,0", "-10,10,0,brick,stone,255,0,1,0", "0,10,0,brick,stone,255,0,1,0",
          "10,10,0,brick,stone,255,0,1,0", "20,10,0,brick,stone,255,0,1,0", "30,10,0,brick,stone,255,0,1,0",
          "-30,10,0,brick,stone,255,0,1,0"});
    EXPECT_EQ(m_pLevel->AddRobot("provider"), 0) << "no destroyed brick kept";

    cBrick* first = BrickAt(0);
    // Copied while the brick still stands; the provider's target is compared with it after the
    // brick is gone.
    const vec3 home = first->GetPos();
    first->SetState(cObject::e_Death);
    Step();
    ASSERT_EQ(m_pLevel->m_DestroyedBricks.size(), 1u);
    ASSERT_EQ(m_pLevel->m_TargetBricks, 6);

    const int id = m_pLevel->AddRobot("provider");
    ASSERT_NE(id, 0);
    EXPECT_TRUE(m_pLevel->m_DestroyedBricks.empty()) << "the line leaves the store";
    EXPECT_EQ(m_pLevel->m_TargetBricks, 7) << "the brick is a target again";
    const cProvider* provider = static_cast<const cProvider*>(m_pLevel->GetObject(static_cast<unsigned>(id)));
    ASSERT_TRUE(m_pLevel->IsObject(provider->GetBrick()));
    const cBrick* restored = static_cast<const cBrick*>(m_pLevel->GetObject(provider->GetBrick()));
    EXPECT_EQ(restored->GetStrength(), 1.0f) << "whatever its line says";
    EXPECT_EQ(provider->GetWalk().GetTarget(), home) << "it walks to the brick's home";

    // Down to five targets, with a line kept: no provider.
    BrickAt(1)->SetState(cObject::e_Death);
    BrickAt(2)->SetState(cObject::e_Death);
    Step();
    ASSERT_EQ(m_pLevel->m_TargetBricks, 5);
    ASSERT_EQ(m_pLevel->m_DestroyedBricks.size(), 2u);
    // Two lines are in the store and the limit of 5 is far off, so the refusal comes from the
    // targets: 5 is not more than 5.
    EXPECT_EQ(m_pLevel->AddRobot("provider"), 0);
    EXPECT_EQ(m_pLevel->m_DestroyedBricks.size(), 2u) << "nothing taken from the store";
}

TEST_F(ImpactObjects, ARepairerWithoutWorkGoesUnrewardedAndLeavesNothing)
{
    Balance().nRepairerMax = 3;
    Balance().nDeadRobots = 1;
    Play(Row(4));
    const int lives = m_pLevel->GetLives();
    EXPECT_EQ(m_pLevel->AddRobot("repairer"), 0) << "no damaged brick";
    Step();
    Step();
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Repairer), 0);
    EXPECT_EQ(m_Services.robots, 0) << "not counted as a kill";
    EXPECT_EQ(m_pLevel->GetLives(), lives);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bonus), 0) << "no score capsule";

    // With a damaged brick it stays and takes that brick.
    BrickAt(2)->SetStrike(0.5f);
    const int id = m_pLevel->AddRobot("repairer");
    ASSERT_NE(id, 0);
    EXPECT_EQ(static_cast<cRepairer*>(m_pLevel->GetObject(static_cast<unsigned>(id)))->GetBrick(),
              BrickAt(2)->GetId());
    EXPECT_EQ(m_pLevel->GetRandomBrick(), 0) << "the only damaged brick is taken";
}

TEST_F(ImpactObjects, RandomBricksSkipTheBrickARepairerWorksOn)
{
    Balance().nRepairerMax = 3;
    Play(Row(4));
    BrickAt(1)->SetStrike(0.5f);
    const int id = m_pLevel->AddRobot("repairer");
    ASSERT_NE(id, 0);
    ASSERT_EQ(static_cast<cRepairer*>(m_pLevel->GetObject(static_cast<unsigned>(id)))->GetBrick(),
              BrickAt(1)->GetId());
    // Damaged only now, so that the repairer had a single brick to choose and its target is
    // certain.
    BrickAt(3)->SetStrike(0.5f);
    // One draw could hit the right brick by luck. Were both damaged bricks equally likely, eight
    // draws in a row would do so once in 256 runs.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m_pLevel->GetRandomBrick(), static_cast<int>(BrickAt(3)->GetId()))
            << "the one nobody works on";
}

TEST_F(ImpactObjects, NoneInFinishAndUnknownKindsAreNamedOnce)
{
    PlayWithWork();
    // Room for every kind, and PlayWithWork has left work for each, so the refusals below come
    // from the Finish state alone.
    Balance().nGuardMax = Balance().nKamikazeMax = Balance().nProviderMax = Balance().nRepairerMax = 5;
    EXPECT_EQ(m_pLevel->AddRobot("dragon"), 0);
    EXPECT_EQ(m_pLevel->AddRobot("dragon"), 0);
    EXPECT_EQ(Logged("AddRobot: param unknown: dragon\n"), 1u) << "gates ask every tick: one warning";

    m_pLevel->SetResult(e_resComplete);
    m_pLevel->SetState(e_lvlFinish);
    ASSERT_EQ(m_pLevel->GetState(), e_lvlFinish);
    const int objects = m_pLevel->CountObjects(0);
    for (const char* name : {"guard", "kamikaze", "provider", "repairer"})
        EXPECT_EQ(m_pLevel->AddRobot(name), 0) << name;
    EXPECT_EQ(m_pLevel->CountObjects(0), objects);
    EXPECT_EQ(m_pLevel->m_DestroyedBricks.size(), 3u);
}

TEST_F(ImpactObjects, TheFlaksOffBonusSwitchesEveryFlakOffUntilItsTimeIsUp)
{
    Play(Row(3));
    std::vector<cFlak*> flaks;
    for (int i = 0; i < 2; ++i)
    {
        // The test keeps plain pointers to look at the flaks and deletes none of them; the level
        // must stay alive as long as they are used.
        flaks.push_back(new cFlak(m_pLevel.get()));
        flaks.back()->SetState(cObject::e_Life);
    }
    m_Services.sounds.clear();
    ASSERT_TRUE(m_pLevel->OnBonus(35));
    for (cFlak* flak : flaks)
        EXPECT_EQ(flak->GetState(), cFlak::e_Off);
    EXPECT_EQ(std::count(m_Services.sounds.begin(), m_Services.sounds.end(), 41), 2) << "each breaks";
    ASSERT_GT(m_pLevel->m_TimeFlaksOff, 0.0f);

    int frames = 0;
    // The cap of 18000 updates ends the loop if the timer never runs down, and the check after it
    // then fails instead of the test hanging.
    while (m_pLevel->m_TimeFlaksOff > 0.0f && frames < 30 * 600)
    {
        m_pLevel->Update(c_fStep);
        ++frames;
    }
    EXPECT_EQ(m_pLevel->m_TimeFlaksOff, 0.0f);
    for (cFlak* flak : flaks)
        EXPECT_EQ(flak->GetState(), cObject::e_Life) << "on again when the time is up";
    EXPECT_EQ(std::count(m_Services.sounds.begin(), m_Services.sounds.end(), 53), 1) << "repair0, then";
    EXPECT_EQ(std::count(m_Services.sounds.begin(), m_Services.sounds.end(), 54), 1) << "repair1";
}

TEST_F(ImpactObjects, AnUnlockedLockBrickCountsAmongTheTargets)
{
    // The last number before the braces is the kind: 0 plain, 1 the lock, 2 the key.
    Play({"-20,10,0,brick,stone,255,0,1,0", "-10,10,0,brick,stone,255,0,1,0",
          "0,10,0,brick,stone,255,0,1,1,{1}", "10,10,0,brick,stone,255,0,1,2,{1}"});
    EXPECT_EQ(m_pLevel->m_TargetBricks, 3) << "two plain bricks and the key; the lock is shut";
    cObject* lock = m_pLevel->FindFirst(cObject::e_LockBrick);
    ASSERT_NE(lock, m_pLevel->GetNullObject());
    cObject* key = m_pLevel->FindFirst(cObject::e_KeyBrick);
    ASSERT_NE(key, m_pLevel->GetNullObject());
    static_cast<cLockBrick*>(lock)->Unlock();
    EXPECT_EQ(m_pLevel->m_TargetBricks, 4);
    static_cast<cLockBrick*>(lock)->Unlock();
    EXPECT_EQ(m_pLevel->m_TargetBricks, 4) << "unlocked once";

    key->SetState(cObject::e_Death);
    lock->SetState(cObject::e_Death);
    BrickAt(0)->SetState(cObject::e_Death);
    Step();
    // Four targets less the key, the opened lock and one plain brick.
    EXPECT_EQ(m_pLevel->m_TargetBricks, 1);
    EXPECT_EQ(m_pLevel->GetState(), e_lvlPlaying) << "a plain brick is still standing";
    // The first plain brick has gone, so index 0 now means the other one.
    BrickAt(0)->SetState(cObject::e_Death);
    Step();
    Step();
    EXPECT_EQ(m_pLevel->GetState(), e_lvlFinish);
}

TEST_F(ImpactObjects, ALockOutsideTheWallIsNotCountedWhenUnlocked)
{
    // The wall ends at 40: the lock beyond it is out of play and must not hold the level open.
    Play({"-10,10,0,brick,stone,255,0,1,0", "60,10,0,brick,stone,255,0,1,1,{1}",
          "0,10,0,brick,stone,255,0,1,2,{1}"});
    EXPECT_EQ(m_pLevel->m_TargetBricks, 2);
    cObject* lock = m_pLevel->FindFirst(cObject::e_LockBrick);
    ASSERT_NE(lock, m_pLevel->GetNullObject());
    // Unlocking raised the count in the test above; at x = 60 it must stay at 2, the plain brick
    // and the key.
    static_cast<cLockBrick*>(lock)->Unlock();
    EXPECT_EQ(m_pLevel->m_TargetBricks, 2);

    // The lock is left standing on purpose: the level has to finish without it.
    m_pLevel->FindFirst(cObject::e_KeyBrick)->SetState(cObject::e_Death);
    BrickAt(0)->SetState(cObject::e_Death);
    Step();
    Step();
    EXPECT_EQ(m_pLevel->GetState(), e_lvlFinish);
}

} // namespace
