// The four robot kinds at work on a level that makes them by name, and what the level credits for a
// destroyed robot.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/robot_level.h"
#include "fixtures/seeded_random.h"
#include "objects/ball.h"
#include "objects/bat.h"
#include "objects/brick.h"
#include "objects/gate.h"
#include "objects/robot_kinds.h"

namespace
{

using orv_test::cRobotLevelTest;

class RobotKindsTest : public cRobotLevelTest
{
protected:
    // A reference into the row of the current difficulty. Values a robot takes on birth must be
    // written before AddLiving is called.
    cBalance& Balance() { return m_Services.balance[m_Services.difficulty]; }
    // A robot of the kind living at `pos`, without a gate.
    template <class T> T* AddLiving(const vec3& pos)
    {
        T* robot = new T(m_pLevel.get());
        robot->SetPos(pos);
        // Birth cannot be skipped, since the kinds take their strength and speed there. Setting
        // Life straight after it saves waiting for the rise.
        robot->SetState(cObject::e_Birth);
        robot->SetState(cObject::e_Life);
        return robot;
    }
    // A ball standing still at `pos`, out of the collision lists.
    cBall* AddBall(const vec3& pos, const vec3& direction = vec3(0, 1, 0))
    {
        cBall* ball = new cBall(m_pLevel.get());
        ball->SetPos(pos);
        ball->SetDirection(direction);
        // With no speed and no collision list the ball stays put and the level does not collide it
        // by itself, so the tests decide when Collide happens.
        ball->SetSpeed(0.0f);
        ball->SetListKind(cObject::e_ListNone);
        return ball;
    }
    // Steps until the robot is gone or `frames` have passed; the frames it took.
    int StepUntilGone(unsigned id, int frames)
    {
        int f = 0;
        // A result equal to `frames` can also mean that time ran out, so callers check IsObject
        // again afterwards.
        while (m_pLevel->IsObject(id) && f < frames)
        {
            Step();
            ++f;
        }
        return f;
    }
};

TEST_F(RobotKindsTest, EachKindTakesItsStrengthAndSpeedOnBirth)
{
    // Four different speeds, so that a kind reading another kind's value shows up.
    Balance().fSpeedGuard = 1.0f;
    Balance().fSpeedKamikaze = 2.0f;
    Balance().fSpeedProvider = 3.0f;
    Balance().fSpeedRepairer = 4.0f;
    const struct
    {
        cRobot* robot;
        unsigned type;
        float strength, speed;
    } kinds[] = {
        {AddLiving<cGuard>(vec3()), cObject::e_Guard, 4, 1},
        {AddLiving<cKamikaze>(vec3()), cObject::e_Kamikaze, 2, 2},
        {AddLiving<cProvider>(vec3()), cObject::e_Provider, 3, 3},
        {AddLiving<cRepairer>(vec3()), cObject::e_Repairer, 3, 4},
    };
    for (const auto& k : kinds)
    {
        EXPECT_EQ(k.robot->GetType(), k.type);
        EXPECT_EQ(k.robot->GetStrength(), k.strength) << k.type;
        EXPECT_EQ(k.robot->GetWalkSpeed(), k.speed) << k.type;
    }
    EXPECT_EQ(m_Log.entries.size(), 0u);
}

TEST_F(RobotKindsTest, AGuardRetargetsTheBallThatHitItLastAndShootsOnceTurnAndShakeAreOver)
{
    // Seeded so that the test draws the same random numbers on each run.
    orv_test::cSeededRandom seed(3);
    cGuard* guard = AddLiving<cGuard>(vec3(0, 0, 0));
    cBall* first = AddBall(vec3(10, 0, 0));
    cBall* second = AddBall(vec3(-10, 5, 0));
    guard->Collide(first);
    // A hit the guard survives sends it from Life to Aiming at that ball, with a faster turn and
    // one part lost. A part surface of -1 means the part is detached.
    EXPECT_EQ(guard->GetState(), cGuard::e_Aiming);
    EXPECT_EQ(guard->GetTarget(), first->GetId());
    EXPECT_FLOAT_EQ(guard->GetHeading().GetSpeed(), 3.2f);
    EXPECT_EQ(guard->GetPartSurface(cRobot::e_PartLeftHand), -1);
    EXPECT_TRUE(guard->GetBreak().IsActive(-1));
    // A hit during aiming replaces the target and costs another part, here the right leg, while
    // the right hand keeps its surface.
    guard->Collide(second);
    EXPECT_EQ(guard->GetTarget(), second->GetId());
    EXPECT_EQ(guard->GetPartSurface(cRobot::e_PartRightLeg), -1);
    EXPECT_EQ(guard->GetPartSurface(cRobot::e_PartRightHand), 3);
    // The turn is over within a second; the shake holds the shot until 1.5 s.
    Step(40);
    EXPECT_FALSE(guard->IsTurning());
    EXPECT_EQ(guard->GetState(), cGuard::e_Aiming);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Shell), 0);
    // At about 30 steps a second, 40 steps are 1.33 s and still inside the shake; 8 more make 1.6
    // s and release the shot.
    Step(8);
    EXPECT_EQ(guard->GetState(), cObject::e_Life);
    EXPECT_EQ(guard->GetTarget(), 0u);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Shell), 1);
    // The turning speed drops from 3.2 to 1.5 once the guard is back in Life.
    EXPECT_FLOAT_EQ(guard->GetHeading().GetSpeed(), 1.5f);

    // A target gone by the end of the turn: no shot, back to Life.
    cBall* third = AddBall(vec3(0, 10, 0));
    guard->Collide(third);
    ASSERT_EQ(guard->GetState(), cGuard::e_Aiming);
    // Removed while the guard is still turning, so its stored target id no longer leads to a ball
    // when the shot is due.
    m_pLevel->RemoveObject(static_cast<int>(third->GetId()));
    const int shells = m_pLevel->CountObjects(cObject::e_Shell);
    Step(50);
    EXPECT_EQ(guard->GetState(), cObject::e_Life);
    // Not an equality, because the earlier shell may itself disappear during these 50 steps.
    EXPECT_LE(m_pLevel->CountObjects(cObject::e_Shell), shells);
    // The fourth hit reaches the strength.
    guard->Collide(AddBall(vec3(0, 10, 0)));
    // The strength is 4 and each ball takes one point: first, second, third and this one.
    EXPECT_EQ(guard->GetState(), cObject::e_Death);
}

