// The HUD's controls: bonus items sliding in, growing, showing their time, leaving, and the rows
// closing up; and the award effect's timeline and frame sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/controls/bonus_list_ctrl.h"
#include "app/controls/robots2life_ctrl.h"
#include "gui/gui_draw.h"
#include "gui/gui_test_util.h"

namespace
{

using orv::cGUI;
using orv::string;

// Plays the HUD's bonus list and award effect step by step: a test creates the control, feeds it
// timer messages through Ticks and reads the quads it then draws. Sizes, speeds and tick lengths
// are fixed, so phases and positions can be worked out by hand. Bonus values live in the tests'
// own variables, which the items read while they are shown; changing the variable is how a test
// ends a bonus. SetUp registers the texture names after the base fixture is ready, and TearDown
// withdraws them before it closes.
class HudControlsTest : public orv_test::cGUITest
{
protected:
    void SetUp() override
    {
        cGUITest::SetUp();
        // The distinct ids tell the quads apart: 11 is the bar, 12 the frame, 13 to 15 the bonus
        // icons, and 21 and 22 the effect's image and sparks.
        m_Textures.emplace(std::map<string, unsigned>{{"blist_progress", 11}, {"blist_frame", 12}, {"bonus_gun", 13},
                                                      {"bonus_laser", 14}, {"bonus_magnet", 15}, {"robot_face", 21},
                                                      {"robot_sparks", 22}});
        w = MakeWindow("impact");
    }
    void TearDown() override
    {
        m_Textures.reset();
        cGUITest::TearDown();
    }
    // The list spans y = 300 to 500 and y points up, so the top row of 48 starts at 452, with the
    // following rows at 404 and 356. The positions expected in the tests rest on these numbers.
    cBonusListCtrl* MakeList()
    {
        cBonusListCtrl* list = new cBonusListCtrl(w, "lstBonuses");
        list->SetPos(0, 300, 0);
        list->SetSize(48, 200, 0);
        return list;
    }
    static cBonusListItemCtrl* Item(cBonusListCtrl* list, unsigned i)
    {
        return static_cast<cBonusListItemCtrl*>(list->GetItem(i));
    }
    // The quads the item draws: icon, bar (when any), frame.
    std::vector<orv_test::cQuad> Draw(orv::cCtrl* c)
    {
        // The batch is cleared first and the quads are returned as a copy, so an earlier result
        // stays valid after the next draw.
        batch.Clear();
        c->Draw();
        return batch.quads;
    }
    // At the default of 40 ms, a movement of 100 units per second advances 4 units a tick; the
    // tick counts in the tests follow from this.
    static void Ticks(orv::cCtrl* c, int n, unsigned ms = 40)
    {
        for (int i = 0; i < n; ++i)
            c->OnMessage(cGUI::e_wndTimer, ms, 0);
    }

