// The boss on its models in the arena: construction by class and difficulty, the weapons made on
// leaving Birth, hits and broken parts, the attack phases, the lost life and the death sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "boss_fixture.h"
#include "fixtures/seeded_random.h"
#include "objects/boss_variants.h"
#include "objects/bullets.h"
#include "objects/laser.h"
#include "objects/mesh_break.h"
#include "objects/shells.h"

namespace
{

using orv_test::cBossTest;
using orv_test::cTestBoss;

// Gives a boss all its weapon parts while keeping the clock quiet: 50 s is 1500 ticks, longer than
// these tests run, so a phase starts only when a test calls SetState.
const std::initializer_list<std::pair<int, float>> c_AllPhases = {
    {e_bossBrickThrow, 50.0f}, {e_bossDive, 50.0f},   {e_bossGuns, 50.0f},
    {e_bossLasers, 50.0f},     {e_bossShells, 50.0f}, {e_bossBomb, 50.0f}};

class Boss : public cBossTest
{
};

// Builds each class on each difficulty and compares it with its table row. No tick is run, so what
// is checked here was set by construction alone.
TEST_F(Boss, EveryClassTakesItsRowForTheDifficulty)
{
    const char* ids[] = {"01", "011", "012", "02", "021", "022", "03", "031", "032", "04", "05"};
    for (int difficulty = 0; difficulty < 3; ++difficulty)
    {
        m_Services.difficulty = difficulty;
        for (const char* id : ids)
        {
            cBoss* boss = CreateBoss(m_pLevel, id);
            ASSERT_NE(boss, nullptr) << id;
            const cBossVariant& row = *FindBossVariant(id);
            const cBossDifficulty& d = GetBossDifficulty(row, difficulty);
            for (int phase = e_bossBrickThrow; phase <= e_bossBomb; ++phase)
                EXPECT_FLOAT_EQ(boss->GetPeriod(phase), d.periods[phase - e_bossPhaseFirst])
                    << id << " " << phase;
            EXPECT_EQ(boss->GetType(), cObject::e_Boss);
            EXPECT_EQ(boss->GetMesh()->m_strName, row.model) << id;
            EXPECT_FLOAT_EQ(boss->GetStrength(), row.fStrength) << id;
            EXPECT_FLOAT_EQ(boss->GetLowY(), row.fLowY) << id;
            EXPECT_FLOAT_EQ(boss->GetHighY(), row.fHighY) << id;
            EXPECT_EQ(boss->GetGunBurst(), d.nGunBurst) << id;
            EXPECT_FLOAT_EQ(boss->GetGunInterval(), d.fGunInterval) << id;
            EXPECT_FLOAT_EQ(boss->GetLaserPower(), d.fLaserPower) << id;
            EXPECT_FLOAT_EQ(boss->GetLaserThickness(), d.fLaserThickness) << id;
            // The weapon parts of the phases it has, and only those.
            EXPECT_NE(boss->GetPartSurface(e_bpLeftHand), -1);
            // The 4 stands for e_bossPhaseFirst, so this index reaches the same table entry as the
            // loop above. A period of 0 means the boss lacks the phase, and its surface must then
            // be -1.
            EXPECT_EQ(boss->GetPartSurface(e_bpGunFirst) != -1, d.periods[e_bossGuns - 4] != 0.0f) << id;
            EXPECT_EQ(boss->GetPartSurface(e_bpLaserFirst) != -1, d.periods[e_bossLasers - 4] != 0.0f) << id;
            EXPECT_EQ(boss->GetPartSurface(e_bpShellFirst + 3) != -1, d.periods[e_bossShells - 4] != 0.0f)
                << id;
            // Every part's bound is found past the hull.
            EXPECT_EQ(boss->GetPartBound(e_bpBase), 1);
            // Bound 0 is the hull, so part i has bound i + 1: the base has 1 and the last of the
            // 13 parts has 13. This holds even for a boss without launchers, because a missing
            // surface does not remove the bound.
            EXPECT_EQ(boss->GetPartBound(e_bpCount - 1), e_bpCount);
        }
        // Emptied after each difficulty, so the eleven bosses do not pile up and the final count
        // of 0 shows that the unknown id added nothing.
        m_pLevel->Clear();
    }
    EXPECT_EQ(CreateBoss(m_pLevel, "06"), nullptr);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Boss), 0);
}

