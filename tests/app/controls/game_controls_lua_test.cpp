// The game controls' Lua classes: GUI files make them with (window, name), they keep their window's
// ownership through the script's garbage collection, and luaToImageCtrl converts only image controls.
#include <gtest/gtest.h>

#include "app/controls/animation_ctrl.h"
#include "app/controls/game_controls_lua.h"
#include "app/controls/robots2life_ctrl.h"
#include "app/controls/table_ctrl.h"
#include "gui/gui_lua_test_util.h"

namespace
{

using orv::string;

// Adds the game's control classes to the script state the base fixture sets up, and hands the
// scripts a window under the global name `wnd`. The base SetUp has to run first, since the
// registration needs g_pScript. Each test then runs Lua text and looks at the result from C++,
// through the window's controls or a global such as `r`.
class GameControlsLuaTest : public orv_test::cGUILuaTest
{
protected:
    void SetUp() override
    {
        cGUILuaTest::SetUp();
        RegisterGameControlsLua(orv::g_pScript->GetState());
        w = MakeWindow("options");
        orv::g_pScript->RegisterVar("wnd", w);
        // Drops what the setup logged, so that the log printed with a failed script holds the
        // test's own entries.
        m_Log.entries.clear();
    }
    orv::cWindow* w = nullptr;
};

TEST_F(GameControlsLuaTest, AGUIFileMakesEveryGameControlInItsWindow)
{
    // The script keeps no control in a variable, so the collector is free to take every Lua object
    // made here. It runs twice because Lua calls an object's finalizer in one cycle and frees its
    // memory in a later one.
    ASSERT_TRUE(Run("cRobots2LifeCtrl(wnd, 'effRobots2Life') cCheckBoxHighlightCtrl(wnd, 'cbMusic')\n"
                    "cSliderHighlightCtrl(wnd, 'slGamma') cButtonLogoCtrl(wnd, 'btLogo')\n"
                    "cButtonHighlightCtrl(wnd, 'btBack') cRotateImageCtrl(wnd, 'imStar')\n"
                    "cAnimationCtrl(wnd, 'anFire') cLinkCtrl(wnd, 'lnkSite') cBonusListCtrl(wnd, 'lstBonuses')\n"
                    "cImageListCtrl(wnd, 'ilLevels') cTableCtrl(wnd, 'lstScores')\n"
                    "collectgarbage() collectgarbage()"))
        << m_Log.All();
    // The window must still hold all eleven after the collection, in the order they were made.
    // Entry 0 is an unnamed control that the script did not make, so the script's own start at 1.
    EXPECT_EQ(Controls(*w),
              (std::vector<string>{"cCtrl unnamed 0", "cRobots2LifeCtrl effRobots2Life 1",
                                   "cCheckBoxHighlightCtrl cbMusic 2", "cSliderHighlightCtrl slGamma 3",
                                   "cButtonLogoCtrl btLogo 4", "cButtonHighlightCtrl btBack 5",
                                   "cRotateImageCtrl imStar 6", "cAnimationCtrl anFire 7", "cLinkCtrl lnkSite 8",
                                   "cBonusListCtrl lstBonuses 9", "cImageListCtrl ilLevels 10",
                                   "cTableCtrl lstScores 11"}));
    ExpectError("cTableCtrl(nil, 'lstOrphan')", "a control needs a window");
}

TEST_F(GameControlsLuaTest, ScriptsSetTheControlsUpThroughTheirMethodsAndConstants)
{
    // Lua text inside C++ strings: `\\t` reaches Lua as `\t`, the tab that separates a table row's
    // cells. The effect and link constants are bit flags, joined with + here, which works as long
    // as no flag is added twice.
    ASSERT_TRUE(Run("local e = cRobots2LifeCtrl(wnd, 'effRobots2Life')\n"
                    "e:SetPos(10, 20, cRobots2LifeCtrl.e_effStart + cRobots2LifeCtrl.e_effFinish)\n"
                    "e:SetUVSize(4, 2, cRobots2LifeCtrl.e_effEffect)\n"
                    "e:SetTexture('sparks', cRobots2LifeCtrl.e_effImage)\n"
                    "local a = cAnimationCtrl(wnd, 'anFire') a:SetTileset(4, 2, 8)\n"
                    "local l = cLinkCtrl(wnd, 'lnk') l:SetColor(1, 0, 0, cLinkCtrl.e_lnkNormal + cLinkCtrl.e_lnkHighlight)\n"
                    "cRotateImageCtrl(wnd, 'imStar'):SetSpeed(2)\n"
                    "local il = cImageListCtrl(wnd, 'ilLevels')\n"
                    "il:SetFontTexture('font_system', 'font_system', 8, 8, 0) il:SetBlockTexture('block', 0, 0, 1, 1)\n"
                    "il:InsertImage(0, 'ilist_levels', rectf(0, 0, 0.5, 0.5), 0)\n"
                    "local t = cTableCtrl(wnd, 'lstScores')\n"
                    "local cols = vectorf() cols:resize(3) cols:set(0, 0) cols:set(1, 150) cols:set(2, 300)\n"
                    "t:SetCols(cols) t:InsertItem(0, 'b\\tc', 0) t:InsertItem(-1, 'z\\ty', 0) t:InsertItem(0, 'a', 0)\n"
                    "r = cRobots2LifeCtrl.e_effStart .. ' ' .. cLinkCtrl.e_lnkHighlight"))
        << m_Log.All();
    // The values are 2 to the 16th and 2 to the 29th, single bits that have to come through Lua's
    // numbers and their conversion to text unchanged.
    EXPECT_EQ(Global("r"), "65536 536870912");
    const auto* anim = w->FindControlAs<cAnimationCtrl>("anFire");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetCounter().m_nFrameCount, 8);
    const auto* effect = w->FindControlAs<cRobots2LifeCtrl>("effRobots2Life");
    // SetUVSize(4, 2) divides the texture into cells of 1/4 by 1/2, the 0.25 and 0.5 that end the
    // rectangle.
    EXPECT_EQ(effect->GetEffectUV(), rectf(0, 0.5f, 0.25f, 0.5f));
    const auto* table = w->FindControlAs<cTableCtrl>("lstScores");
    EXPECT_EQ(table->GetCols(), (std::vector<float>{0, 150, 300}));
    ASSERT_EQ(table->GetItemCount(), 3u);
    // A negative index appends, as an index past the end does.
    const auto cells = [&](unsigned i) { return static_cast<const cTableItemCtrl*>(table->GetItem(i))->GetCells(); };
    // The rows were inserted as "b c" at 0, "z y" at -1 and "a" at 0. The second goes to the end
    // and the third pushes both down, which gives a, b c, z y.
    EXPECT_EQ(cells(0), (std::vector<string>{"a"}));
    EXPECT_EQ(cells(1), (std::vector<string>{"b", "c"}));
    EXPECT_EQ(cells(2), (std::vector<string>{"z", "y"}));
}

TEST_F(GameControlsLuaTest, LuaToImageCtrlConvertsOnlyImageControls)
{
    // Index 0 is the window's unnamed control, so 1, 2 and 3 are the animation, the label and the
    // image. `kind` turns a nil result into the text 'nil', since Lua cannot concatenate nil. The
    // last line calls an image method on the converted animation, and would fail the script if the
    // conversion had given nil.
    ASSERT_TRUE(Run("cAnimationCtrl(wnd, 'anFire') cLabelCtrl(wnd, 'lbName') cImageCtrl(wnd, 'imBack')\n"
                    "local function kind(c) local i = luaToImageCtrl(c) return i and i:GetName() or 'nil' end\n"
                    "r = kind(wnd:GetControl(1)) .. ' ' .. kind(wnd:GetControl(2)) .. ' ' .. kind(wnd:GetControl(3))\n"
                    "local img = luaToImageCtrl(wnd:GetControl(1)) img:SetTexture('fire')"))
        << m_Log.All();
    // An animation control converts as well as a plain image, and the label gives nil rather than
    // an error.
    EXPECT_EQ(Global("r"), "anFire nil imBack");
}

} // namespace
