// The normal level's rules one by one: the counters, the states its tick moves through, robots and
// random bricks, the developer keys, and every bonus kind it is given with its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/input.h"
#include "fixtures/impact_level.h"
#include "level/game_services.h"
#include "objects/ball.h"
#include "objects/bat.h"
#include "objects/boss.h"
#include "objects/brick.h"
#include "objects/bullets.h"
#include "objects/flak.h"
#include "objects/flak_requests.h"
#include "objects/reflector.h"
#include "platform/dinput8.h"
#include "platform/sdl_event_test_util.h"
#include "platform/window.h"

namespace
{

using orv::cInput;
using orv_test::cStandIn;

// A boss whose dive and gun phases come round every three seconds.
class cPhaseBoss : public cBoss
{
public:
    explicit cPhaseBoss(cLevel* level) : cBoss(level)
    {
        // Both phases get the same period, so their clocks gather equal time and the Lost life
        // test can compare both with one reading.
        SetPeriod(e_bossDive, 3.0f);
        SetPeriod(e_bossGuns, 3.0f);
    }
};

using ImpactTest = orv_test::cImpactTest;

TEST_F(ImpactTest, TargetBricksAreCountedAsTheyAreBuiltDroppedAndDestroyed)
{
    // Two inside the outline, one outside it, one without strength.
    Feed(Record({"0,10,0,brick,stone,255,0,1,0", "10,10,0,brick,stone,255,0,1,0",
                 "60,10,0,brick,stone,255,0,1,0", "-10,10,0,brick,stone,255,0,0,0"}));
    EXPECT_EQ(m_pLevel->GetLevelKind(), 1);
    EXPECT_EQ(m_pLevel->GetName(), "impact");
    // The brick at x 60 lies outside the walls and the last one has 0 in the eighth field, its
    // strength, so two of the four count.
    EXPECT_EQ(m_pLevel->m_TargetBricks, 2);
    cBrick* outside = BrickAt(2);
    EXPECT_EQ(outside->GetListKind(), cObject::e_ListNone) << "the brick outside left the lists";
    EXPECT_TRUE(m_pLevel->IsObject(outside->GetId())) << "but stays registered";
    EXPECT_EQ(m_pLevel->AddBrick("1,2,3"), 0) << "a line that makes nothing counts nothing";
    EXPECT_EQ(m_pLevel->m_TargetBricks, 2);

    cBrick* first = BrickAt(0);
    // The line is taken while the brick still exists, because the step below handles its death and
    // the level's record is compared with it afterwards.
    const orv::string line = first->GetParams();
    first->SetState(cObject::e_Death);
    // Both bricks die in the same tick, yet the count drops from 2 to 1, since the outside one was
    // never in it.
    outside->SetState(cObject::e_Death);
    Step();
    EXPECT_EQ(m_pLevel->m_TargetBricks, 1);
    EXPECT_EQ(m_pLevel->m_DestroyedBricks, std::vector<orv::string>{line})
        << "only the target brick's line is kept";
}

TEST_F(ImpactTest, ALevelWithoutTargetBricksIsCompletedAtTheFirstPlayingTick)
{
    Feed(Record({"60,10,0,brick,stone,255,0,1,0", "0,10,0,brick,stone,255,0,0,0"}));
    EXPECT_EQ(m_pLevel->m_TargetBricks, 0);
    // At most three steps are allowed for leaving Start, so a level stuck there fails below
    // instead of looping. The step after the loop is the first one in Playing and moves the level
    // to Finish.
    for (int i = 0; i < 3 && m_pLevel->GetState() == e_lvlStart; ++i)
        Step();
    Step();
    EXPECT_EQ(m_pLevel->states, (std::vector<int>{e_lvlStart, e_lvlPlaying, e_lvlFinish}));
    EXPECT_EQ(m_pLevel->GetResult(), e_resComplete);
}

TEST_F(ImpactTest, AFinishedLevelLosesNoLifeAndEndsWithoutItsBat)
{
    struct cCase
    {
        const char* what;
        bool ballDies;
        bool batGone;
    };
    for (const cCase& c : {cCase{"a ball lost while the bat flies off", true, false},
                           cCase{"the bat killed while the level waits", false, true}})
    {
        SCOPED_TRACE(c.what);
        // Both cases run on one level and one set of services, so the records of the first must go
        // before the second is judged.
        m_Services.endedLevels.clear();
        m_pLevel->states.clear();
        const int lives = m_Services.lives;
        Play(Row(1));
        m_pLevel->SetResult(e_resComplete);
        m_pLevel->SetState(e_lvlFinish);
        m_pLevel->SetState(e_lvlLostLife);
        EXPECT_EQ(m_pLevel->GetState(), e_lvlFinish) << "Finish refuses Lost life";
        if (c.ballDies)
        {
            // The counter is forced so that the new ball passes for the last one: it starts at 1,
            // AddBall makes it 2 and the decrement below brings it back to 1. The ball's death
            // then takes it to 0, which in play would cost a life.
            m_pLevel->m_Balls = 1;
            cBall* ball =
                static_cast<cBall*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBall(""))));
            --m_pLevel->m_Balls;
            ball->SetState(cObject::e_Death);
            Step();
            EXPECT_EQ(m_pLevel->GetState(), e_lvlFinish);
        }
        if (c.batGone) m_pLevel->RemoveObject(m_pLevel->m_BatId);
        // The wait is capped at 450 steps, fifteen seconds, and stops as soon as the end is
        // reported.
        for (int i = 0; i < 30 * 15 && m_Services.endedLevels.empty(); ++i)
            Step();
        EXPECT_EQ(m_Services.lives, lives);
        ASSERT_EQ(m_Services.endedLevels.size(), 1u);
        EXPECT_EQ(m_pLevel->GetResult(), e_resComplete);
        EXPECT_EQ(m_pLevel->GetState(), e_lvlNone);
        EXPECT_EQ(std::count(m_pLevel->states.begin(), m_pLevel->states.end(), e_lvlLostLife), 0);
    }
}