    orv::cWindow* w = nullptr;
    std::optional<orv_test::cTestTextures> m_Textures;
};

TEST_F(HudControlsTest, BonusItemsAreSquaresOfTheListsWidth)
{
    cBonusListCtrl* list = MakeList();
    EXPECT_EQ(list->GetItemSize(), vec2(48, 48));
    // An item size set directly has no effect; items follow the list's width, as the change to 32
    // shows.
    list->SetSize(48, 300, orv::cCtrl::e_lstItems);
    EXPECT_EQ(list->GetItemSize(), vec2(48, 48));
    list->SetSize(32, 200, 0);
    EXPECT_EQ(list->GetItemSize(), vec2(32, 32));
}

TEST_F(HudControlsTest, ABonusSlidesInGrowsShowsItsTimeAndLeavesWhenItIsUsedUp)
{
    cBonusListCtrl* list = MakeList();
    float remaining = 10.0f;
    // The item keeps the address and reads the variable again later, so assigning to it below
    // moves the bar. The first reading, 10, becomes the full value.
    list->AddBonus("bonus_gun", &remaining);
    cBonusListItemCtrl* item = Item(list, 0);
    EXPECT_EQ(item->GetFullValue(), 10.0f);

    // First drawn twice its width left of the GUI's edge, 16 high, in the top row.
    std::vector<orv_test::cQuad> q = Draw(item);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].texture, 13u);
    EXPECT_EQ(q[0].r, rectf(-96, 452, 48, 16));
    EXPECT_EQ(q[2].texture, 12u);
    EXPECT_EQ(q[2].r, rectf(-96, 452, 96, 16)) << "the frame spans icon and bar";

    // The slide of 96 units at 100 per second takes 0.96 s after the first tick.
    Ticks(list, 1);
    EXPECT_EQ(item->GetPhase(), cBonusListItemCtrl::e_phSlideIn);
    // With 4 units a tick, 96 units need 24 ticks after the first one. These 23 cover 92 and leave
    // the item 4 units short of the edge, so it is still sliding.
    Ticks(list, 23);
    EXPECT_EQ(item->GetPhase(), cBonusListItemCtrl::e_phSlideIn);
    EXPECT_LT(Draw(item)[0].r.x, 0.0f);
    // Centred on its row while small: 16 high in a row of 48.
    EXPECT_EQ(Draw(item)[0].r.y, 452.0f + 16.0f);
    // One tick would finish the slide; the second leaves room for rounding in the summed time.
    Ticks(list, 2);
    EXPECT_EQ(item->GetPhase(), cBonusListItemCtrl::e_phGrow);
    EXPECT_EQ(Draw(item)[0].r.x, 0.0f);

    // Growth from 16 to 48 at 100 per second: 0.32 s.
    Ticks(list, 7);
    EXPECT_EQ(item->GetPhase(), cBonusListItemCtrl::e_phGrow);
    // The 32 units of growth take 8 ticks. Seven are not enough and nine are, so the change of
    // phase is caught from both sides.
    Ticks(list, 2);
    EXPECT_EQ(item->GetPhase(), cBonusListItemCtrl::e_phShow);
    q = Draw(item);
    EXPECT_EQ(q[0].r, rectf(0, 452, 48, 48));

    // 2.5 of 10 left: the bar right of the icon a quarter full, from the bottom.
    remaining = 2.5f;
    q = Draw(item);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[1].texture, 11u);
    // The share is 2.5 / 10 = 0.25, so the bar is 48 * 0.25 = 12 high. The texture rectangle is
    // cut by the same share, which crops the picture instead of squeezing it.
    EXPECT_EQ(q[1].r, rectf(48, 452, 48, 12));
    EXPECT_EQ(q[1].uv, rectf(0, 0, 1, 0.25f));

    // Used up: it shrinks, slides out and the list drops it.
    remaining = 0.0f;
    Ticks(list, 1);
    EXPECT_EQ(item->GetPhase(), cBonusListItemCtrl::e_phShrink);
    // Shrinking from 48 to 16 takes 8 ticks at 4 units each; the ninth moves on to sliding out.
    Ticks(list, 9);
    EXPECT_EQ(item->GetPhase(), cBonusListItemCtrl::e_phSlideOut);
    // Stops as soon as the list drops the item, with 40 ticks as the upper limit so that an item
    // that stays fails the test instead of hanging it. The item pointer must not be used after
    // this loop.
    for (int i = 0; i < 40 && list->GetItemCount() == 1; ++i)
        Ticks(list, 1);
    EXPECT_EQ(list->GetItemCount(), 0u);
}

