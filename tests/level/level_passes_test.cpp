/*
 * Checks what a level does in one tick, one update and one render, and how its state decides which
 * of these steps run. Scripted objects count their calls and write to a shared journal, so a test
 * drives the level and then compares counters and journal entries. Further tests follow the end of
 * an aborted level, the countdown of the bonus timers, and the link to the HUD that is made on
 * activation. The services object of the fixture records what the level reports to the
 * application.
 */
#include <gtest/gtest.h>

#include "fixtures/scripted_objects.h"
#include "level/level.h"
#include "objects/object.h"

namespace
{

using orv_test::cJournal;
using orv_test::cScriptedObject;
using LevelPassesTest = orv_test::cLevelTest;

// Records which bonuses end.
class cBonusLevel : public cLevel
{
public:
    cBonusLevel() : cLevel("impact") {}
    bool OnBonusEnd(int kind) override
    {
        // Recorded first, then passed to the base class, so the bonus still ends as it would in a
        // plain level.
        ended.push_back(kind);
        return cLevel::OnBonusEnd(kind);
    }
    std::vector<int> ended;
};

TEST_F(LevelPassesTest, WhatTickAndUpdateStepInEachState)
{
    struct cCase
    {
        int state;
        bool ticks, updatesBall, updatesOthers, collides;
    };
    // Finishing differs from play only in that the ball is no longer updated. The value 7 is
    // outside the named states used here and has to behave like e_lvlNone.
    for (const cCase& c : {cCase{e_lvlNone, false, false, false, false}, cCase{e_lvlStart, true, true, true, true},
                           cCase{e_lvlPlaying, true, true, true, true}, cCase{e_lvlLostLife, true, true, true, true},
                           cCase{e_lvlFinish, true, false, true, true}, cCase{7, false, false, false, false}})
    {
        m_pLevel->Clear();
        // Written directly instead of through SetState, so no transition takes part and even 7 can
        // be set.
        m_pLevel->m_State = c.state;
        // With e_resAbort the tick in e_lvlFinish would clear the level and take the objects of
        // this round with it.
        m_pLevel->SetResult(e_resComplete);
        cScriptedObject* ball = Make(cObject::e_Ball, 1, "ball");
        cScriptedObject* bonus = Make(cObject::e_Bonus, 1, "bonus");
        cScriptedObject* brick = Make(cObject::e_Brick, 2, "brick");
        // Scripts a hit of the bonus on the brick, so the journal shows whether the collision pass
        // ran.
        bonus->hits[brick->GetId()] = 1.0f;
        cScriptedObject* gone = Make(cObject::e_Shell, 1, "gone");
        const unsigned goneId = gone->GetId();
        gone->Remove();
        m_Journal.clear();

        const float offset = m_pLevel->m_BackOffset[1];
        m_pLevel->Tick();
        EXPECT_EQ(ball->ticks, c.ticks ? 1 : 0) << c.state;
        EXPECT_EQ(m_pLevel->m_BackOffset[1] != offset, c.ticks) << "backgrounds scroll with the ticks: " << c.state;
        EXPECT_EQ(m_pLevel->GetObject(goneId), m_pLevel->GetNullObject()) << "every tick ends with the flush: " << c.state;
        EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "gone ~"), 1);

        m_pLevel->Update(0.02f);
        EXPECT_EQ(ball->updates, c.updatesBall ? 1 : 0) << c.state;
        EXPECT_EQ(bonus->updates, c.updatesOthers ? 1 : 0) << c.state;
        EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "bonus collide brick"), c.collides ? 1 : 0) << c.state;
    }
    // The last round leaves 7 behind; a known state is put back before the fixture takes the level
    // down.
    m_pLevel->m_State = e_lvlNone;
}

