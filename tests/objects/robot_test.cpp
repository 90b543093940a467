// The robot base, the gate robot and the walking robot on a level with the robot models: damage and
// its clamp, the alternating hit sounds, pushes, long turns, deaths with and without the effect, the
// rise out of a gate, the view body, the way back to a gate and the wander.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/robot_level.h"
#include "fixtures/seeded_random.h"
#include "graphics/scene.h"
#include "objects/ball.h"
#include "objects/bullets.h"
#include "objects/explosion.h"
#include "objects/laser.h"
#include "objects/shells.h"
#include "objects/gate_robot.h"
#include "objects/mesh_break.h"
#include "objects/robot.h"

namespace
{

using orv_test::cRobotLevelTest;

// Objects are made with new and handed the level, and the tests never delete them. Where a step
// may remove one, they ask the level by an id saved beforehand instead of touching the pointer.
class RobotTest : public cRobotLevelTest
{
protected:
    // A bare robot of the first model, living at `pos`.
    cRobot* AddRobot(const vec3& pos, float strength = 3.0f)
    {
        cRobot* robot = new cRobot(m_pLevel.get());
        robot->SetBase("rob01", "rob01");
        robot->SetStrength(strength);
        robot->SetPos(pos);
        robot->SetState(cObject::e_Life);
        return robot;
    }
    cBall* AddBall(const vec3& pos, const vec3& direction)
    {
        cBall* ball = new cBall(m_pLevel.get());
        ball->SetPos(pos);
        ball->SetDirection(direction);
        return ball;
    }
};

// Strike counts damage upwards: 0 is unhurt and the strength is the ceiling. With strength 2, a
// hit of 5 on a strike of 1 would make 6 and is held at 2; a repair of 3 on 1 would make -2 and is
// held at 0.
TEST_F(RobotTest, TheStrikeStaysWithinZeroAndTheStrength)
{
    cRobot* robot = AddRobot(vec3(), 2.0f);
    struct
    {
        float start, change, expected;
    } const cases[] = {
        {0.0f, -1.0f, 0.0f}, // SetStrike below 0
        {1.0f, 5.0f, 2.0f},  // a hit past the strength
        {1.0f, 0.5f, 1.5f},
        {1.0f, -3.0f, 0.0f}, // a repair below 0
    };
    for (const auto& c : cases)
    {
        robot->SetStrike(c.start);
        if (c.change >= 0.0f)
            robot->Hit(c.change);
        else
            robot->Repair(-c.change);
        EXPECT_EQ(robot->GetStrike(), c.expected) << c.start << " " << c.change;
    }
    robot->SetStrike(-4.0f);
    EXPECT_EQ(robot->GetStrike(), 0.0f);
}

// A ball hit is worth 1. The first robot goes from 1 to its full 2 and dies inside Collide, with
// no tick in between; the second takes two hits, reaches 2 of 5 and lives.
TEST_F(RobotTest, ABallHitUpToTheStrengthKillsInTheSameCollideAndHitSoundsAlternate)
{
    cRobot* a = AddRobot(vec3(-10, 0, 0), 2.0f);
    cRobot* b = AddRobot(vec3(10, 0, 0), 5.0f);
    cBall* ball = AddBall(vec3(0, -10, 0), vec3(0, 1, 0));
    a->SetStrike(1.0f);
    a->Collide(ball);
    EXPECT_EQ(a->GetStrike(), 2.0f);
    EXPECT_EQ(a->GetState(), cObject::e_Death);
    b->Collide(ball);
    b->Collide(ball);
    EXPECT_EQ(b->GetState(), cObject::e_Life);
    EXPECT_EQ(b->GetStrike(), 2.0f);
    // The dying robot played its death sound between its hit sound and the next robot's.
    const std::vector<int> hits = [&] {
        // The sounds are kept in playing order, so dropping all but 9 and 10 leaves the
        // alternation. It is shared between robots: a gets 9, b gets 10 and then 9. A turn kept
        // per robot would give 9, 9, 10.
        std::vector<int> h;
        for (int s : m_Services.sounds)
            if (s == 9 || s == 10) h.push_back(s);
        return h;
    }();
    EXPECT_EQ(hits, (std::vector<int>{9, 10, 9}));
    EXPECT_EQ(m_Services.Played(30), 1);
    // The hit shakes and pushes along the ball's way.
    EXPECT_EQ(b->GetShakeTime(), 0.0f);
    EXPECT_TRUE(b->IsPushed());
    // Two hits in a row still leave 25, so a new push replaces the running one instead of adding
    // to it.
    EXPECT_FLOAT_EQ(b->GetPush().Get().y, 25.0f);
}

// Bullets add a strike of 1 and the laser its beam's 2.5, and of these two the bullets alone push.
// An explosion or a shell kills outright with the strike still at 0, so a death need not show in
// the strike. The bomb passes CanCollide yet leaves the robot unchanged.
TEST_F(RobotTest, WhatEachKindOfHitDoes)
{
    cBullets* bullets = new cBullets(m_pLevel.get(), 0);
    bullets->SetDirection(vec3(1, 0, 0));
    cLaser* laser = new cLaser(m_pLevel.get(), 0);
    laser->SetBeam(2.5f, 1.0f);
    cObject* explosion = new cExplosion(m_pLevel.get(), 3.0f);
    cObject* shell = new cShell(m_pLevel.get());
    cObject* bomb = new cBomb(m_pLevel.get(), 0);
    const struct
    {
        cObject* other;
        float strike;
        bool dies, pushed;
    } cases[] = {
        {bullets, 1.0f, false, true}, {laser, 2.5f, false, false}, {explosion, 0.0f, true, false},
        {shell, 0.0f, true, false},   {bomb, 0.0f, false, false},
    };
    for (const auto& c : cases)
    {
        cRobot* robot = AddRobot(vec3(), 3.0f);
        EXPECT_TRUE(robot->CanCollide(c.other) || c.other == explosion || c.other == shell) << c.other->GetType();
        robot->Collide(c.other);
        EXPECT_EQ(robot->GetStrike(), c.strike) << c.other->GetType();
        EXPECT_EQ(robot->GetState() == cObject::e_Death, c.dies) << c.other->GetType();
        EXPECT_EQ(robot->IsPushed(), c.pushed) << c.other->GetType();
    }
    // Explosions and shells reach robots by calling them, never through the pass.
    cRobot* robot = AddRobot(vec3(), 3.0f);
    EXPECT_FALSE(robot->CanCollide(explosion));
    EXPECT_FALSE(robot->CanCollide(shell));
    robot->SetState(cObject::e_Death);
    EXPECT_FALSE(robot->CanCollide(bullets));
}

// No walk is ordered, so the robot goes where it faces, along +x into the wall. Turning round
// takes the heading from 0 to pi or to -pi; either will do, hence fabs.
TEST_F(RobotTest, ARobotWalkingFreelyIntoAWallTurnsAwayThenWalksOff)
{
    cRobot* robot = AddRobot(vec3(37, 0, 0));
    cObject* wall = m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_WallId));
    ASSERT_TRUE(robot->CanCollide(wall));
    int frames = 0;
    while (!robot->IsTurning() && frames++ < 60)
        Step();
    ASSERT_TRUE(robot->IsTurning());
    EXPECT_FLOAT_EQ(std::fabs(robot->GetHeading().GetTarget()), 3.1415927f);
    // The robot still stands beside the wall while it turns. If it could collide during that time,
    // a further contact could start the turn again.
    EXPECT_FALSE(robot->CanCollide(wall));
    Step(90);
    EXPECT_LT(robot->GetPos().x, 37.0f);
    EXPECT_LT(robot->GetDirection().x, -0.99f);
}