TEST_F(Boss, DamageShareOverThePartsItFound)
{
    // The first boss on easy only dives: the share is its strength over the two hands.
    m_Services.difficulty = 0;
    cBoss* easy = CreateBoss(m_pLevel, "01");
    easy->Tick();
    EXPECT_EQ(easy->GetState(), cObject::e_Life);
    EXPECT_FLOAT_EQ(easy->GetDamagePerPart(), 10.0f);
    // Every phase: twelve parts besides the base.
    cTestBoss* all = MakeBoss(vec3(0, 10, 0), c_AllPhases);
    // Two hands, three guns, three lasers and four launchers make the twelve, so a part is due
    // about every 1.67 points of damage.
    EXPECT_FLOAT_EQ(all->GetDamagePerPart(), 20.0f / 12.0f);
}

TEST_F(Boss, BirthEndsAtOnceWithTheWeaponsOfItsParts)
{
    // The bat has a gun and a laser of its own.
    const int bullets = CountLive(cObject::e_Bullets), lasers = CountLive(cObject::e_Laser);
    // Created directly, not through MakeBoss, because the state before the first tick is part of
    // the test.
    cTestBoss* boss = new cTestBoss(m_pLevel, {{e_bossGuns, 5.0f}, {e_bossLasers, 5.0f}});
    EXPECT_EQ(boss->GetState(), cObject::e_None);
    boss->Tick();
    EXPECT_EQ(boss->GetState(), cObject::e_Life);
    EXPECT_FLOAT_EQ(boss->GetRise(), 5.0f);
    for (int i = e_bpGunFirst; i < e_bpLaserFirst; ++i)
    {
        // A weapon is kept as an object id, not a pointer, so the id is checked in the level
        // before the object is fetched and cast.
        ASSERT_TRUE(m_pLevel->IsObject(boss->GetWeapon(i)));
        cObject* gun = m_pLevel->GetObject(boss->GetWeapon(i));
        EXPECT_EQ(gun->GetType(), cObject::e_Bullets);
        EXPECT_EQ(static_cast<cBullets*>(gun)->GetOwner(), boss->GetId());
    }
    for (int i = e_bpLaserFirst; i < e_bpShellFirst; ++i)
    {
        ASSERT_TRUE(m_pLevel->IsObject(boss->GetWeapon(i)));
        EXPECT_EQ(m_pLevel->GetObject(boss->GetWeapon(i))->GetType(), cObject::e_Laser);
        EXPECT_NE(boss->GetPartSmoke(i), nullptr);
    }
    // No launchers without a shell period, and no weapon objects for them.
    EXPECT_EQ(boss->GetPartSurface(e_bpShellFirst), -1);
    // Weapon id 0 means that the part has no weapon object.
    EXPECT_EQ(boss->GetWeapon(e_bpShellFirst), 0u);
    EXPECT_EQ(CountLive(cObject::e_Bullets), bullets + 3);
    EXPECT_EQ(CountLive(cObject::e_Laser), lasers + 3);
}

TEST_F(Boss, SameBallCountsAgainOnlyAfterATenthOfASecond)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossDive, 50.0f}});
    cBall* first = LiveBall(vec3(0, 0, 0), vec3(0, 1, 0));
    cBall* second = LiveBall(vec3(2, 0, 0), vec3(0, 1, 0));
    boss->Collide(first);
    boss->Collide(second);
    // Each ball hit is worth 1, and the level's damage total grows along with the boss's own
    // strike count.
    EXPECT_FLOAT_EQ(boss->GetStrike(), 2.0f);
    EXPECT_FLOAT_EQ(m_pLevel->m_BossDamage, 2.0f);
    // The hit sounds take turns.
    ASSERT_EQ(m_Services.sounds.size(), 2u);
    EXPECT_EQ(m_Services.sounds[0], 9);
    EXPECT_EQ(m_Services.sounds[1], 10);
    // At 30 ticks a second the memory of a ball lasts three ticks. After two the same ball is
    // still ignored and the strike stays at 2; after the third it counts again and makes 3.
    boss->Tick();
    boss->Tick();
    boss->Collide(first);
    EXPECT_FLOAT_EQ(boss->GetStrike(), 2.0f);
    boss->Tick();
    boss->Collide(first);
    EXPECT_FLOAT_EQ(boss->GetStrike(), 3.0f);
}

