// The menu background headless over fake services: the bat preview in the normal level across
// clears, the level preview built from a theme record and run by the menu, and the bosses' clock.
#include <gtest/gtest.h>

#include <memory>

#include "effects/flying_sprites.h"
#include "fixtures/level_fixtures.h"
#include "fixtures/seeded_random.h"
#include "level/menu_widget.h"
#include "level/scroller.h"
#include "objects/bat.h"

namespace
{

const char* const c_Brick = "0,10,0,brick,stone,0,0,1,0";

class MenuWidgetTest : public ::testing::Test, public orv_test::cCapturedLog
{
protected:
    // The run counters and the clocks are static and outlive a fixture, so they are reset here and
    // again in TearDown. Otherwise one test's leftover time would shift the next one's.
    void SetUp() override
    {
        orv_test::ResetRunCounters();
        cScroller::ResetRunClocksForTests();
        cMenuWidget::ResetBossClockForTests();
        m_pImpact.reset(new cLevel("impact"));
        m_pScroller.reset(new cScroller);
        m_Services.impact = m_pImpact.get();
        m_Services.scroller = m_pScroller.get();
        m_Services.levelPreview = false;

        // The theme gets two records. Index 0 is a plain level with two identical bricks; index 1
        // is a copy that differs in name, in the scroller flag and in one group. In the group line
        // the first three tokens are passed over and the rest, 0 and 1, pick the two bricks.
        cThemeLevel normal;
        normal.name = "first";
        normal.wall = "-40,-40 -40,40 40,40 40,-40";
        normal.bricks = {c_Brick, c_Brick};
        cThemeLevel scrolling = normal;
        scrolling.name = "second";
        scrolling.scroller = true;
        scrolling.groups = {"0 10 0 0 1 "};
        m_Services.themeLevels["azure"] = {normal, scrolling};
        m_pMenu.reset(new cMenuWidget);
    }
    void TearDown() override
    {
        // The menu goes before the levels it may still be previewing in.
        m_pMenu.reset();
        m_pScroller.reset();
        m_pImpact.reset();
        cMenuWidget::ResetBossClockForTests();
        cScroller::ResetRunClocksForTests();
        orv_test::ResetRunCounters();
    }
    // One fixed step, one update of a thirtieth of a second and one draw, in that order.
    void Frame()
    {
        m_pMenu->Tick();
        m_pMenu->Update(0.033333335f);
        m_pMenu->Render();
    }