TEST_F(RobotKindsTest, UnderTheRobotBonusesAGuardDropsScoreCapsulesAndAimsAtTheBat)
{
    cGuard* guard = AddLiving<cGuard>(vec3(0, 0, 0));
    cBat* bat = new cBat(m_pLevel.get());
    bat->SetPos(vec3(0, m_pLevel->GetBottom(), 0));
    // The bat is created directly, so the level has to be told its id by hand before the guard can
    // aim at it.
    m_pLevel->m_BatId = static_cast<int>(bat->GetId());
    Balance().fTimeRobotScoreDelta = 0.5f;
    // Long enough to keep the guard from aiming while the capsules are tested.
    Balance().fTimeEvilGuardDelta = 100.0f;
    m_pLevel->m_TimeRobotScore = 10.0f;
    // 16 steps are about 0.53 s, just past one interval of 0.5 s, hence a single capsule.
    Step(16);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bonus), 1);
    // Ends the score bonus, so the capsule count must stay at 1 to the end of the test.
    m_pLevel->m_TimeRobotScore = 0.0f;
    guard->SetFrozen(true);
    m_pLevel->m_TimeEvilGuard = 10.0f;
    Balance().fTimeEvilGuardDelta = 0.2f;
    // 10 steps are about 0.33 s, more than the 0.2 s interval. Only the freeze can explain a guard
    // that stays in Life.
    Step(10);
    EXPECT_EQ(guard->GetState(), cObject::e_Life); // frozen: nothing
    guard->SetFrozen(false);
    Step(7);
    EXPECT_EQ(guard->GetState(), cGuard::e_Aiming);
    EXPECT_EQ(guard->GetTarget(), bat->GetId());
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bonus), 1);
}