TEST_F(Boss, BulletsNeverBreakPartsWhateverTheDamage)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), c_AllPhases);
    cBullets* bullets = new cBullets(m_pLevel, 0);
    // The same bullets object counts every time with no tick in between, so the memory that blocks
    // a repeated ball does not apply to it. Sixty hits give 9, or 0.15 each.
    for (int i = 0; i < 60; ++i)
        boss->Collide(bullets);
    EXPECT_NEAR(boss->GetStrike(), 9.0f, 1e-3f);
    for (int i = 0; i < e_bpCount; ++i)
        EXPECT_NE(boss->GetPartSurface(i), -1) << i;
    // The share of about 1.67 was already passed at the twelfth hit (1.8), yet no part fell and
    // the counter was not reset: 9 is still on it.
    EXPECT_GT(boss->GetDamageSinceBreak(), boss->GetDamagePerPart());
}

// Follows the damage counter by hand next to the boss's own. With a share of about 1.67 and 1
// point a hit, every second hit reaches it, so twelve hits give six draws. The total of 12 stays
// below the strength of 20, so the boss does not die on the way.
TEST_F(Boss, PartBreaksEachTimeTheDamageReachesTheShare)
{
    // A fixed seed makes the draws repeat from run to run, which the check for at least one lost
    // part relies on.
    orv_test::cSeededRandom random(11);
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), c_AllPhases);
    const float share = boss->GetDamagePerPart();
    int lost = 0;
    float since = 0.0f;
    for (int hit = 0; hit < 12; ++hit)
    {
        // A new ball for each hit: no tick passes in this loop, so a ball used twice would be
        // ignored the second time.
        cBall* ball = LiveBall(vec3(0, 0, 0), vec3(0, 1, 0));
        const int before = CountBossBreakableParts(
            std::vector<int>{boss->GetPartSurface(0), boss->GetPartSurface(1), boss->GetPartSurface(2),
                             boss->GetPartSurface(3), boss->GetPartSurface(4), boss->GetPartSurface(5),
                             boss->GetPartSurface(6), boss->GetPartSurface(7), boss->GetPartSurface(8),
                             boss->GetPartSurface(9), boss->GetPartSurface(10), boss->GetPartSurface(11),
                             boss->GetPartSurface(12)});
        boss->Collide(ball);
        since += 1.0f;
        int after = 0;
        // Starts at 1 to leave out the base. This must count the same parts as
        // CountBossBreakableParts, or the comparison with the earlier count would fail without any
        // part lost.
        for (int i = 1; i < e_bpCount; ++i)
            after += boss->GetPartSurface(i) != -1;
        if (since >= share)
        {
            // The damage counter starts again whether or not the draw found a weapon part.
            EXPECT_FLOAT_EQ(boss->GetDamageSinceBreak(), 0.0f) << hit;
            since = 0.0f;
            // A draw may come up empty and add 0 here, so only the sum over all draws is tested.
            lost += before - after;
        }
        else
        {
            EXPECT_EQ(after, before) << hit;
        }
    }
    EXPECT_GT(lost, 0);
    // Hands and base never break off at random.
    EXPECT_NE(boss->GetPartSurface(e_bpBase), -1);
    EXPECT_NE(boss->GetPartSurface(e_bpLeftHand), -1);
    EXPECT_NE(boss->GetPartSurface(e_bpRightHand), -1);
}

// Removing a bound moves the later ones down by one, so the boss must renumber the parts behind
// it. A stale index would credit a hit to the wrong part or run past the end of the list.
TEST_F(Boss, BrokenWeaponLeavesTheOthersBoundsHitTestable)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), c_AllPhases);
    boss->BreakPart(e_bpGunFirst + 1);
    EXPECT_EQ(boss->GetPartSurface(e_bpGunFirst + 1), -1);
    EXPECT_EQ(boss->GetPartBound(e_bpGunFirst + 1), -1);
    boss->BreakPart(e_bpLaserFirst);
    // Collisions are answered by the view body; both bodies lose the bounds and every remaining part
    // still names its own bound in each.
    ASSERT_EQ(boss->GetBoundCount(), static_cast<int>(boss->GetBody().GetBoundCount()));
    for (int i = 0; i < e_bpCount; ++i)
    {
        const int bound = boss->GetPartBound(i);
        if (bound == -1) continue;
        EXPECT_EQ(boss->GetBound(bound)->m_strName, GetBossPartName(i)) << i;
        EXPECT_EQ(boss->GetBody().GetBound(static_cast<unsigned>(bound))->m_strName, GetBossPartName(i)) << i;
    }
    // The last launcher began at bound 13. The gun and the laser both lay before it, so two
    // removals bring it to 11.
    EXPECT_EQ(boss->GetPartBound(e_bpShellFirst + 3), e_bpCount - 2);
}