TEST_F(ImpactTest, TheBatGlidesToTheCentreAfterALostLife)
{
    struct cCase
    {
        float x;
        int ticks; // until the level starts again
    };
    // At 0.9 the bat already counts as centred, so the first tick restarts the level. From 30
    // units away the glide takes 71 ticks, about 2.4 seconds.
    for (const cCase& c : {cCase{0.9f, 1}, cCase{-30.0f, 71}})
    {
        SCOPED_TRACE(c.x);
        Play(Row(1));
        Bat()->SetPosXYZ(c.x, m_pLevel->GetBottom(), 0.0f);
        m_pLevel->states.clear();
        m_pLevel->SetState(e_lvlLostLife);
        int ticks = 0;
        // The cap lies well above 71, so a bat that never arrives fails the tick count instead of
        // hanging the test.
        while (m_pLevel->GetState() == e_lvlLostLife && ticks < 200)
        {
            m_pLevel->Tick();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(m_pLevel->GetState(), e_lvlStart);
        EXPECT_EQ(Bat()->GetState(), cObject::e_Birth);
    }
}

TEST_F(ImpactTest, ALostLifeClearsTheBulletsInFlightAndKillsBallsAndRobots)
{
    Play(Row(3));
    cStandIn* guard = new cStandIn(m_pLevel.get(), cObject::e_Guard);
    cPhaseBoss* boss = new cPhaseBoss(m_pLevel.get());
    boss->SetState(cObject::e_Life);
    ASSERT_TRUE(m_pLevel->OnBonus(5));
    Bat()->FireGun(true);
    // Ten steps put bullets in flight and let the boss's clocks gather some time, so that both
    // have something to lose when the life goes.
    for (int i = 0; i < 10; ++i)
        Step();
    cObject* bullets = m_pLevel->FindFirst(cObject::e_Bullets);
    ASSERT_NE(bullets, m_pLevel->GetNullObject());
    ASSERT_FALSE(static_cast<cBullets*>(bullets)->GetBullets().empty());
    // The restart subtracts from the clock instead of resetting it: 0.33 s gathered becomes -6.67.
    // The reading must therefore be taken before the state changes.
    const float gathered = boss->GetClock().GetTime(e_bossDive);
    m_pLevel->SetState(e_lvlLostLife);
    // No step runs between the state change and these checks, so the clearing and the deaths have
    // to happen inside SetState itself.
    EXPECT_TRUE(static_cast<cBullets*>(bullets)->GetBullets().empty());
    EXPECT_EQ(guard->GetState(), cObject::e_Death);
    EXPECT_EQ(boss->GetState(), cObject::e_Life) << "a boss restarts instead";
    EXPECT_NEAR(boss->GetClock().GetTime(e_bossDive), gathered - 7.0f, 1e-4f) << "its attacks wait 7 s";
    EXPECT_NEAR(boss->GetClock().GetTime(e_bossGuns), gathered - 7.0f, 1e-4f);
    EXPECT_EQ(Bat()->GetState(), cObject::e_Death);
}

TEST_F(ImpactTest, TheFlakClockHelpsWithFiveBricksLeftAndOutlivesTheLevel)
{
    Play(Row(6));
    // The queue is shared beyond this level, so requests left by earlier play must be dropped
    // before counting.
    ClearFlakRequestQueue();
    // Eight seconds exceed the seven-second period, so help that ignored the brick count would
    // have fired by now.
    for (int i = 0; i < 30 * 8; ++i)
        m_pLevel->Tick();
    EXPECT_TRUE(GetFlakRequests().empty()) << "six target bricks: no help";
    EXPECT_EQ(cImpact::GetFlakClock(), 0.0f);

    BrickAt(0)->SetState(cObject::e_Death);
    m_pLevel->Tick();
    ASSERT_EQ(m_pLevel->m_TargetBricks, 5);
    int ticks = 0;
    // The tick that brought the count down to five is not counted here. Seven seconds at thirty
    // ticks a second then give exactly 210.
    while (GetFlakRequests().empty() && ticks < 400)
    {
        m_pLevel->Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 210) << "every 7 s";
    ASSERT_EQ(GetFlakRequests().size(), 1u);
    // The first brick is looked up afresh, because the one that held index 0 earlier died above.
    EXPECT_EQ(GetFlakRequests().front().targetId, static_cast<int>(BrickAt(0)->GetId()))
        << "the first target";
    EXPECT_EQ(cImpact::GetFlakClock(), 0.0f);

    for (int i = 0; i < 30; ++i)
        m_pLevel->Tick();
    const float clock = cImpact::GetFlakClock();
    // Thirty ticks add up to about one second; the bound of 0.9 leaves room for rounding.
    EXPECT_GT(clock, 0.9f);
    Feed(Record(Row(2)));
    // The comparison is exact because Feed must neither reset nor advance the clock, which belongs
    // to the class and not to one level.
    EXPECT_EQ(cImpact::GetFlakClock(), clock) << "a new level keeps the clock";
}

TEST_F(ImpactTest, TripleBallGivesTwoCompanionsToEachBall)
{
    Play(Row(3));
    Bat()->ReleaseBalls();
    cBall* up = Balls().front();
    // The direction has length 1, as 0.36 + 0.64 = 1.
    up->SetDirectionXYZ(0.6f, 0.8f, 0.0f);
    cBall* down = static_cast<cBall*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBall(""))));
    down->SetDirectionXYZ(0.0f, -1.0f, 0.0f);
    down->SetSpeed(33.0f);
    down->SetPos(vec3(5.0f, 2.0f, 0.0f));
    ASSERT_EQ(m_pLevel->m_Balls, 2);
    m_Services.sounds.clear();
    EXPECT_TRUE(m_pLevel->OnBonus(3));
    const std::vector<cBall*> balls = Balls();
    // Two balls with two companions each make 2 + 2 * 2 = 6. The new ones follow the old in the
    // list: indexes 2 and 3 belong to the first ball, 4 and 5 to the falling one.
    ASSERT_EQ(balls.size(), 6u);
    EXPECT_EQ(m_pLevel->m_Balls, 6);
    EXPECT_EQ(std::count(m_Services.sounds.begin(), m_Services.sounds.end(), 14), 1);
    // The falling ball's companions leave at 45 degrees left and right of straight up.
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(balls[4]->GetDirection().x, h, 1e-5f);
    EXPECT_NEAR(balls[4]->GetDirection().y, h, 1e-5f);
    EXPECT_NEAR(balls[5]->GetDirection().x, -h, 1e-5f);
    EXPECT_NEAR(balls[5]->GetDirection().y, h, 1e-5f);
    // Speed and position are taken over from the parent ball; just the direction differs.
    EXPECT_EQ(balls[5]->GetSpeed(), 33.0f);
    EXPECT_EQ(balls[5]->GetPos(), vec3(5.0f, 2.0f, 0.0f));
}