TEST_F(RobotKindsTest, AKamikazeHitInLifeDivesWithoutItsHeadAndASecondHitKillsIt)
{
    cKamikaze* kamikaze = AddLiving<cKamikaze>(vec3(0, 0, 0));
    // The strength is 2, so the first hit leaves one point and starts the dive, and the second one
    // kills.
    kamikaze->Collide(AddBall(vec3(0, -5, 0)));
    EXPECT_EQ(kamikaze->GetState(), cKamikaze::e_Diving);
    EXPECT_EQ(kamikaze->GetPartSurface(cRobot::e_PartHead), -1);
    EXPECT_EQ(kamikaze->GetPartSurface(cRobot::e_PartLeftHand), 2);
    EXPECT_EQ(m_Services.Played(31), 1);
    // The dive has a speed of its own in the balance, apart from the walking speed taken on birth.
    EXPECT_FLOAT_EQ(kamikaze->GetWalkSpeed(), Balance().fSpeedKamikazeFall);
    kamikaze->Collide(AddBall(vec3(0, -5, 0)));
    EXPECT_EQ(kamikaze->GetState(), cObject::e_Death);
    // The credit is read after the death has had time to run its course.
    Step(40);
    EXPECT_EQ(m_Services.robots, 1);
}

TEST_F(RobotKindsTest, ADivingKamikazePastTheDeathLineIsNoKillButOneThatMeetsTheBatIs)
{
    // Set before the robot is born. After this second in Life it dives without being hit.
    Balance().fTimeKamikaze = 1.0f;
    cKamikaze* kamikaze = AddLiving<cKamikaze>(vec3(0, 0, 0));
    const unsigned id = kamikaze->GetId();
    // 29 steps stay just under the second and the 3 below pass it.
    Step(29);
    EXPECT_EQ(kamikaze->GetState(), cObject::e_Life);
    Step(3);
    ASSERT_EQ(kamikaze->GetState(), cKamikaze::e_Diving);
    // The wind-up: two seconds in place.
    const float y = kamikaze->GetPos().y;
    // The dive began at most 3 steps ago, so 55 more still fall within the 60 steps of the
    // wind-up.
    Step(55);
    EXPECT_NEAR(kamikaze->GetPos().y, y, 1e-4f);
    // Then straight down past the death line, 10 below the bat line.
    StepUntilGone(id, 120);
    EXPECT_FALSE(m_pLevel->IsObject(id));
    EXPECT_EQ(m_Services.robots, 0);

    cKamikaze* second = AddLiving<cKamikaze>(vec3(0, 0, 0));
    cBat* bat = new cBat(m_pLevel.get());
    // The bat counts as an obstacle only during the dive; in Life the two pass through each other.
    EXPECT_FALSE(second->CanCollide(bat));
    second->SetState(cKamikaze::e_Diving);
    EXPECT_TRUE(second->CanCollide(bat));
    second->Collide(bat);
    EXPECT_EQ(second->GetState(), cObject::e_Death);
    // The reward flag decides the credit. Meeting the bat leaves it on, while the wall below
    // switches it off.
    EXPECT_TRUE(second->IsRewarded());
    StepUntilGone(second->GetId(), 60);
    EXPECT_EQ(m_Services.robots, 1);

    // A wall met while diving: no kill either.
    cKamikaze* third = AddLiving<cKamikaze>(vec3(0, 0, 0));
    third->SetState(cKamikaze::e_Diving);
    third->Collide(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_WallId)));
    EXPECT_EQ(third->GetState(), cObject::e_Death);
    EXPECT_FALSE(third->IsRewarded());
}

class ProviderTest : public RobotKindsTest
{
protected:
    void SetUp() override
    {
        // Has to come first, since AddBrick needs the level that the base fixture prepares.
        RobotKindsTest::SetUp();
        // Six bricks at x from -25 to 25, one more than the five at which no provider is made any
        // more.
        for (int i = 0; i < 6; ++i)
            AddBrick(vec3(-25.0f + 10.0f * i, 30, 0));
        // The line of a destroyed brick begins with its position. That is where a provider has to
        // put the brick back, here (-20, -10, 0).
        m_pLevel->m_DestroyedBricks.push_back("-20,-10,0,brick,stone,16777215,0,2,0");
    }
};