TEST_F(Boss, FourthBossNeverLosesAPartToDamage)
{
    cBoss* boss = CreateBoss(m_pLevel, "04");
    boss->Tick();
    for (int i = 0; i < 40; ++i)
        boss->Collide(LiveBall(vec3(0, 0, 0), vec3(0, 1, 0)));
    // For this class even a direct call leaves the hand on, while other bosses do lose a hand this
    // way.
    boss->BreakPart(e_bpLeftHand);
    EXPECT_GT(boss->GetStrike(), 39.0f);
    // The first three parts are the base and the two hands.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(boss->GetPartSurface(i), -1) << i;
}

TEST_F(Boss, PhaseComesOnItsPeriodWhileTheBossStands)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossBomb, 1.0f}});
    // Standing: the patrol would start a walk, so the boss hovers in place for the test.
    boss->SetWalkSpeed(0.0f);
    // The loop adds one more after the tick that starts the phase, so steps - 1 is the number of
    // ticks run. A period of 1 s is 30 ticks; the tolerance of one covers rounding in the summed
    // time.
    int steps = 0;
    for (steps = 1; steps < 100 && boss->GetState() == cObject::e_Life; ++steps)
        boss->Tick();
    EXPECT_EQ(boss->GetState(), e_bossBomb);
    EXPECT_NEAR(steps - 1, 30, 1);
    // Without a bat nothing gathers.
    cTestBoss* other = MakeBoss(vec3(20, 10, 0), {{e_bossBomb, 0.1f}});
    // Bat id 0 leaves the level without a bat. The period of 0.1 s would be due after three ticks,
    // so thirty without a phase show that the clock stands still and is not merely slow.
    m_pLevel->m_BatId = 0;
    for (int i = 0; i < 30; ++i)
        other->Tick();
    EXPECT_EQ(other->GetState(), cObject::e_Life);
    EXPECT_FLOAT_EQ(other->GetClock().GetTime(e_bossBomb), 0.0f);
}

TEST_F(Boss, GunPhaseFiresTheBurstThenPauses)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossGuns, 50.0f}});
    boss->SetGunBurst(0.2f, 4);
    // SetState enters the phase directly, without waiting for the clock.
    boss->SetState(e_bossGuns);
    ASSERT_EQ(boss->GetState(), e_bossGuns);
    // StepBossUntil gives the number of steps until the condition held. The tests take a result
    // above 0 as success, so a phase that never ends fails at the assertion instead of hanging.
    const int steps = StepBossUntil(boss, [&] { return boss->GetState() != e_bossGuns; });
    ASSERT_GT(steps, 0);
    EXPECT_EQ(boss->GetState(), cObject::e_Life);
    EXPECT_FLOAT_EQ(boss->GetPause(), 1.5f);
    for (int i = e_bpGunFirst; i < e_bpLaserFirst; ++i)
    {
        const cBullets* gun = static_cast<const cBullets*>(m_pLevel->GetObject(boss->GetWeapon(i)));
        // The burst size is per gun: three guns with 4 bullets each.
        EXPECT_EQ(gun->GetBullets().size(), 4u) << i;
        // Aimed along the boss's heading, towards the bat below.
        EXPECT_LT(gun->GetDirection().y, 0.0f);
    }
}

TEST_F(Boss, LasersFireAfterTheTrembling)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossLasers, 50.0f}});
    boss->SetState(e_bossLasers);
    EXPECT_TRUE(boss->IsTrembling());
    // Every laser's beam reaches down to the death line.
    auto fired = [&]
    {
        for (int i = e_bpLaserFirst; i < e_bpShellFirst; ++i)
        {
            const cLaser* laser = static_cast<cLaser*>(m_pLevel->GetObject(boss->GetWeapon(i)));
            const float drop = laser->GetPos().y - m_pLevel->GetDeathLine();
            if (laser->GetBeamDirection().y >= 0.0f ||
                std::fabs(laser->GetBeamLength() * -laser->GetBeamDirection().y - drop) > 1e-3f)
                return false;
        }
        return true;
    };
    const int steps = StepBossUntil(boss, [&] { return boss->GetState() != e_bossLasers; });
    ASSERT_GT(steps, 0);
    // 35 swings of 0.05 rad at 2.5 rad/s (the first half as long) after the turn to the bat.
    EXPECT_GE(steps, 40);
    EXPECT_FALSE(boss->IsTrembling());
    EXPECT_TRUE(fired());
    EXPECT_EQ(boss->GetState(), cObject::e_Life);
    // Unlike the guns and the shells, the lasers leave no pause behind.
    EXPECT_FLOAT_EQ(boss->GetPause(), 0.0f);
}