TEST_F(ImpactTest, ReflectorsLieUnderTheBatLineOrAboveTheSideWalls)
{
    struct cCase
    {
        const char* what;
        float bottom;
        float first, second;
        float halfWidth;
    };
    // With the bat line at -30 the first reflector lies 5 below it and the next another 0.5 lower.
    // With the line at -40 that place would be under the walls' ends, so both lie at -39.5, half a
    // unit above the ends, and do not stack.
    for (const cCase& c : {cCase{"under the bat line", -30.0f, -35.0f, -35.5f, 40.0f},
                           cCase{"the bat line below the walls' ends", -40.0f, -39.5f, -39.5f, 40.0f}})
    {
        SCOPED_TRACE(c.what);
        cThemeLevel record = Record(Row(1));
        // The outline runs up the left side, across the top and down the right side, and stays
        // open at the bottom.
        record.wall = "-40,-40 -40,40 40,40 40,-40";
        record.bottom = c.bottom;
        Feed(record);
        m_pLevel->OnBonus(16);
        m_pLevel->OnBonus(16);
        std::vector<float> heights;
        for (cObject* o = m_pLevel->FindFirst(cObject::e_Reflector); o != m_pLevel->GetNullObject();
             o = m_pLevel->FindNext())
            heights.push_back(o->GetPos().y);
        ASSERT_EQ(heights.size(), 2u);
        EXPECT_FLOAT_EQ(heights[0], c.first);
        EXPECT_FLOAT_EQ(heights[1], c.second);
    }
    m_pLevel->Clear();
    m_pLevel->OnBonus(16);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Reflector), 0) << "no wall, no reflector";
}