// The push starts at 25 units a second and loses 60 a second, so it ends after 25 / 60 = 0.417 s
// and covers 25 * 25 / 120 = 5.2 units. Eight steps of 0.05 s make 0.40 s, which is too short, so
// the ninth ends it.
TEST_F(RobotTest, APushDecaysWithinItsTimeAndTheWalkResumesFromWhereItLeftTheRobot)
{
    cRobot* robot = AddRobot(vec3(0, 0, 0));
    robot->WalkTo(vec3(0, 20, 0));
    robot->Update(0.5f);
    const float walked = robot->GetPos().y;
    EXPECT_NEAR(walked, 0.65f, 1e-4f);
    robot->Push(vec3(1, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(robot->GetPush().Get().x, 25.0f);
    // 25 / 60 s to stop; the walk waits meanwhile.
    float dt = 0.05f;
    int steps = 0;
    while (robot->IsPushed() && steps < 100)
    {
        robot->Update(dt);
        ++steps;
    }
    EXPECT_EQ(steps, 9); // 0.45 s: the first step at or past 25/60
    const vec3 pushed = robot->GetPos();
    // The tolerance covers the coarse steps: summing the speeds at the start of the nine steps,
    // 25, 22 and so on down to 1, times 0.05 gives 5.85, and the speeds at their ends give 4.6.
    EXPECT_NEAR(pushed.x, 25.0f * 25.0f / 120.0f, 0.7f);
    // The walk waited, but for the last step, where the push ended.
    EXPECT_NEAR(pushed.y, walked, 1.3f * dt + 1e-4f);
    EXPECT_TRUE(robot->IsWalking());
    EXPECT_EQ(robot->GetWalk().GetTarget(), vec3(0, 20, 0));
    robot->Update(0.5f);
    // On from the pushed place towards the old target.
    EXPECT_GT(robot->GetPos().y, walked);
    EXPECT_LT(robot->GetPos().x, pushed.x);
}

// The angle runs straight through the numbers, not by the shorter way across pi. From 3 to -3 is 6
// radians at 1.5 a second, so 4 s: it is at 0 after 2 s, at -2.85 after 3.9 s and at -3 after 4 s.
TEST_F(RobotTest, ATurnFromThreeToMinusThreeGoesThroughZero)
{
    cRobot* robot = AddRobot(vec3());
    robot->TurnTo(3.0f);
    robot->Update(10.0f);
    ASSERT_FLOAT_EQ(robot->GetAngle(), 3.0f);
    robot->TurnToDirection(vec3(std::cos(-3.0f), std::sin(-3.0f), 0.0f));
    EXPECT_TRUE(robot->IsTurning());
    robot->Update(2.0f);
    EXPECT_NEAR(robot->GetAngle(), 0.0f, 1e-4f);
    robot->Update(1.9f);
    EXPECT_TRUE(robot->IsTurning());
    robot->Update(0.1f);
    EXPECT_FALSE(robot->IsTurning());
    EXPECT_NEAR(robot->GetAngle(), -3.0f, 1e-5f);
    // The world matrix faces the heading.
    EXPECT_NEAR(robot->GetWorld().m[0], std::cos(-3.0f), 1e-5f);
}

TEST_F(RobotTest, ADeathWithoutTheEffectGoesNextTickSilentlyAndOneWithItBreaksApartForASecond)
{
    cRobot* quiet = AddRobot(vec3(-10, 0, 0));
    const unsigned quietId = quiet->GetId();
    // The effect has to be switched off before the death is set, because SetState itself plays the
    // sound and starts the breaking: the second robot below shows both before any step has run.
    quiet->SetDeathEffect(false);
    quiet->SetState(cObject::e_Death);
    Step();
    EXPECT_FALSE(m_pLevel->IsObject(quietId));
    EXPECT_EQ(m_Services.Played(30), 0);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 0);
    EXPECT_EQ(m_pLevel->deaths, (std::vector<unsigned>{cObject::e_Robot}));

    cRobot* loud = AddRobot(vec3(10, 0, 0));
    const unsigned loudId = loud->GetId();
    loud->SetState(cObject::e_Death);
    EXPECT_EQ(m_Services.Played(30), 1);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_MeshBreak), 1);
    for (int part = 0; part < cRobot::e_PartCount; ++part)
        EXPECT_EQ(loud->GetPartSurface(part), -1);
    EXPECT_TRUE(loud->GetBreak().IsActive(-1));
    EXPECT_TRUE(loud->GetBreak().IsActive(2));
    Step(25);
    EXPECT_TRUE(m_pLevel->IsObject(loudId));
    Step(10);
    EXPECT_FALSE(m_pLevel->IsObject(loudId));
}