TEST_F(Boss, SalvoFiresAShellFromEveryLauncher)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossShells, 50.0f}});
    boss->SetState(e_bossShells);
    ASSERT_GT(StepBossUntil(boss, [&] { return boss->GetState() != e_bossShells; }), 0);
    // The shells are counted over the whole level, so this also shows that no launcher fired
    // twice.
    EXPECT_EQ(CountLive(cObject::e_Shell), 4);
    EXPECT_FLOAT_EQ(boss->GetPause(), 1.5f);
}

TEST_F(Boss, BombIsLoweredThroughTheBodyAndLetGo)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossBomb, 50.0f}});
    boss->SetState(e_bossBomb);
    // The carried id stays 0 until the bomb has been made. Waiting for it first keeps the turn and
    // other preparation out of the step count below.
    ASSERT_GT(StepBossUntil(boss, [&] { return boss->GetCarried() != 0; }), 0);
    const unsigned bomb = boss->GetCarried();
    EXPECT_EQ(m_pLevel->GetObject(bomb)->GetType(), cObject::e_Bomb);
    // 8 / 5 is 1.6 s, which is 48 steps at 30 a second.
    const int steps = StepBossUntil(boss, [&] { return boss->GetState() != e_bossBomb; });
    // Eight units at speed 5.
    EXPECT_NEAR(steps, 48, 2);
    EXPECT_EQ(boss->GetState(), cObject::e_Life);
    EXPECT_EQ(boss->GetCarried(), 0u);
    // Letting go clears only the boss's record of the bomb; the object itself lives on in the
    // level.
    EXPECT_TRUE(m_pLevel->IsObject(bomb));
}

TEST_F(Boss, DiveFliesAtTheBatAndBackToTheBand)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossDive, 50.0f}});
    boss->SetState(e_bossDive);
    float lowest = boss->GetPos().y;
    const int steps = StepBossUntil(boss,
                                    [&]
                                    {
                                        // The lowest point is gathered inside the condition
                                        // because it is evaluated as the boss moves; after the
                                        // dive only the final height could be read.
                                        lowest = std::min(lowest, boss->GetPos().y);
                                        return boss->GetState() != e_bossDive;
                                    });
    ASSERT_GT(steps, 0);
    EXPECT_NEAR(lowest, Bat()->GetPos().y, 0.5f);
    // The dive ends at the low edge of the band, not at the height it started from.
    EXPECT_NEAR(boss->GetPos().y, boss->GetRangeMinY(), 1e-3f);
    EXPECT_EQ(boss->GetState(), cObject::e_Life);
}

TEST_F(Boss, BallHitStopsTheDiveAndItFliesBackAtOnce)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossDive, 50.0f}});
    boss->SetState(e_bossDive);
    // Under way down to the bat.
    ASSERT_GT(StepBossUntil(boss, [&] { return boss->GetPos().y < 0.0f; }), 0);
    const float hitAt = boss->GetPos().y;
    // The ball is placed on the boss, so the push comes while it is still descending.
    boss->Collide(LiveBall(boss->GetPos(), vec3(0, 1, 0)));
    float lowest = hitAt;
    const int steps = StepBossUntil(boss,
                                    [&]
                                    {
                                        lowest = std::min(lowest, boss->GetPos().y);
                                        return boss->GetState() != e_bossDive;
                                    });
    ASSERT_GT(steps, 0);
    // It went no further down than the push allowed and flew up to the low edge of its band.
    EXPECT_GT(lowest, Bat()->GetPos().y + 10.0f);
    EXPECT_NEAR(boss->GetPos().y, boss->GetRangeMinY(), 1e-3f);
    // Leaving the dive must put the normal walking speed back, or the patrol would go on at the
    // speed of the flight.
    EXPECT_FLOAT_EQ(boss->GetWalkSpeed(), gb().fSpeedBoss);
}