TEST_F(HudControlsTest, AnAccessorsFirstReadingIsTheFullTimeAndZeroMeansGone)
{
    cBonusListCtrl* list = MakeList();
    struct cCase
    {
        bool accessor;
        float first;
        float full;
    };
    // A first reading of 0 or one that is not a number gives a full value of 1, so that the share
    // shown by the bar has a usable divisor.
    const cCase cases[] = {{true, 8.0f, 8.0f}, {true, 0.0f, 1.0f}, {true, NAN, 1.0f}, {false, 0.0f, 1.0f}};
    for (const cCase& c : cases)
    {
        float value = c.first;
        if (c.accessor)
            list->AddBonus("bonus_laser", cBonusValue([&value] { return value; }));
        else
            list->AddBonus("bonus_laser", cBonusValue());
        cBonusListItemCtrl* item = Item(list, list->GetItemCount() - 1);
        EXPECT_EQ(item->GetFullValue(), c.full) << c.first;
        // The accessor refers to the local value of this pass, so the item has to go before that
        // variable does.
        list->DeleteAllItems();
    }
    // Without a value the bar is empty and the item leaves right after its growth.
    list->AddBonus("bonus_laser", static_cast<const float*>(nullptr));
    // About 35 ticks bring an item through slide and growth. After 40 it has begun to leave but is
    // still in the list, so it can be drawn.
    Ticks(list, 40);
    const std::vector<orv_test::cQuad> q = Draw(Item(list, 0));
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[1].r.h, 0.0f);
    // Relies on the order of the phase enumerators: shrinking or anything after it counts.
    EXPECT_GE(Item(list, 0)->GetPhase(), cBonusListItemCtrl::e_phShrink);
}

TEST_F(HudControlsTest, WhenAnItemLeavesTheRowsBelowGlideUpByOneRow)
{
    cBonusListCtrl* list = MakeList();
    float gun = 5.0f, laser = 5.0f, magnet = 5.0f;
    list->AddBonus("bonus_gun", &gun);
    list->AddBonus("bonus_laser", &laser);
    list->AddBonus("bonus_magnet", &magnet);
    // Enough for all three to arrive; their values stay at 5, so they remain in the show phase.
    Ticks(list, 40);
    ASSERT_EQ(Item(list, 2)->GetPhase(), cBonusListItemCtrl::e_phShow);
    EXPECT_EQ(Draw(Item(list, 1))[0].r.y, 404.0f);
    EXPECT_EQ(Draw(Item(list, 2))[0].r.y, 356.0f);

    gun = 0.0f;
    // Ends on the very tick that removes the first item, before the others have moved. The check
    // at 404 below depends on that.
    for (int i = 0; i < 60 && list->GetItemCount() == 3; ++i)
        Ticks(list, 1);
    ASSERT_EQ(list->GetItemCount(), 2u);
    EXPECT_EQ(Item(list, 0)->GetTexture(), 14u);
    // 48 units at 100 per second: under half a second, starting from the old rows.
    EXPECT_EQ(Draw(Item(list, 0))[0].r.y, 404.0f);
    // At most 6 * 4 = 24 of the 48 units, so the item is between the two rows. Seven more ticks
    // complete the 12 it needs, with one to spare.
    Ticks(list, 6);
    const float y = Draw(Item(list, 0))[0].r.y;
    EXPECT_GT(y, 404.0f);
    EXPECT_LT(y, 452.0f);
    Ticks(list, 7);
    EXPECT_EQ(Draw(Item(list, 0))[0].r.y, 452.0f);
    EXPECT_EQ(Draw(Item(list, 1))[0].r.y, 404.0f);
    EXPECT_EQ(Item(list, 0)->GetPhase(), cBonusListItemCtrl::e_phShow) << "gliding does not end the bonus";
}