TEST_F(ProviderTest, AProviderCarriesTheBrickOutOfTheGateSetsItDownAndLeaves)
{
    // The first slot holds the provider's period in seconds, so one comes out after about 30
    // steps. Other tests here use the second slot for the repairer and the third for the guard.
    cGate* gate = AddGate(vec3(0, 20, 0), "{1,0,0,0}");
    Step(31);
    cProvider* provider = static_cast<cProvider*>(m_pLevel->FindFirst(cObject::e_Provider));
    ASSERT_NE(provider, m_pLevel->GetNullObject());
    // The line is taken off the list as soon as the provider sets out, so a second provider cannot
    // bring the same brick.
    EXPECT_TRUE(m_pLevel->m_DestroyedBricks.empty());
    EXPECT_EQ(provider->GetGate(), gate->GetId());
    cBrick* brick = Find<cBrick>(provider->GetBrick());
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->GetStrength(), 1.0f);
    // The carried brick already counts as a target: 6 + 1 = 7.
    EXPECT_EQ(m_pLevel->m_TargetBricks, 7);
    Step(10);
    // It rides on the provider as it rises.
    ASSERT_EQ(provider->GetState(), cObject::e_Birth);
    EXPECT_GT(provider->GetRise(), 0.0f);
    EXPECT_EQ(brick->GetPos().x, provider->GetPos().x);
    EXPECT_EQ(brick->GetPos().y, provider->GetPos().y);
    // If the brick's height minus the rise stays constant over the next steps, the brick is
    // carried along and does not climb by itself.
    const float zOffset = brick->GetPos().z - provider->GetRise();
    Step(10);
    EXPECT_FLOAT_EQ(brick->GetPos().z - provider->GetRise(), zOffset);

    const unsigned id = provider->GetId();
    int frames = 0;
    // The frame counter runs on into the next loop, whose limit of 400 therefore includes the
    // walk.
    while (provider->GetState() != cProvider::e_SettingBrick && frames++ < 300)
        Step();
    ASSERT_EQ(provider->GetState(), cProvider::e_SettingBrick);
    while (provider->GetState() == cProvider::e_SettingBrick && frames++ < 400)
        Step();
    EXPECT_EQ(brick->GetPos(), vec3(-20, -10, 0));
    EXPECT_EQ(provider->GetBrick(), 0u);
    EXPECT_TRUE(provider->IsGoingToGate());
    StepUntilGone(id, 600);
    EXPECT_FALSE(m_pLevel->IsObject(id));
    EXPECT_TRUE(m_pLevel->IsObject(brick->GetId()));
    // Checked again after the provider has gone: its leaving must not drag the brick along.
    EXPECT_EQ(brick->GetPos(), vec3(-20, -10, 0));
    EXPECT_EQ(m_Services.robots, 0);
}

TEST_F(ProviderTest, AProviderKilledWhileCarryingTakesTheBrickAndOneWhoseBrickIsLostTurnsBack)
{
    AddGate(vec3(0, 20, 0), "{1,0,0,0}");
    Step(45);
    cProvider* provider = static_cast<cProvider*>(m_pLevel->FindFirst(cObject::e_Provider));
    ASSERT_NE(provider, m_pLevel->GetNullObject());
    cBrick* brick = Find<cBrick>(provider->GetBrick());
    ASSERT_NE(brick, nullptr);
    // Killing the carrier kills its brick within the same call, before any step.
    provider->SetState(cObject::e_Death);
    EXPECT_EQ(brick->GetState(), cObject::e_Death);

    // The brick died on the provider, and its line says so: the next one brings a brick from afar
    // and loses it on the way.
    Step();
    ASSERT_EQ(m_pLevel->m_DestroyedBricks.size(), 1u);
    EXPECT_EQ(m_pLevel->m_DestroyedBricks[0].substr(0, 13), "0.000,20.000,");
    // A brick due right at the gate would be set down at once. The far position gives the next
    // provider a walk during which the brick can be lost.
    m_pLevel->m_DestroyedBricks[0] = "-20,-10,0,brick,stone,16777215,0,2,0";
    provider = nullptr;
    for (int f = 0; f < 400 && !provider; ++f)
    {
        Step();
        // FindNext takes no arguments and continues the level's own search, so no other search may
        // run inside this loop. Providers not in Life are passed over, as they are still rising or
        // already dying.
        for (cObject* p = m_pLevel->FindFirst(cObject::e_Provider); p != m_pLevel->GetNullObject(); p = m_pLevel->FindNext())
        {
            if (p->GetState() == cObject::e_Life) provider = static_cast<cProvider*>(p);
        }
    }
    ASSERT_NE(provider, nullptr);
    ASSERT_FALSE(provider->IsGoingToGate());
    Find<cBrick>(provider->GetBrick())->SetState(cObject::e_Death);
    Step(2);
    EXPECT_EQ(provider->GetBrick(), 0u);
    // Standing at its gate, it arrives at once and sinks.
    EXPECT_TRUE(provider->IsGoingToGate() || provider->GetState() == cGateRobot::e_Sinking);
}