TEST_F(LevelPassesTest, TheLastTickOfALevelLeftByThePlayerClearsAndEndsIt)
{
    Make(cObject::e_Ball, 1, "ball");
    m_pLevel->SetState(e_lvlPlaying);
    m_pLevel->SetResult(e_resAbort);
    m_pLevel->SetState(e_lvlFinish);
    m_pLevel->Tick();
    EXPECT_EQ(m_pLevel->GetState(), e_lvlNone);
    EXPECT_EQ(m_Services.endedLevels, (std::vector<cLevel*>{m_pLevel}));
    EXPECT_TRUE(m_pLevel->Begin() == m_pLevel->End());
    EXPECT_EQ(m_pLevel->GetResult(), e_resAbort) << "the result stays for the application to read";

    // Without a game application the level still clears and stops.
    SetGameServices(nullptr);
    Make(cObject::e_Ball, 1, "ball");
    // The result is still e_resAbort from above, so this tick takes the same path, now with nobody
    // to report the end to.
    m_pLevel->SetState(e_lvlFinish);
    m_pLevel->Tick();
    EXPECT_EQ(m_pLevel->GetState(), e_lvlNone);
    EXPECT_TRUE(m_pLevel->Begin() == m_pLevel->End());
    SetGameServices(&m_Services);
}

TEST_F(LevelPassesTest, BonusTimersRunWhilePlayingAndEndTheirBonusAtZero)
{
    // A level of its own, because the fixture's level does not record the bonuses that end.
    cBonusLevel level;
    level.SetState(e_lvlPlaying);
    level.m_TimeRobotScore = 0.5f;
    level.m_TimeJumpingBricks = 0.3f;
    level.m_TimeMagnet = 0.0f;
    // The first step takes 0.5 to 0.2 and 0.3 to exactly 0, which ends kind 36. The second would
    // take 0.2 below zero; the timer is held at 0 and kind 13 ends. The magnet timer starts at 0
    // and so reports no end at all.
    level.Update(0.3f);
    EXPECT_FLOAT_EQ(level.m_TimeRobotScore, 0.2f);
    EXPECT_EQ(level.m_TimeJumpingBricks, 0.0f);
    EXPECT_EQ((std::vector<int>{36}), level.ended) << "a timer reaching exactly 0 ends its bonus at once";
    level.Update(0.3f);
    EXPECT_EQ(level.m_TimeRobotScore, 0.0f);
    EXPECT_EQ((std::vector<int>{36, 13}), level.ended) << "a timer at 0 stays quiet";

    level.m_TimeFreezeRobots = 1.0f;
    level.SetState(e_lvlFinish);
    level.Update(0.5f);
    EXPECT_EQ(level.m_TimeFreezeRobots, 1.0f) << "no timers while the level finishes";
}

TEST_F(LevelPassesTest, RenderPasses)
{
    Make(cObject::e_Brick, 2, "a");
    cScriptedObject* gone = Make(cObject::e_Ball, 1, "b");
    m_pLevel->SetState(e_lvlPlaying);
    gone->Remove();
    m_pLevel->Update(0.02f); // removed during the frame: gone before it is drawn
    // Drops the entry for the deleted ball, so only drawing is compared below.
    m_Journal.clear();
    m_pLevel->Render();
    EXPECT_EQ((cJournal{"a render", "a effects"}), m_Journal);
    m_Journal.clear();
    m_Services.settings.iRenderInfo = 1;
    m_pLevel->Render();
    EXPECT_EQ((cJournal{"a render", "a effects", "a debug"}), m_Journal);
}

TEST_F(LevelPassesTest, TheHudIsFoundWhenTheLevelIsActivated)
{
    EXPECT_EQ(m_pLevel->m_pBonusList, nullptr);
    // Switched on only after the level was made, which is why the pointer was still null above and
    // has to be looked up on activation.
    m_Services.hasHud = true;
    m_pLevel->SetTip("Mind the gates");
    m_pLevel->OnActivate();
    EXPECT_EQ(m_pLevel->m_pBonusList, &m_Services.bonusList) << "the screens may come after the widget";
    EXPECT_EQ(m_pLevel->m_pRobotsLifeEffect, &m_Services.robotsLife);
    EXPECT_EQ((std::vector<orv::string>{"impact:2"}), m_Services.openedWindows);
    EXPECT_EQ((std::vector<orv::string>{"Mind the gates"}), m_Services.infos);

    m_pLevel->m_TimeMeteor = 4.0f;
    m_pLevel->ShowBonusTimer(32, &m_pLevel->m_TimeMeteor);
    ASSERT_EQ(m_Services.bonusList.added.size(), 1u);
    // The list receives the address of the timer, not its value, so it points into the level;
    // deactivation empties it.
    EXPECT_EQ(m_Services.bonusList.added[0].value, &m_pLevel->m_TimeMeteor);
    m_pLevel->OnDeactivate();
    EXPECT_EQ(m_Services.bonusList.clears, 1);
}

} // namespace