TEST_F(RobotTest, AMissingPartIsWarnedOnceAndNeverDetached)
{
    // Surfaces are numbered by their place in this list: base 0, head 1, l_hand 2, r_hand 3. With
    // l_leg absent, r_leg is number 4, so a surface index must be looked up by name.
    m_Assets.AddMesh("legless", {"base", "head", "l_hand", "r_hand", "r_leg"});
    cRobot* robot = new cRobot(m_pLevel.get());
    robot->SetBase("legless", "rob01");
    EXPECT_EQ(CountLog("surface with name 'l_leg' not found in mesh 'legless'"), 1);
    EXPECT_EQ(m_Log.entries.size(), 1u);
    EXPECT_EQ(robot->GetPartSurface(cRobot::e_PartLeftLeg), -1);
    EXPECT_EQ(robot->GetPartSurface(cRobot::e_PartRightLeg), 4);
    robot->DetachPart(cRobot::e_PartLeftLeg);
    EXPECT_EQ(robot->GetBreak().GetPartCount(), 0u);

    // Unknown names fall back to the defaults with a warning each.
    cRobot* unknown = new cRobot(m_pLevel.get());
    m_Log.entries.clear();
    unknown->SetBase("nothing", "nobody");
    EXPECT_EQ(CountLog("mesh with name 'nothing' not found! Use default mesh."), 1);
    EXPECT_EQ(CountLog("body with name 'nobody' not found"), 1);
}