TEST_F(ProviderTest, NoProviderWhileFiveOrFewerTargetBricksRemain)
{
    for (cObject* b = m_pLevel->FindFirst(cObject::e_Brick); b != m_pLevel->GetNullObject(); b = m_pLevel->FindNext())
    {
        // Only the first brick is killed, which brings the count from 6 to 5. The break also
        // avoids going on with a search after the change.
        b->SetState(cObject::e_Death);
        break;
    }
    Step();
    EXPECT_EQ(m_pLevel->m_TargetBricks, 5);
    const size_t kept = m_pLevel->m_DestroyedBricks.size();
    // The refusal returns 0 and must leave the stored line alone, or the brick would be lost for
    // good.
    EXPECT_EQ(m_pLevel->AddRobot("provider"), 0);
    EXPECT_EQ(m_pLevel->m_DestroyedBricks.size(), kept);
}

TEST_F(RobotKindsTest, ARepairerMendsItsBrickPointByPointThenGoesBackIntoItsGate)
{
    // Half a second per point, or about 15 steps.
    Balance().fTimeRepairer = 0.5f;
    cBrick* brick = AddBrick(vec3(20, 0, 0), 2.0f);
    ASSERT_EQ(brick->GetStrike(), 2.0f);
    AddGate(vec3(-20, 20, 0), "{0,1,0,0}");
    Step(31);
    cRepairer* repairer = static_cast<cRepairer*>(m_pLevel->FindFirst(cObject::e_Repairer));
    ASSERT_NE(repairer, m_pLevel->GetNullObject());
    const unsigned id = repairer->GetId();
    EXPECT_EQ(repairer->GetBrick(), brick->GetId());
    int frames = 0;
    while (repairer->GetState() != cRepairer::e_Repairing && frames++ < 300)
        Step();
    ASSERT_EQ(repairer->GetState(), cRepairer::e_Repairing);
    // The repairer works from the brick's own position, not from beside it.
    EXPECT_NEAR((repairer->GetPos() - brick->GetPos()).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(m_Services.Played(53), 1);
    // 16 steps mend the first of the two points and the 15 after them the second.
    Step(16);
    EXPECT_EQ(brick->GetStrike(), 1.0f);
    Step(15);
    EXPECT_EQ(brick->GetStrike(), 0.0f);
    // Nothing left to mend: back to a gate and out, silently and without credit.
    EXPECT_EQ(repairer->GetState(), cObject::e_Life);
    EXPECT_TRUE(repairer->IsGoingToGate());
    StepUntilGone(id, 600);
    EXPECT_FALSE(m_pLevel->IsObject(id));
    EXPECT_EQ(m_Services.robots, 0);
    EXPECT_EQ(m_Services.Played(30), 0);
}

TEST_F(RobotKindsTest, ARepairerWithoutADamagedBrickDiesAtOnceSilentlyAndNotAsAKill)
{
    AddBrick(vec3(20, 0, 0));
    // 0 is returned here although a robot was created. It can still be found, but already in
    // Death.
    EXPECT_EQ(m_pLevel->AddRobot("repairer"), 0);
    cObject* repairer = m_pLevel->FindFirst(cObject::e_Repairer);
    ASSERT_NE(repairer, m_pLevel->GetNullObject());
    EXPECT_EQ(repairer->GetState(), cObject::e_Death);
    const unsigned id = repairer->GetId();
    Step();
    EXPECT_FALSE(m_pLevel->IsObject(id));
    EXPECT_TRUE(m_Services.sounds.empty());
    EXPECT_EQ(m_Services.robots, 0);
    // No pieces fly off either: this death leaves no visible trace.
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 0);
}