TEST_F(Boss, WhatItCollidesWith)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossDive, 50.0f}});
    cBomb* bomb = new cBomb(m_pLevel, 0);
    cBall* ball = LiveBall(vec3(0, 0, 0), vec3(0, 1, 0));
    EXPECT_FALSE(boss->CanCollide(bomb));
    EXPECT_TRUE(boss->CanCollide(ball));
    // In the dive it meets the bat until it has touched it once.
    boss->SetState(e_bossDive);
    EXPECT_TRUE(boss->CanCollide(Bat()));
    boss->Collide(Bat());
    EXPECT_FALSE(boss->CanCollide(Bat()));
    // Dying, it meets nothing and takes no more hits.
    boss->SetState(cObject::e_Death);
    // Read after the change to Death, because dying itself raises the strike to the full strength.
    // The next hit uses a new ball, so it is refused for the state and not because the ball is
    // remembered.
    const float strike = boss->GetStrike();
    EXPECT_FALSE(boss->CanCollide(ball));
    boss->Collide(LiveBall(vec3(0, 0, 0), vec3(0, 1, 0)));
    EXPECT_FLOAT_EQ(boss->GetStrike(), strike);
}

// Height alone decides between the bricks inside the band: those at 5 and 20 qualify, and 20 wins
// although both are equally far to the side.
TEST_F(Boss, BrickThrowTakesTheHighestTargetBrickInTheBand)
{
    MakeBrick(-20, 5, 1);
    cBrick* target = MakeBrick(20, 20, 1);
    MakeBrick(0, 38, 1); // above the band (0 .. 30)
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossBrickThrow, 50.0f}});
    boss->SetState(e_bossBrickThrow);
    ASSERT_EQ(boss->GetState(), e_bossBrickThrow);
    EXPECT_EQ(boss->GetTargetBrick(), target->GetId());
    const unsigned id = target->GetId();
    // The limit of 900 steps, 30 s, leaves time to fly to the brick, take it and throw it.
    ASSERT_GT(StepBossUntil(
                  boss, [&] { return boss->GetState() != e_bossBrickThrow; }, 900),
              0);
    // The throw turns the brick into a single shell: the brick goes into Death while the shell
    // flies on as an object of its own.
    EXPECT_EQ(CountLive(cObject::e_Shell), 1);
    EXPECT_EQ(m_pLevel->GetObject(id)->GetState(), cObject::e_Death);
    EXPECT_FLOAT_EQ(boss->GetPause(), 1.5f);
}

// Each refusal leaves the boss in Life. The first has no brick to take; the second has one, but
// the lost right hand alone is enough to refuse.
TEST_F(Boss, BrickThrowRefusedWithoutTargetOrHands)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossBrickThrow, 50.0f}});
    boss->SetState(e_bossBrickThrow);
    EXPECT_EQ(boss->GetState(), cObject::e_Life);
    MakeBrick(0, 20, 1);
    boss->BreakPart(e_bpRightHand);
    boss->SetState(e_bossBrickThrow);
    EXPECT_EQ(boss->GetState(), cObject::e_Life);
}

TEST_F(Boss, LostLifeDelaysAttacksButLeavesADyingBossAlone)
{
    cTestBoss* boss = MakeBoss(vec3(0, 10, 0), {{e_bossDive, 3.0f}, {e_bossGuns, 3.0f}});
    boss->SetState(e_bossGuns);
    boss->DelayAttacks(7.0f);
    EXPECT_EQ(boss->GetState(), cObject::e_Life);
    // The delay ends the running attack and takes 7 s off the gathered time. With a period of 3 s
    // the dive is now 10 s away.
    EXPECT_NEAR(boss->GetClock().GetTime(e_bossDive), -7.0f, 1e-4f);

    boss->SetState(cObject::e_Death);
    ASSERT_GT(StepBossUntil(boss, [&] { return boss->GetFire() != nullptr; }), 0);
    // Taken before the second delay. No step runs between here and the checks, so the values can
    // be compared exactly.
    const vec3 pos = boss->GetPos();
    const vec3 fall = boss->GetFallVelocity();
    const cEmitterHandle* fire = boss->GetFire();
    boss->DelayAttacks(7.0f);
    EXPECT_EQ(boss->GetState(), cObject::e_Death);
    EXPECT_FLOAT_EQ(boss->GetStrike(), boss->GetStrength());
    EXPECT_EQ(boss->GetFire(), fire);
    EXPECT_EQ(boss->GetFallVelocity().z, fall.z);
    EXPECT_EQ(boss->GetPos().z, pos.z);
    // Still -7 and not -14: a dying boss ignores the delay altogether, its clock included.
    EXPECT_NEAR(boss->GetClock().GetTime(e_bossDive), -7.0f, 1e-4f);
}