// Shake time counts up from 0 and is -1 when no shake runs. It stands at 1 after the first second;
// 0.6 s more would make 1.6, past its end, so it goes back to -1.
TEST_F(RobotTest, AFrozenRobotStandsStillButAShakeStillRuns)
{
    cRobot* robot = AddRobot(vec3());
    robot->WalkTo(vec3(0, 20, 0));
    robot->TurnTo(1.0f);
    m_pLevel->SetRobotFrozen(robot, true);
    ASSERT_TRUE(robot->IsFrozen());
    robot->Shake(vec3(1, 0, 0));
    robot->Update(1.0f);
    EXPECT_EQ(robot->GetPos(), vec3());
    EXPECT_EQ(robot->GetAngle(), 0.0f);
    EXPECT_EQ(robot->GetShakeTime(), 1.0f);
    robot->Update(0.6f);
    EXPECT_EQ(robot->GetShakeTime(), -1.0f);
    // The order to turn outlives the freeze: once thawed, the robot takes it up again without a
    // new TurnTo.
    m_pLevel->SetRobotFrozen(robot, false);
    robot->Update(0.5f);
    EXPECT_GT(robot->GetAngle(), 0.0f);
}

// A living robot rocks about its own x axis by 0.02 of its walk speed a second, turning over at
// 0.08 either way; a frozen one holds its angle.
TEST_F(RobotTest, ARobotRocksByItsWalkSpeedBetweenTwoLimits)
{
    cRobot* robot = AddRobot(vec3(0, 10, 0));
    const float speed = robot->GetWalkSpeed();
    ASSERT_GT(speed, 0.0f);
    robot->Update(0.5f);
    EXPECT_NEAR(robot->GetRock(), 0.5f * speed * 0.02f, 1e-6f);
    // In this matrix order the rock is applied first, about the robot's own x axis, and the world
    // matrix then places the result. Swapped, the rock would also swing the robot's position about
    // the world axis.
    mat4 rock;
    rock.SetRotationAxis(vec3(1, 0, 0), robot->GetRock());
    const mat4 expected = rock * robot->GetWorld();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(robot->GetRenderMatrix()[i], expected[i], 1e-6f) << i;

    // Past the limit it stands at the limit and turns back.
    robot->Update(0.08f / (speed * 0.02f));
    // That time alone would bring the angle from 0 to the limit, and half a second had already
    // run, so it would overshoot. The excess is dropped, and the next half second counts down from
    // exactly 0.08.
    EXPECT_FLOAT_EQ(robot->GetRock(), 0.08f);
    robot->Update(0.5f);
    EXPECT_NEAR(robot->GetRock(), 0.08f - 0.5f * speed * 0.02f, 1e-6f);
    robot->Update(10.0f);
    EXPECT_FLOAT_EQ(robot->GetRock(), -0.08f);

    m_pLevel->SetRobotFrozen(robot, true);
    robot->Update(0.5f);
    EXPECT_FLOAT_EQ(robot->GetRock(), -0.08f);
}

// A reflection at a level line keeps the x part of the direction and flips the sign of y, so a
// heading of -0.5 becomes 0.5.
TEST_F(RobotTest, ARobotLeavingItsBandTurnsBackAsIfReflected)
{
    // Below the bat line plus the robot distance, heading down and to the right.
    cRobot* robot = AddRobot(vec3(0, m_pLevel->GetBottom() + 1.0f, 0));
    robot->TurnTo(-0.5f);
    robot->Update(10.0f);
    robot->Tick();
    EXPECT_FLOAT_EQ(robot->GetHeading().GetTarget(), 0.5f);
}