TEST_F(ImpactTest, BonusBricksAreMarkedOneAfterTheOther)
{
    Play(Row(6));
    m_Services.balance[m_Services.difficulty].nBonusBricks = 3;
    const float delta = gb().fTimeBonusBricks;
    m_Services.sounds.clear();
    EXPECT_TRUE(m_pLevel->OnBonus(14));
    EXPECT_TRUE(m_Services.bonusList.added.empty()) << "no list entry";
    std::vector<int> marks; // update at which each brick was marked
    // The span covers three intervals plus thirty spare updates. An interval of 0.5 s at thirty
    // updates a second gives about 45 + 30 = 75.
    const int updates = static_cast<int>(std::ceil(delta * 3 / c_fStep)) + 30;
    for (int u = 0; u < updates; ++u)
    {
        const long before = std::count(m_Services.sounds.begin(), m_Services.sounds.end(), 24);
        m_pLevel->UpdateBonusBricks(c_fStep);
        // A mark is recognised by its sound: when the count of sound 24 grows during an update,
        // that update marked a brick.
        if (std::count(m_Services.sounds.begin(), m_Services.sounds.end(), 24) > before)
        {
            marks.push_back(u);
            if (marks.size() < 3)
            {
                EXPECT_NE(m_pLevel->m_pBonusBrickShine, nullptr);
            }
        }
    }
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0], 0) << "the first at once";
    // Marks can fall only on whole updates, so the interval may be off by up to one step.
    EXPECT_NEAR((marks[2] - marks[1]) * c_fStep, delta, c_fStep);
    EXPECT_EQ(m_pLevel->m_pBonusBrickShine, nullptr) << "the last one shows none";
    EXPECT_EQ(m_pLevel->m_BonusBricks, 0);
    int marked = 0;
    for (int i = 0; i < 6; ++i)
        marked += BrickAt(i)->GetBonus() == 10;
    EXPECT_EQ(marked, 3);
}