TEST_F(HudControlsTest, TheAwardEffectPlaysItsTwoSecondsAndThenDrawsNothing)
{
    cRobots2LifeCtrl* effect = new cRobots2LifeCtrl(w, "effRobots2Life");
    effect->SetPos(100, 100, cRobots2LifeCtrl::e_effStart);
    effect->SetSize(32, 32, cRobots2LifeCtrl::e_effStart);
    effect->SetPos(600, 500, cRobots2LifeCtrl::e_effFinish);
    effect->SetSize(64, 64, cRobots2LifeCtrl::e_effFinish);
    effect->SetTexture("robot_face", cRobots2LifeCtrl::e_effImage);
    effect->SetTexture("robot_sparks", cRobots2LifeCtrl::e_effEffect);
    effect->SetUVSize(4, 2, cRobots2LifeCtrl::e_effEffect);
    EXPECT_EQ(effect->GetEffectUV(), rectf(0, 0.5f, 0.25f, 0.5f)) << "the top-left frame first";

    EXPECT_TRUE(Draw(effect).empty());
    // Time given before Start must not count towards the effect.
    Ticks(effect, 10);
    EXPECT_TRUE(Draw(effect).empty()) << "off until started";

    effect->Start();
    std::vector<orv_test::cQuad> q = Draw(effect);
    ASSERT_EQ(q.size(), 2u) << "the end effects alone during the first half second";
    EXPECT_EQ(q[0].texture, 22u);
    // The sparks reach 24 units beyond the image on each side: 100 - 24 = 76 and 32 + 48 = 80. At
    // the finish it is 600 - 24 = 576 and 64 + 48 = 112.
    EXPECT_EQ(q[0].r, rectf(76, 76, 80, 80));
    EXPECT_EQ(q[1].r, rectf(576, 476, 112, 112));

    // 8 frames at 30 per second, left to right, then the bottom row.
    Ticks(effect, 5, 1000 / 30 + 1);
    // Five ticks of 34 ms make 170 ms, a little over five frames of 33.3 ms. Frame 5 of a 4 by 2
    // sheet is column 1 of the bottom row.
    EXPECT_EQ(effect->GetEffectUV(), rectf(0.25f, 0.0f, 0.25f, 0.5f));

    // At 1.0 s the leading copy is halfway, the others 0.07 s behind each, fainter.
    Ticks(effect, 1, 1000 - 5 * (1000 / 30 + 1));
    ASSERT_NEAR(effect->GetTime(), 1.0f, 1e-4f);
    q = Draw(effect);
    // The four copies of the image come first, then the two end effects, so the loop can use
    // indexes 0 to 3.
    ASSERT_EQ(q.size(), 6u);
    const std::uint32_t alpha[4] = {0xFF, 0xBF, 0x7F, 0x3F};
    for (int k = 0; k < 4; ++k)
    {
        // Position and size follow the same fraction. The last copy, k = 3, is at 0.5 - 0.21 =
        // 0.29, which gives x = 100 + 145 = 245 and a width of about 41.3. The alpha drops by a
        // quarter per copy.
        const float f = 0.5f - 0.07f * k;
        EXPECT_EQ(q[k].texture, 21u);
        EXPECT_EQ(q[k].color, alpha[k] << 24 | 0xFFFFFFu);
        EXPECT_NEAR(q[k].r.x, 100 + 500 * f, 1e-2f);
        EXPECT_NEAR(q[k].r.w, 32 + 32 * f, 1e-2f);
    }
    Ticks(effect, 1, 800);
    EXPECT_EQ(Draw(effect).size(), 2u) << "past 1.78 s the copies are gone";
    // 1.0 + 0.8 + 0.25 = 2.05 s is past the end. A time of -1 marks the effect as off, as before
    // Start.
    Ticks(effect, 1, 250);
    EXPECT_EQ(effect->GetTime(), -1.0f);
    EXPECT_TRUE(Draw(effect).empty());
}

TEST_F(HudControlsTest, TheAwardEffectsFrameGridIsKeptBetweenOneAndTheCap)
{
    cRobots2LifeCtrl* effect = new cRobots2LifeCtrl(w, "effRobots2Life");
    // Converting a float that is not a number or is too large to int is undefined in C++, so the
    // sides have to be limited while they are still floats.
    const float sides[][2] = {{0.0f, 0.0f}, {0.5f, 3.0f}, {-4.0f, 2.0f}, {NAN, 1.0f}, {1e30f, 1e30f}, {INFINITY, 2.0f}};
    for (const auto& s : sides)
    {
        effect->SetUVSize(s[0], s[1], cRobots2LifeCtrl::e_effEffect);
        // Restarted for each grid so that the 300 ms of ticks step through frames of the new one,
        // including grids with fewer frames than steps.
        effect->Start();
        Ticks(effect, 3, 100);
        const rectf uv = effect->GetEffectUV();
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y) && uv.w > 0 && uv.h > 0 && uv.w <= 1 && uv.h <= 1)
            << s[0] << " x " << s[1];
    }
    effect->SetUVSize(0.5f, 0.5f, cRobots2LifeCtrl::e_effEffect);
    EXPECT_EQ(effect->GetEffectUV(), rectf(0, 0, 1, 1)) << "a grid below one is a single frame";
}

} // namespace