// Gate robots.

class GateRobotTest : public RobotTest
{
protected:
    // The gate is held by id, so a robot may keep one that no longer names a working gate. The
    // walk speed given here also sets how fast the robot rises.
    cGateRobot* AddRising(cGate* gate, float speed = 5.0f)
    {
        cGateRobot* robot = new cGateRobot(m_pLevel.get());
        robot->SetBase("rob02", "rob02");
        robot->SetStrength(3.0f);
        robot->SetWalkSpeed(speed);
        robot->SetGate(gate->GetId());
        robot->SetPos(gate->GetPos());
        robot->Tick(); // None to Birth
        return robot;
    }
};

// The rise moves at the walk speed of 5 while the gate is open: 0 after the first second, 5 after
// the open one, still 5 while the gate closes, and 10 after the last. At 10 the robot is out, and
// the next tick brings it to life.
TEST_F(GateRobotTest, ARobotRisesOnlyWhileItsGateStandsOpenAndDiesWhenTheGateIsDestroyed)
{
    cGate* gate = AddGate(vec3(0, 20, 0), "{0,0,0,0}");
    Step();
    ASSERT_EQ(gate->GetState(), cObject::e_Life);
    cGateRobot* robot = AddRising(gate);
    ASSERT_EQ(robot->GetState(), cObject::e_Birth);
    robot->Update(1.0f);
    EXPECT_EQ(robot->GetRise(), 0.0f);
    gate->SetState(cGate::e_Open);
    robot->Update(1.0f);
    EXPECT_FLOAT_EQ(robot->GetRise(), 5.0f);
    EXPECT_FLOAT_EQ(robot->GetRenderPos().z, 5.0f);
    gate->SetState(cGate::e_Closing);
    robot->Update(1.0f);
    EXPECT_FLOAT_EQ(robot->GetRise(), 5.0f);
    gate->SetState(cGate::e_Open);
    robot->Update(1.0f);
    robot->Tick();
    EXPECT_EQ(robot->GetState(), cObject::e_Life);

    cGateRobot* second = AddRising(gate);
    gate->SetState(cObject::e_Death);
    // Told to die, the gate goes to its own destroyed state inside SetState, and the robot still
    // rising from it dies in the same call. The first robot is already out and no longer depends
    // on the gate.
    EXPECT_EQ(gate->GetState(), cGate::e_Destroyed);
    EXPECT_EQ(second->GetState(), cObject::e_Death);
    EXPECT_EQ(robot->GetState(), cObject::e_Life);
}

TEST_F(GateRobotTest, ARisingRobotWhoseGateStopsWorkingDiesOnTheNextUpdate)
{
    cGate* gate = AddGate(vec3(0, 20, 0), "{0,0,0,0}");
    cGateRobot* robot = AddRising(gate);
    robot->Update(0.01f);
    EXPECT_EQ(robot->GetState(), cObject::e_Birth);
    // Id 0 names no gate. Here no dying gate tells the robot, so it has to find the loss itself in
    // Update.
    robot->SetGate(0);
    robot->Update(0.01f);
    EXPECT_EQ(robot->GetState(), cObject::e_Death);
}

TEST_F(GateRobotTest, TheViewBodyIsTheOwnBodyAtRiseZeroAndFollowsTheSeenPlaceWhenRaised)
{
    // The scene manager is global. The test makes one only if there is none and destroys only the
    // one it made, so a manager set up elsewhere stays in place.
    const bool ownScenes = GetScenes() == nullptr;
    if (ownScenes) CreateSceneManager();
    cScene* scene = new cScene("robots", false);
    scene->GetCamera().LookAt(vec3(0, -100, 100), vec3(0, 0, 0), vec3(0, 0, 1));
    m_pLevel->SetScene("robots");
    ASSERT_NE(m_pLevel->GetCurrentCamera(), nullptr);

    cGate* gate = AddGate(vec3(0, 0, 0), "{0,0,0,0}");
    cGateRobot* robot = AddRising(gate);
    robot->SetState(cObject::e_Life);
    robot->SetFrozen(true); // stands where it is
    robot->Update(0.01f);
    robot->Tick();
    const cBound* own = robot->GetBody().GetBound(0);
    const cBound* view = robot->GetViewBody().GetBound(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFrame(0), own->GetFrame(0));

    robot->SetRise(10.0f);
    robot->Update(0.01f);
    robot->Tick();
    // The ray from the eye through (0, 0, 10) meets the plane at y = 100 / 9.
    EXPECT_NEAR(view->GetFrame(0).m[13], 100.0f / 9.0f, 1e-3f);
    EXPECT_NEAR(view->GetFrame(0).m[12], 0.0f, 1e-4f);
    EXPECT_EQ(robot->GetBound(0), robot->GetViewBody().GetBound(0));

    // The level goes back to scene index 0 before the manager is destroyed, so that it does not go
    // on using the scene made here.
    m_pLevel->m_SceneIndex = 0;
    if (ownScenes) DestroySceneManager();
}