TEST_F(ImpactTest, HelpShotsGoAtBricksAndEndWithoutThem)
{
    Play(Row(2));
    ClearFlakRequestQueue();
    EXPECT_TRUE(m_pLevel->OnBonus(33));
    m_pLevel->UpdateHelp(c_fStep);
    ASSERT_EQ(GetFlakRequests().size(), 1u) << "the first shot at once";
    // Giving both bricks a bonus leaves the help shots without a target, which is what must end
    // the timer before its time.
    for (int i = 0; i < 2; ++i)
        BrickAt(i)->SetBonus(10);
    for (int i = 0; i < 90 && m_pLevel->m_TimeHelp != 0.0f; ++i)
        m_pLevel->UpdateHelp(c_fStep);
    EXPECT_EQ(m_pLevel->m_TimeHelp, 0.0f) << "ended early: no brick without a bonus";
    EXPECT_EQ(GetFlakRequests().size(), 1u);
}

TEST_F(ImpactTest, EveryBonusKind)
{
    Play(Row(4));
    cFlak* flak = new cFlak(m_pLevel.get());
    flak->SetState(cObject::e_Life);
    // Helpful kinds last longer by this factor and harmful ones shorter, so the table multiplies
    // for kinds such as 8 and divides for kinds such as 25.
    const float f = GetBonusTimeFactor();
    const cBalance& b = gb();
    struct cCase
    {
        int kind;
        bool handled;
        int sound;             // -1: none of the level's own
        // A pointer to member lets the single loop below read a different timer of the same level
        // for each row.
        float cImpact::*timer; // null: no timer of the normal level
        float duration;
    };
    // The rows share one level and nothing is ended between them, so their effects pile up. The
    // checks after the loop rely on this: the balls must carry all five effects together.
    const cCase cases[] = {
        {1, true, 13, nullptr, 0},
        {2, true, 39, nullptr, 0},
        {3, true, 14, nullptr, 0},
        {6, true, 39, nullptr, 0},
        {8, true, 15, &cImpact::m_TimeBallDefence, b.fTimeBallDefence * f},
        {9, true, 42, nullptr, 0},
        {14, true, 39, nullptr, 0},
        {15, true, 16, &cImpact::m_TimeBallExplosive, b.fTimeBallExplosive * f},
        {16, true, 39, nullptr, 0},
        {18, true, 39, nullptr, 0},
        {20, true, 17, nullptr, 0},
        {22, true, 43, nullptr, 0},
        {23, true, 40, nullptr, 0},
        {25, true, 49, &cImpact::m_TimeCrazyBall, b.fTimeCrazyBall / f},
        {27, true, 18, &cImpact::m_TimeBlinkBall, b.fTimeBlinkBall / f},
        {29, true, 48, &cImpact::m_TimeDrunkBall, b.fTimeDrunkBall / f},
        {33, true, 39, &cImpact::m_TimeHelp, b.fTimeHelp * f},
        {35, true, -1, &cImpact::m_TimeFlaksOff, b.fTimeFlaksOff / f},
        {0, false, -1, nullptr, 0},
        {12, false, -1, nullptr, 0},
        {17, false, -1, nullptr, 0},
        {28, false, -1, nullptr, 0},
        {34, false, -1, nullptr, 0},
        {37, false, -1, nullptr, 0},
    };
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        m_Services.sounds.clear();
        m_Log.entries.clear();
        // The counter is read anew for each row, since even an unknown kind raises it by one.
        const int caught = m_Services.statistics.m_BonusesCaught;
        EXPECT_EQ(m_pLevel->OnBonus(c.kind), c.handled);
        EXPECT_EQ(m_Services.statistics.m_BonusesCaught, caught + 1) << "every catch counts";
        if (c.sound >= 0)
        {
            EXPECT_EQ(std::count(m_Services.sounds.begin(), m_Services.sounds.end(), c.sound), 1);
        }
        if (c.kind == 35)
        {
            // The whole list is compared here, so an additional sound from the level itself would
            // fail, while the other rows count just their own sound.
            EXPECT_EQ(m_Services.sounds, std::vector<int>{41}) << "no sound of its own: the flak's breakage";
        }
        if (c.timer)
        {
            EXPECT_FLOAT_EQ((*m_pLevel).*(c.timer), c.duration);
        }
        EXPECT_EQ(Logged("OnBonus: unknown bonus " + std::to_string(c.kind) + "\n"), c.handled ? 0u : 1u);
    }
    EXPECT_FLOAT_EQ(m_pLevel->m_TimeMagnet, b.fTimeBatMagnet * f);
    EXPECT_FLOAT_EQ(m_pLevel->m_TimeBatAttraction, b.fTimeBatAttraction * f);
    EXPECT_EQ(m_pLevel->m_BonusBricks, b.nBonusBricks);
    EXPECT_EQ(flak->GetState(), cFlak::e_Off);
    for (cBall* ball : Balls())
    {
        EXPECT_TRUE(ball->IsDefence() && ball->IsExplosive() && ball->IsCrazy() && ball->IsBlink() &&
                    ball->IsDrunk());
    }

    // Ending each kind undoes it; the rest is left to the base.
    m_pLevel->OnBonusEnd(8);
    m_pLevel->OnBonusEnd(35);
    EXPECT_EQ(m_pLevel->m_TimeBallDefence, 0.0f);
    EXPECT_EQ(m_pLevel->m_TimeFlaksOff, 0.0f);
    EXPECT_EQ(flak->GetState(), cObject::e_Life) << "switched on again";
    for (cBall* ball : Balls())
        EXPECT_FALSE(ball->IsDefence());
    EXPECT_FALSE(m_pLevel->OnBonusEnd(1)) << "a bonus without an end";
    // Kind 0 ends everything still running, which is why the timers not ended one by one above
    // must read 0 below.
    EXPECT_TRUE(m_pLevel->OnBonusEnd(0));
    for (float cImpact::*timer : {&cImpact::m_TimeBallExplosive, &cImpact::m_TimeCrazyBall,
                                  &cImpact::m_TimeBlinkBall, &cImpact::m_TimeDrunkBall, &cImpact::m_TimeHelp})
        EXPECT_EQ((*m_pLevel).*timer, 0.0f);
    EXPECT_EQ(m_pLevel->m_TimeMagnet, 0.0f);
    EXPECT_EQ(m_pLevel->m_BonusBricks, 0);
    for (cBall* ball : Balls())
        EXPECT_FALSE(ball->IsExplosive() || ball->IsCrazy() || ball->IsBlink() || ball->IsDrunk());
}