    orv_test::cFakeGameServices m_Services;
    // A fixed seed makes the random choices the same on each run.
    orv_test::cSeededRandom m_Random{777};
    std::unique_ptr<cLevel> m_pImpact;
    std::unique_ptr<cScroller> m_pScroller;
    std::unique_ptr<cMenuWidget> m_pMenu;
};

TEST_F(MenuWidgetTest, ShowingABatRemovesTheOneBeforeAtOnce)
{
    m_pMenu->ShowBat("bat_a");
    cBat* first = m_pMenu->GetPreviewBat();
    ASSERT_NE(first, nullptr);
    // The id is kept as a number because the pointer must not be used once the second ShowBat has
    // removed the bat.
    const unsigned firstId = first->GetId();
    EXPECT_TRUE(m_Services.batPreview);
    EXPECT_EQ(first->GetLevel(), m_pImpact.get()) << "the bat lives in the normal level";

    m_pMenu->ShowBat("bat_b");
    EXPECT_FALSE(m_pImpact->IsObject(firstId)) << "gone before the level's next pass";
    EXPECT_EQ(m_pImpact->CountObjects(cObject::e_Bat), 1);
    ASSERT_NE(m_pMenu->GetPreviewBat(), nullptr);
    EXPECT_TRUE(m_Services.batPreview);

    m_pMenu->ShowBat("");
    EXPECT_EQ(m_pImpact->CountObjects(cObject::e_Bat), 0);
    EXPECT_EQ(m_pMenu->GetPreviewBat(), nullptr);
    EXPECT_FALSE(m_Services.batPreview);
}

// After a clear the preview bat is gone and its id comes back for whatever the level makes next: the
// level's own bat or a brick. Neither may be taken for the preview, drawn or removed by the menu.
TEST_F(MenuWidgetTest, BatPreviewSurvivesAClearOfItsLevel)
{
    for (bool ownBat : {true, false})
    {
        m_pMenu->ShowBat("bat_a");
        const unsigned oldId = m_pMenu->GetPreviewBat()->GetId();
        m_pImpact->Clear();
        const unsigned newId = ownBat ? static_cast<unsigned>(m_pImpact->AddBat("bat"))
                                      : static_cast<unsigned>(m_pImpact->AddBrick(c_Brick));
        // The rest of the turn rests on this: if the new object had a different id, the menu could
        // not mistake it for the preview and the checks would prove nothing.
        ASSERT_EQ(newId, oldId) << "ids start again after a clear";
        Frame();
        EXPECT_EQ(m_pMenu->GetPreviewBat(), nullptr) << (ownBat ? "own bat" : "brick");
        EXPECT_FALSE(m_Services.batPreview);

        // Showing a bat first removes the one before, which is where a stale id would take the
        // level's own object with it.
        m_pMenu->ShowBat("bat_b");
        EXPECT_TRUE(m_pImpact->IsObject(newId)) << "the new object stays";
        m_pMenu->ShowBat("");
        EXPECT_TRUE(m_pImpact->IsObject(newId));
        EXPECT_EQ(m_pImpact->CountObjects(cObject::e_Bat), ownBat ? 1 : 0);
        // Empties the level so that the second turn, with the brick, starts from fresh ids too.
        m_pImpact->Clear();
    }
}

TEST_F(MenuWidgetTest, LevelPreviewIsBuiltFromTheCheckedRecord)
{
    struct
    {
        const char* theme;
        unsigned index;
        cLevel* level; // null: no preview
    } cases[] = {
        {"azure", 0, m_pImpact.get()},
        {"azure", 1, m_pScroller.get()},
        {"azure", 2, nullptr},
        {"ember", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(orv::string(c.theme) + " " + std::to_string(c.index));
        // Each case starts with a preview already up, so the null cases show that a failed
        // ShowLevel ends the old preview and does not merely fail to start a new one.
        m_pMenu->ShowLevel("azure", 0);
        m_pMenu->ShowLevel(c.theme, c.index);
        EXPECT_EQ(m_Services.levelPreview, c.level != nullptr);
        EXPECT_EQ(m_Services.currentLevel, c.level);
        Frame(); // without a level nothing is ticked, updated or drawn
        if (!c.level) continue;
        EXPECT_EQ(c.level->GetState(), e_lvlPlaying) << "no bat, no start";
        EXPECT_EQ(c.level->m_BatId, 0);
        EXPECT_NE(c.level->m_WallId, 0);
    }
    EXPECT_NE(m_Log.All().find("ShowLevel: no level 2 in theme 'azure'"), orv::string::npos);

    // The menu runs the scrolling preview: groups come, the clock stands, the player's score stays.
    m_Services.score = 50;
    m_pMenu->ShowLevel("azure", 1);
    EXPECT_EQ(m_pScroller->GetTimeLeft(), 10.0f);
    int groups = 0;
    // 600 frames of a thirtieth of a second are 20 s, twice the 10 s on the clock, so a running
    // clock would have ended the level.
    for (int i = 0; i < 600; ++i)
    {
        Frame();
        groups = std::max(groups, m_pScroller->CountObjects(cObject::e_Group));
        // FindNext takes no argument, so the place in the walk is kept outside this loop, and
        // another search in its body would upset it. The walk ends at the null object, not at
        // nullptr. Killing the bricks every 50 frames gives the score a reason to move.
        for (cObject* brick = m_pScroller->FindFirst(cObject::e_Brick); brick != m_pScroller->GetNullObject();
             brick = m_pScroller->FindNext())
            if (i % 50 == 0) brick->SetState(cObject::e_Death);
    }
    EXPECT_GT(groups, 0);
    EXPECT_EQ(m_pScroller->GetTimeLeft(), 10.0f);
    EXPECT_EQ(m_pScroller->GetState(), e_lvlPlaying);
    EXPECT_EQ(m_Services.score, 50);

    m_pMenu->EndPreviews();
    EXPECT_FALSE(m_Services.levelPreview);
    EXPECT_EQ(m_Services.currentLevel, nullptr);
}

TEST_F(MenuWidgetTest, BossesFlyEveryFiveToSevenSecondsFromTheFirstSecond)
{
    const cBossesEffect* bosses = m_pMenu->GetBossesEffect();
    // 29 ticks are about 0.97 s, just short of the first second. The three below bring it to about
    // 1.07 s, which leaves room for rounding on both sides.
    for (int i = 0; i < 29; ++i)
        m_pMenu->Tick();
    EXPECT_EQ(bosses->GetUsedRange(), 0u);
    for (int i = 0; i < 3; ++i)
        m_pMenu->Tick();
    ASSERT_EQ(bosses->GetUsedRange(), 1u);
    // The new wait is at least 5 s, but a tick or two may already have run off it: 5 - 2/30 is
    // about 4.93, hence the bound of 4.9.
    EXPECT_GE(cMenuWidget::GetBossClock(), 4.9f);
    EXPECT_LT(cMenuWidget::GetBossClock(), 7.0f);
    EXPECT_NE(bosses->GetSmoke(0), nullptr) << "each boss trails smoke";
}

} // namespace
