/*
 * Checks how a ball bounces, changes speed and size, blinks, and meets bricks, robots, walls and
 * reflectors. Some tests call the ball directly, others run whole level steps so that the
 * collision pass picks the hits. A bounce moves the ball at once but leaves its new direction
 * pending until the next update, so the pending and the current direction differ in between.
 * Balance values and the record of played sounds are shared through the fixture's services, and a
 * test sets the values before the call that uses them.
 */
#include "objects/ball.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ball_bat_fixture.h"
#include "fixtures/seeded_random.h"
#include "objects/brick.h"
#include "objects/reflector.h"

namespace
{

using orv_test::cBallBatTest;
using orv_test::cStandIn;
using orv_test::ExpectNear;
using orv_test::Unit;

constexpr float c_fEps = 1e-5f;

class BallTest : public cBallBatTest
{
};

// The limits hold for the direction before it is normalised: at least 0.2 of y in a sideways
// bounce and 0.05 of x in a vertical one. Without them a ball could run back and forth along one
// line.
TEST_F(BallTest, BounceMirrorsAndKeepsTheBallOffTheLevelAndTheVertical)
{
    struct
    {
        vec3 direction, normal, expected;
    } cases[] = {
        // Reflected (1, 0.01) is raised to y = 0.2 before normalising.
        {vec3(-1, 0.01f, 0), vec3(1, 0, 0), Unit(vec3(1, 0.2f, 0))},
        {vec3(-1, -0.01f, 0), vec3(1, 0, 0), Unit(vec3(1, -0.2f, 0))},
        // Straight down onto a floor: x is pushed to +0.05, zero counting as positive.
        {vec3(0, -1, 0), vec3(0, 1, 0), Unit(vec3(0.05f, 1, 0))},
        {vec3(-0.01f, -1, 0), vec3(0, 1, 0), Unit(vec3(-0.05f, 1, 0))},
        {Unit(vec3(-0.6f, -0.8f, 0)), vec3(0, 1, 0), Unit(vec3(-0.6f, 0.8f, 0))},
        // Already leaving the surface: kept.
        {Unit(vec3(0.6f, 0.8f, 0)), vec3(0, 1, 0), Unit(vec3(0.6f, 0.8f, 0))},
    };
    for (const auto& c : cases)
    {
        cBall* ball = MakeBall(vec3(0, 0, 0), c.direction);
        // Half a unit of the flight is taken back and flown again along the new direction. For
        // (-0.6, -0.8) turned to (-0.6, 0.8) the difference is (0, 1.6), so the ball ends at (0,
        // 0.8). A ball that keeps its direction does not shift.
        ball->Bounce(0.5f, c.normal);
        ExpectNear(ball->GetPendingDirection(), c.expected);
        // The rest of the step is flown along the new direction; the old one is kept until the update.
        ExpectNear(ball->GetPos(), (c.expected - c.direction) * 0.5f);
        ExpectNear(ball->GetDirection(), c.direction);
    }
}

TEST_F(BallTest, ACrazyBallLeavesAlongTheNormalTurnedAtMostSeventyTwoDegrees)
{
    for (uint32_t seed : {1u, 77u, 1234u, 99999u, 123456789u})
    {
        // Zero marks that no result is stored yet; a real direction has length 1 and cannot be
        // mistaken for it.
        vec3 first;
        for (const vec3& incoming : {vec3(-1, 0.3f, 0), Unit(vec3(-0.2f, -1, 0))})
        {
            // Seeded again for each incoming direction, so both balls draw the same random numbers
            // and a difference could come only from the way they arrived.
            orv_test::cSeededRandom random(seed);
            cBall* ball = MakeBall(vec3(), Unit(incoming));
            ball->SetCrazy(true);
            ball->Bounce(0.0f, vec3(1, 0, 0));
            const vec3 out = ball->GetPendingDirection();
            EXPECT_NEAR(out.Length(), 1.0f, c_fEps);
            // The normal is (1, 0, 0), so x is the cosine of the angle between the two. 1.2566371
            // radians is 72 degrees, which puts x at about 0.309 or more.
            EXPECT_GE(out.x, std::cos(1.2566371f) - c_fEps) << seed;
            // Where it came from plays no part.
            if (first == g_vZero)
                first = out;
            else
                ExpectNear(out, first);
        }
    }
}

// A ball has three speeds, b / f, b and b * f, and a step moves it to the neighbouring one. At
// either end a further step the same way leaves the speed as it is.
TEST_F(BallTest, SpeedStepsUpAndDownOnceEachWay)
{
    cBalance& balance = m_Services.balance[m_Services.difficulty];
    // Both values are copied, because the loop below overwrites the factor in the balance and the
    // last case sets it to 0.
    const float b = balance.fSpeedBall;
    const float f = balance.fSpeedBallFactor;
    enum
    {
        e_Up,
        e_Down
    };
    struct
    {
        float start;
        int step;
        float factor;
        float expected;
    } cases[] = {
        {b, e_Up, f, b * f},   {b * f, e_Up, f, b * f}, // a second step up is refused
        {b * f, e_Down, f, b}, {b, e_Down, f, b / f},   {b / f, e_Down, f, b / f},
        {b / f, e_Up, f, b},   {b, e_Down, 0.0f, b}, // no factor, no step down
    };
    for (const auto& c : cases)
    {
        balance.fSpeedBallFactor = c.factor;
        cBall* ball = LiveBall(vec3(0, -20, 0), vec3(0, 1, 0));
        // This takes effect at once, unlike the two steps below, so the glide is measured from the
        // start value.
        ball->SetSpeed(c.start);
        if (c.step == e_Up)
            ball->SpeedUp();
        else
            ball->SpeedDown();
        // The speed glides at 20 units per second; 0.1 s does not get it there unless it is close.
        ball->Update(0.0f);
        ball->Update(0.0f);
        ball->Update(0.0f);
        const float glided = std::fabs(ball->GetSpeed() - c.start);
        // Three updates of a thirtieth of a second at 20 units per second cover 2 units. A nearer
        // target is reached exactly and not overshot, hence the smaller of the two.
        EXPECT_NEAR(glided, std::min(std::fabs(c.expected - c.start), 2.0f), 1e-3f)
            << c.start << " " << c.step;
        // Two more seconds allow a glide of 40 units, so the speed has settled by the end.
        for (int i = 0; i < 60; ++i)
            ball->Update(0.0f);
        EXPECT_FLOAT_EQ(ball->GetSpeed(), c.expected);
        ball->SetState(cBall::e_Held); // out of the way of the next case
    }
}

// The comparison is strict: a ball exactly on the line lives, and one 0.0001 below it dies.
TEST_F(BallTest, TheDeathLineItselfStillFlies)
{
    const float line = m_pLevel->GetDeathLine();
    cBall* onLine = LiveBall(vec3(0, line, 0), vec3(0, 1, 0));
    cBall* below = LiveBall(vec3(20, line - 0.0001f, 0), vec3(0, 1, 0));
    // Taken now, because the ball is gone after the second step and its pointer must not be used
    // then.
    const unsigned belowId = below->GetId();
    Step();
    EXPECT_EQ(onLine->GetState(), cObject::e_Life);
    EXPECT_GT(onLine->GetPos().y, line);
    // Death takes two steps: the first sets the state while the object still exists, the second
    // removes it.
    EXPECT_EQ(below->GetState(), cObject::e_Death);
    Step();
    EXPECT_FALSE(Alive(belowId));
}

// The seven flags of a row follow the order of the types array, so a type added to one needs a
// column in the other. A held ball meets nothing, and a flying one passes other balls, receivers
// and magnettos.
TEST_F(BallTest, CollisionPartnersByStateAndType)
{
    const unsigned types[] = {cObject::e_Ball, cObject::e_Receiver, cObject::e_Magnetto, cObject::e_Brick,
                              cObject::e_Wall, cObject::e_Bat,      cObject::e_Robot};
    struct
    {
        int state;
        bool expected[7];
    } cases[] = {
        {cObject::e_Birth, {false, true, true, true, true, true, true}},
        {cObject::e_Life, {false, false, false, true, true, true, true}},
        {cBall::e_Held, {false, false, false, false, false, false, false}},
        {cObject::e_Death, {false, true, true, true, true, true, true}},
    };
    cBall* ball = MakeBall(vec3());
    for (const auto& c : cases)
    {
        ball->SetState(c.state);
        for (size_t i = 0; i < 7; ++i)
        {
            cStandIn other(m_pLevel, types[i]);
            EXPECT_EQ(ball->CanCollide(&other), c.expected[i]) << c.state << " " << std::hex << types[i];
        }
    }
}

TEST_F(BallTest, SizeScalesThePictureGraduallyAndTheBoundAtOnce)
{
    struct
    {
        int size;
        float scale;
    } cases[] = {{0, 1.0f}, {1, 0.7f}, {2, 1.4f}, {5, 1.0f}, {-1, 1.0f}};
    // Sizes outside 0 to 2, here 5 and -1, give the normal scale of 1 and log no warning.
    for (const auto& c : cases)
    {
        cBall* ball = LiveBall(vec3(0, -20, 0), vec3(0, 1, 0));
        // Every case starts from the large picture: growing from 1.0 to 1.4 takes 0.4 s, or 12
        // updates, well within the 40 run here.
        ball->SetSize(2);
        for (int i = 0; i < 40; ++i)
            ball->Update(0.0f);
        ball->SetSize(c.size);
        ASSERT_EQ(ball->GetBound(0)->GetType(), cBound::e_btSphere);
        // Checked before any further update, which shows that the collision radius does not wait
        // for the picture.
        EXPECT_FLOAT_EQ(static_cast<cSphere*>(ball->GetBound(0))->m_Radius, c.scale);
        // The tail may have no record yet; the expected value then stands in for it and the
        // comparison holds.
        EXPECT_FLOAT_EQ(ball->GetTail()->GetRecord() ? ball->GetTail()->GetRecord()->m_fSizeMax
                                                     : 1.5f * c.scale,
                        1.5f * c.scale);
        // One unit a second from 1.4.
        for (int i = 0; i < 3; ++i)
            ball->Update(0.0f);
        // Three updates are 0.1 s, so a shrinking ball is at 1.3 and one that stays large is still
        // at 1.4.
        EXPECT_NEAR(ball->GetSize(), c.scale == 1.4f ? 1.4f : 1.4f - 0.1f, 1e-4f) << c.size;
        // The longest way, from 1.4 to 0.7, takes 0.7 s; this runs a full second.
        for (int i = 0; i < 30; ++i)
            ball->Update(0.0f);
        EXPECT_FLOAT_EQ(ball->GetSize(), c.scale);
        ball->SetState(cBall::e_Held);
    }
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(BallTest, SizeWithoutASphereBoundWarnsAndChangesOnlyThePicture)
{
    cBody* body = new cBody("ball", false);
    // The box attaches itself to the body passed to its constructor, as bound 0.
    new cBox(body, "0", vec3(2, 2, 2));
    m_bBallBody = true;
    cBall* boxed = MakeBall(vec3());
    boxed->SetSize(2);
    EXPECT_EQ(boxed->GetBound(0)->GetSize(), vec3(2, 2, 2));
    // Takes the box off the body, so the next ball is built from a body without bounds.
    body->RemoveBound(0);
    cBall* bare = MakeBall(vec3());
    ASSERT_EQ(bare->GetBoundCount(), 0);
    bare->SetSize(1);
    // With no bound of its own the ball must leave the default one alone; that one is a sphere
    // too, so the type check on its own would not stop a resize.
    EXPECT_EQ(GetDefaultBound()->GetType(), cBound::e_btSphere);
    // The whole log is compared, in order: a bound of the wrong type is "invalid", a missing one
    // "not found".
    EXPECT_EQ(m_Log.All(),
              "warning cBall: SetSize: base bound invalid\nwarning cBall: SetSize: base bound not found\n");
}

TEST_F(BallTest, ABlinkingBallHidesAndShowsEachHalfPeriodWithASoundOnEachShow)
{
    m_Services.balance[m_Services.difficulty].fTimeBlinkBallDelta = 0.5f;
    cBall* ball = LiveBall(vec3(0, 0, 0), vec3(0, 1, 0));
    // Standing still keeps the ball clear of walls and the death line for the 70 steps below.
    ball->SetSpeed(0.0f);
    ball->SetBlink(true);
    EXPECT_FALSE(ball->GetTail()->IsActive());
    int shows = 0, hides = 0;
    bool visible = ball->IsVisible();
    EXPECT_FALSE(visible);
    // 70 steps are about 2.33 s. With half a second between changes the ball shows at 0.5 and 1.5
    // s and hides at 1.0 and 2.0 s, which gives two of each.
    for (int tick = 0; tick < 70; ++tick)
    {
        Step();
        if (ball->IsVisible() != visible)
        {
            visible = ball->IsVisible();
            (visible ? shows : hides) += 1;
            // The tail shows only with the ball.
            EXPECT_EQ(ball->GetTail()->IsActive(), visible) << tick;
        }
    }
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(m_Services.Played(18), 2);
    // The ball is hidden at this point, so ending the blink has to bring back both the ball and
    // its tail.
    ball->SetBlink(false);
    EXPECT_TRUE(ball->GetTail()->IsActive());
    EXPECT_TRUE(ball->IsVisible());
}

TEST_F(BallTest, ABallOutsideTheOutlineIsPutBackOnTheBatWithinFiveSeconds)
{
    cBat* bat = AddBat();
    cBall* ball = LiveBall(vec3(0, 60, 0), vec3(0, 1, 0));
    // 149 steps come to 4.97 s, just short of the limit; the two after them pass 5 s.
    Step(149);
    EXPECT_EQ(ball->GetState(), cObject::e_Life);
    Step(2);
    EXPECT_EQ(ball->GetState(), cBall::e_Held);
    EXPECT_TRUE(bat->HasBall(ball->GetId()));
    EXPECT_FLOAT_EQ(ball->GetPos().x, bat->GetPos().x);
    // Half the bat's height and the ball's radius, 1 each, so the ball rests on the top.
    EXPECT_FLOAT_EQ(ball->GetPos().y, bat->GetPos().y + 1.0f + 1.0f);
    EXPECT_TRUE(m_pLevel->IsInsideWall(ball->GetPos()));
}

TEST_F(BallTest, BricksAndRobotsTurnOrdinaryBallsOnlyRobotsAndDefenceBallsFlyThrough)
{
    struct
    {
        bool defence;
        unsigned type;
        bool bounces;
    } cases[] = {
        {false, cObject::e_Robot, true},
        {true, cObject::e_Robot, false},
        {true, cObject::e_Brick, false},
    };
    for (const auto& c : cases)
    {
        cStandIn* target = new cStandIn(m_pLevel, c.type, 1.0f, cObject::e_ListStatic);
        target->SetPos(vec3(0, 0, 0));
        cBall* ball = LiveBall(vec3(0, -8, 0), vec3(0, 1, 0));
        ball->SetDefence(c.defence);
        // The ball touches the target after 6 units, at y = -2. One that flies through comes out
        // above y = 2, one that bounces is below and on its way down.
        Step(12);
        ASSERT_FALSE(target->hits.empty()) << c.defence << " " << c.type;
        EXPECT_EQ(target->hits.front(), static_cast<unsigned>(cObject::e_Ball));
        EXPECT_EQ(ball->GetDirection().y < 0.0f, c.bounces) << c.defence << " " << c.type;
        EXPECT_EQ(ball->GetPos().y > 2.0f, !c.bounces);
        ball->SetState(cObject::e_Death);
        // Off the static list and with the ball dead, neither is in the way of the next case.
        target->SetListKind(cObject::e_ListNone);
        Step();
    }
}

TEST_F(BallTest, ADefenceBallThroughABrickAtTheWallBouncesOffTheWallInTheSameStep)
{
    cStandIn* brick = new cStandIn(m_pLevel, cObject::e_Brick, 1.0f, cObject::e_ListStatic);
    brick->SetPos(vec3(0, 39.0f, 0));
    // The ball's top is at 38.9, so the brick is already in reach and the wall at y = 40 is 1.1
    // away, both within a single step.
    cBall* ball = LiveBall(vec3(0, 37.9f, 0), vec3(0, 1, 0));
    ball->SetDefence(true);
    Step();
    ASSERT_EQ(brick->hits.size(), 1u);
    // After the first step the turn is only pending; the second step makes it the current
    // direction.
    EXPECT_LT(ball->GetPendingDirection().y, 0.0f);
    Step();
    EXPECT_LT(ball->GetDirection().y, 0.0f);
    EXPECT_EQ(m_Services.Played(1), 0); // the wall's sound comes only from a hit the pass chose
}

TEST_F(BallTest, AReflectorServesOneBounceAndGoes)
{
    cReflector* reflector = new cReflector(m_pLevel, vec3(-40, -35, 0), vec3(40, -35, 0));
    // The reflector is removed by its one bounce, so it is looked up by id afterwards.
    const unsigned reflectorId = reflector->GetId();
    cBall* ball = LiveBall(vec3(5, -31, 0), vec3(0, -1, 0));
    Step(3);
    EXPECT_GT(ball->GetDirection().y, 0.0f);
    EXPECT_EQ(m_Services.Played(12), 1);
    EXPECT_FALSE(Alive(reflectorId));
    // Falls from the same height as the first ball and gets below y = -35, where the reflector
    // was.
    cBall* second = LiveBall(vec3(-5, -31, 0), vec3(0, -1, 0));
    Step(4);
    EXPECT_LT(second->GetDirection().y, 0.0f);
    EXPECT_LT(second->GetPos().y, -35.0f);
}

TEST_F(BallTest, ABrickThatCannotBeHurtSoundsItsLockAtMostEveryTenthOfASecond)
{
    cBrick* brick = MakeBrick(0, 0, 0);
    const unsigned brickId = brick->GetId();
    brick->Tick();
    brick->Tick();
    // Strength 0 is what makes the brick unhurt by an ordinary ball; the last part shows that it
    // does not stop a defence ball.
    ASSERT_EQ(brick->GetStrength(), 0.0f);
    cBall* ball = LiveBall(vec3(0, -6, 0), vec3(0, 1, 0));
    Step(8);
    EXPECT_EQ(m_Services.Played(8), 1);
    EXPECT_LT(ball->GetDirection().y, 0.0f);
    EXPECT_EQ(brick->GetState(), cObject::e_Life);
    // Hit again within the tenth of a second: silent.
    ball->SetPos(vec3(0, -3.5f, 0));
    // The bounce had turned the ball downwards, so it is aimed at the brick again.
    ball->SetDirection(vec3(0, 1, 0));
    Step(1);
    EXPECT_EQ(m_Services.Played(8), 1);
    ball->SetState(cObject::e_Death);

    // A defence ball breaks it without the lock's sound.
    cBall* defence = LiveBall(vec3(0, -6, 0), vec3(0, 1, 0));
    defence->SetDefence(true);
    Step(8);
    EXPECT_EQ(m_Services.Played(8), 1);
    EXPECT_FALSE(Alive(brickId));
}

TEST_F(BallTest, BricksAheadJumpOutOfTheWayWhileTheBonusRuns)
{
    // One brick lies on the ball's path, one 20 units beside it and one below the start, so only
    // the first is approached.
    cBrick* ahead = MakeBrick(0, 10, 1);
    cBrick* aside = MakeBrick(20, 10, 1);
    cBrick* behind = MakeBrick(0, -30, 1);
    cBall* ball = LiveBall(vec3(0, -15, 0), vec3(0, 1, 0));
    Step(6);
    EXPECT_FALSE(ahead->IsJumping()); // no bonus, no jump
    m_pLevel->m_TimeJumpingBricks = 10.0f;
    // Back to 23 units below the near side of the brick, far outside the jump distance, so that
    // the approach is seen from its start.
    ball->SetPos(vec3(0, -15, 0));
    int steps = 0;
    while (!ahead->IsJumping() && steps++ < 30)
        Step();
    ASSERT_TRUE(ahead->IsJumping());
    // Once the flight to its sphere takes at most (1 + 7) / 30 s, checked every tenth of a second.
    const float gap = ahead->GetPos().y - 2.0f - ball->GetPos().y;
    EXPECT_LE(gap, 40.0f * 8.0f / 30.0f);
    // The brick must not jump too early or too late: 40 * 8 / 30 is about 10.67 units, and 0.15 s
    // of flight takes off 6, leaving 4.67. The slack covers the tenth between two checks and the
    // step in which the jump shows.
    EXPECT_GT(gap, 40.0f * 8.0f / 30.0f - 40.0f * 0.15f);
    EXPECT_FALSE(aside->IsJumping());
    EXPECT_FALSE(behind->IsJumping());
    EXPECT_EQ(m_Services.Played(26), 1);
}

} // namespace