TEST_F(ImpactTest, RepairMendsEveryDamagedBrick)
{
    Play(Row(3));
    BrickAt(0)->SetStrike(0.5f);
    // Brick 1 is left undamaged between two damaged ones, so the repair is also seen to pass over
    // a gap and leave a whole brick at 0.
    BrickAt(2)->SetStrike(0.25f);
    EXPECT_TRUE(m_pLevel->OnBonus(23));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BrickAt(i)->GetStrike(), 0.0f);
}

class ImpactKeysTest : public ImpactTest
{
protected:
    void SetUp() override
    {
        ImpactTest::SetUp();
        dinput8::ResetTestConfig();
        wnd::ResetMessageQueue();
        // The input is created after both resets, so it starts without keys or messages left from
        // another test.
        ASSERT_TRUE(orv::CreateInput());
    }
    void TearDown() override
    {
        // The input may be missing when SetUp stopped early, hence the test before it is
        // destroyed. The base fixture is taken down last, in reverse order of setup.
        if (orv::g_pInput) orv::DestroyInput();
        dinput8::ResetTestConfig();
        wnd::ResetMessageQueue();
        ImpactTest::TearDown();
    }
    static void Hold(SDL_Event e)
    {
        wnd::InjectEvent(e);
        wnd::cMessage msg;
        // The message read is not used. The injected event has to pass through the window's queue
        // before Poll can pick up the key state.
        wnd::PeekMessage(&msg, false);
        orv::g_pInput->Poll(nullptr);
    }
    // Shift held, the digit keys typed, Shift released.
    void Type(const std::vector<int>& keys)
    {
        // Shift is given through the polled keyboard, while the digits go straight to the level as
        // key-down input. The bonus is granted when the level receives the release of Shift, at
        // the end of this method.
        Hold(orv_test::KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
        for (int key : keys)
            m_pLevel->OnInput(cInput::e_KeyDown, key);
        Hold(orv_test::KeyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT));
        m_pLevel->OnInput(cInput::e_KeyUp, 42);
    }
};