TEST_F(RobotKindsTest, RepairersFindTheirTargetsAGateFirstAndNeverTheSameBrick)
{
    cBrick* brick = AddBrick(vec3(20, 0, 0), 1.0f);
    cGate* gate = AddGate(vec3(-20, 20, 0), "{0,0,0,0}");
    // The gate is damaged after the brick was added, so choosing it first is a matter of
    // preference and not of creation order.
    gate->SetStrike(1.0f);
    cRepairer* first = new cRepairer(m_pLevel.get());
    ASSERT_TRUE(first->FindTarget());
    EXPECT_EQ(first->GetBrick(), gate->GetId());
    cRepairer* second = new cRepairer(m_pLevel.get());
    ASSERT_TRUE(second->FindTarget());
    EXPECT_EQ(second->GetBrick(), brick->GetId());
    // Both damaged objects are claimed by now, so nothing is left for a third repairer.
    cRepairer* third = new cRepairer(m_pLevel.get());
    EXPECT_FALSE(third->FindTarget());
    // A brick mended meanwhile is given up at the next look.
    brick->SetStrike(0.0f);
    // The gate is still damaged but belongs to the first repairer, so it is no substitute.
    EXPECT_FALSE(second->FindTarget());
}

TEST_F(RobotKindsTest, ADestroyedRobotCreditsThePlayerAndDelaysItsKindAtEveryGate)
{
    // Two credited robots earn a life.
    Balance().nDeadRobots = 2;
    m_pLevel->m_pRobotsLifeEffect = &m_Services.robotsLife;
    cGate* gate = AddGate(vec3(0, 30, 0), "{0,0,15,0}");
    // Runs the guard's timer down from 15, so a value above 14 later can only come from a reset.
    gate->Update(10.0f);
    const int lives = m_Services.lives;

    AddLiving<cGuard>(vec3(0, 0, 0))->SetState(cObject::e_Death);
    Step(40);
    EXPECT_EQ(m_Services.robots, 1);
    EXPECT_EQ(m_Services.statistics.m_RobotsDestroyed, 1);
    // Back to the full period at the death, counting down since.
    EXPECT_GT(gate->GetTimers()[2], 14.0f);
    // One credit of the two needed gives no life yet.
    EXPECT_EQ(m_Services.lives, lives);

    // Not while a life is lost, nor for a robot that earned nothing.
    m_pLevel->m_State = e_lvlLostLife;
    AddLiving<cGuard>(vec3(0, 0, 0))->SetState(cObject::e_Death);
    Step(40);
    // Playing again before the next guard dies, so that only its reward flag can hold back the
    // credit.
    m_pLevel->m_State = e_lvlPlaying;
    cGuard* unrewarded = AddLiving<cGuard>(vec3(0, 0, 0));
    unrewarded->SetRewarded(false);
    unrewarded->SetState(cObject::e_Death);
    Step(40);
    EXPECT_EQ(m_Services.robots, 1);

    // The second credit gives a life and starts the count again.
    AddLiving<cKamikaze>(vec3(0, 0, 0))->SetState(cObject::e_Death);
    Step(40);
    EXPECT_EQ(m_Services.lives, lives + 1);
    // The count towards the next life starts over, while the statistics keep the total of 2.
    EXPECT_EQ(m_Services.robots, 0);
    EXPECT_EQ(m_Services.robotsLife.restarts, 1);
    EXPECT_EQ(m_Services.statistics.m_RobotsDestroyed, 2);
}

TEST_F(RobotKindsTest, TheLevelDropsAScoreCapsuleFromEveryRobotAtItsEndAndTheRobotsDie)
{
    cGuard* guard = AddLiving<cGuard>(vec3(5, 5, 0));
    // Set before the state, because the change to Finish acts at once: the guard is dead and its
    // capsule there before any step.
    m_pLevel->SetResult(e_resComplete);
    m_pLevel->SetState(e_lvlFinish);
    EXPECT_EQ(guard->GetState(), cObject::e_Death);
    cObject* bonus = m_pLevel->FindFirst(cObject::e_Bonus);
    ASSERT_NE(bonus, m_pLevel->GetNullObject());
    // The capsule appears where the guard stood.
    EXPECT_EQ(bonus->GetPos().x, 5.0f);
    // The level's end credits nothing.
    Step(40);
    EXPECT_EQ(m_Services.robots, 0);
}

} // namespace