TEST_F(GateRobotTest, ARobotSinksIntoAWorkingGateAndLeavesSilentlyWithoutCredit)
{
    cGate* gate = AddGate(vec3(0, 30, 0), "{0,0,0,0}");
    cGate* other = AddGate(vec3(20, 30, 0), "{0,0,0,0}");
    cGateRobot* robot = AddRising(gate, 10.0f);
    robot->SetRise(10.0f);
    robot->SetState(cObject::e_Life);
    robot->SetPos(vec3(0, 0, 0));
    // Its gate is destroyed on the way: the first working gate instead.
    ASSERT_TRUE(robot->GoToGate());
    gate->SetState(cObject::e_Death);
    // In this step the robot finds its gate gone and picks the other. The walk from (0, 0) to (20,
    // 30) is about 36 units, some 3.6 s at speed 10, and the frame limit of the loop below ends
    // the test if it never arrives.
    Step();
    EXPECT_EQ(robot->GetGate(), other->GetId());
    int frames = 0;
    while (robot->GetState() == cObject::e_Life && frames++ < 300)
        Step();
    ASSERT_EQ(robot->GetState(), cGateRobot::e_Sinking);
    EXPECT_FALSE(robot->IsGoingToGate());
    EXPECT_NEAR(robot->GetPos().x, 20.0f, 1e-3f);
    EXPECT_EQ(other->GetRobotsInside(), 1);
    // The gate opens for it; it sinks at its walk speed, and dies without effect or credit.
    const unsigned id = robot->GetId();
    Step(20);
    EXPECT_EQ(other->GetState(), cGate::e_Open);
    EXPECT_LT(robot->GetRise(), 10.0f);
    EXPECT_GT(robot->GetRise(), 0.0f);
    Step(30);
    EXPECT_FALSE(m_pLevel->IsObject(id));
    EXPECT_EQ(m_Services.robots, 0);
    EXPECT_EQ(m_Services.Played(30), 0);
}

TEST_F(GateRobotTest, WithoutAnyWorkingGateARobotWalksOffIntoTheFirstQuadrant)
{
    orv_test::cSeededRandom seed(1234);
    cGate* gate = AddGate(vec3(0, 30, 0), "{0,0,0,0}");
    cGateRobot* robot = AddRising(gate);
    robot->SetState(cObject::e_Life);
    gate->SetState(cObject::e_Death);
    EXPECT_FALSE(robot->GoToGate());
    EXPECT_EQ(robot->GetGate(), 0u);
    EXPECT_FALSE(robot->IsWalking());
    const float a = robot->GetHeading().GetTarget();
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.5707964f);
}

TEST_F(GateRobotTest, AWalkingRobotToldToTurnEndsAtTheAngleWhileWandering)
{
    orv_test::cSeededRandom seed(99);
    cWalkingRobot* robot = new cWalkingRobot(m_pLevel.get());
    robot->SetBase("rob01", "rob01");
    robot->SetStrength(3.0f);
    robot->SetState(cObject::e_Life);
    robot->Tick();
    ASSERT_TRUE(robot->GetWander().IsMoving());
    robot->Update(0.5f);
    const float offset = robot->GetWander().Get();
    ASSERT_NE(offset, 0.0f);
    // The wander adds an offset to the angle. TurnTo stops the wander but keeps that offset, so
    // the turn has to make up for it: with an offset of 0.1 the heading would go to 0.9 for a
    // final angle of 1.
    robot->TurnTo(1.0f);
    EXPECT_FALSE(robot->GetWander().IsMoving());
    robot->Update(5.0f);
    EXPECT_NEAR(robot->GetAngle(), 1.0f, 1e-5f);
    EXPECT_EQ(robot->GetWander().Get(), offset);
}

} // namespace