TEST_F(ImpactKeysTest, ShiftAndDigitsGrantTheBonusOnlyInCheatMode)
{
    Play(Row(3));
    struct cCase
    {
        int cheat;
        std::vector<int> keys;
        std::vector<int> granted;
    };
    // A key code is its digit plus one, with 11 for the digit 0: keys 2 and 3 give 12, and 2 and
    // 11 give 10. Shift released without digits asks for kind 0.
    const cCase cases[] = {
        {0, {2, 3}, {}}, {1, {2, 3}, {12}}, {1, {3, 4}, {23}}, {1, {2, 11}, {10}}, {1, {}, {0}},
    };
    for (const cCase& c : cases)
    {
        m_Services.settings.iCheatMode = c.cheat;
        m_pLevel->bonuses.clear();
        m_Log.entries.clear();
        const int caught = m_Services.statistics.m_BonusesCaught;
        Type(c.keys);
        EXPECT_EQ(m_pLevel->bonuses, c.granted);
        EXPECT_EQ(m_Services.statistics.m_BonusesCaught, caught + static_cast<int>(c.granted.size()));
        if (c.cheat == 0)
        {
            EXPECT_TRUE(m_Log.entries.empty());
        }
    }
    // Digits without Shift type nothing.
    m_pLevel->bonuses.clear();
    m_pLevel->OnInput(cInput::e_KeyDown, 4);
    // Cheat mode is still on from the last case, so releasing Shift does grant something. Kind 0
    // shows that the digit typed beforehand was not collected.
    m_pLevel->OnInput(cInput::e_KeyUp, 54);
    EXPECT_EQ(m_pLevel->bonuses, std::vector<int>{0});
}

TEST_F(ImpactKeysTest, DeleteDestroysEveryBrickInTheListsInCheatMode)
{
    Play(Row(3));
    m_pLevel->OnInput(cInput::e_KeyDown, 211);
    Step();
    EXPECT_EQ(m_pLevel->m_TargetBricks, 3) << "nothing without cheat mode";
    m_Services.settings.iCheatMode = 1;
    m_pLevel->OnInput(cInput::e_KeyDown, 211);
    // The key marks the bricks for death, and this step takes them off the count. The level
    // notices that no targets are left at the step after it, so two steps are needed to reach
    // Finish.
    Step();
    EXPECT_EQ(m_pLevel->m_TargetBricks, 0);
    Step();
    EXPECT_EQ(m_pLevel->GetState(), e_lvlFinish);
}

} // namespace