TEST_F(Boss, DeathSequenceEndsInOneReport)
{
    cTestBoss* boss = MakeBoss(vec3(-20, 10, 0), {{e_bossGuns, 50.0f}});
    MakeBoss(vec3(20, 10, 0), {{e_bossGuns, 50.0f}});
    // Set by hand for two bosses of strength 20 each. With one left over, the death must lower the
    // count without deciding the level.
    m_pLevel->m_BossCount = 2;
    m_pLevel->m_BossStrength = 40.0f;
    // Kept as ids, because the boss leaves the level during the loop and its pointer must not be
    // used after that.
    const unsigned id = boss->GetId();
    const unsigned gun = boss->GetWeapon(e_bpGunFirst);
    boss->SetState(cObject::e_Death);
    EXPECT_EQ(m_pLevel->GetObject(gun)->GetState(), cObject::e_Death);
    // The whole strength is booked on entering Death, not when the boss finally disappears.
    EXPECT_FLOAT_EQ(m_pLevel->m_BossDamage, 20.0f);
    int steps = 0;
    for (steps = 0; steps < 900 && m_pLevel->IsObject(id); ++steps)
        Step();
    EXPECT_FALSE(m_pLevel->IsObject(id));
    EXPECT_EQ(m_pLevel->m_BossCount, 1);
    EXPECT_EQ(m_pLevel->GetResult(), e_resNone);
    // Explosions, a fall of some seconds and the break-up: not a few ticks.
    EXPECT_GT(steps, 150);
    // Another two seconds, to catch a second report from something the boss left behind.
    Step(60);
    EXPECT_EQ(m_pLevel->m_BossCount, 1);
}

TEST_F(Boss, SurvivorGetsTheWholeWidthBack)
{
    cTestBoss* left = MakeBoss(vec3(-20, 10, 0), {{e_bossDive, 50.0f}});
    cTestBoss* right = MakeBoss(vec3(20, 10, 0), {{e_bossDive, 50.0f}});
    // Each made its range on leaving Birth; the first saw itself alone then.
    left->UpdateXRange();
    EXPECT_FLOAT_EQ(left->GetRangeMinX(), -40.0f);
    EXPECT_FLOAT_EQ(left->GetRangeMaxX(), -c_fBossRadius);
    EXPECT_FLOAT_EQ(right->GetRangeMinX(), c_fBossRadius);
    EXPECT_FLOAT_EQ(right->GetRangeMaxX(), 40.0f);
    m_pLevel->m_BossCount = 2;
    m_pLevel->m_BossStrength = 40.0f;
    right->SetState(cObject::e_Death);
    // Called directly to skip the long death sequence. The left boss must get its new range from
    // this call, since the test does not update it again.
    EXPECT_TRUE(m_pLevel->OnObjectDeath(right));
    EXPECT_FLOAT_EQ(left->GetRangeMinX(), -40.0f);
    EXPECT_FLOAT_EQ(left->GetRangeMaxX(), 40.0f);
}

TEST_F(Boss, PatrolStaysInsideItsBandAndRange)
{
    orv_test::cSeededRandom random(5);
    // With no periods no attack interrupts the patrol, so all 600 rounds, 20 s, test walking
    // alone. The second boss is there only to limit this one to the left half.
    cTestBoss* boss = MakeBoss(vec3(-20, 10, 0), {});
    MakeBoss(vec3(20, 10, 0), {});
    boss->UpdateXRange();
    for (int i = 0; i < 600; ++i)
    {
        boss->Tick();
        boss->Update(c_fStep);
        // The target of the walk is checked, not the position, so a bad choice shows at once and
        // not only when the boss arrives. In height a target may lie up to 5 units outside the
        // band; to the side there is no such allowance.
        const vec3 walk = boss->GetWalk().GetTarget();
        EXPECT_LE(walk.x, -c_fBossRadius + 1e-3f) << i;
        EXPECT_GE(walk.y, boss->GetRangeMinY() - 5.0f - 1e-3f) << i;
        EXPECT_LE(walk.y, boss->GetRangeMaxY() + 5.0f + 1e-3f) << i;
    }
}

} // namespace
