// The screen base: fades and the close order, the zoom while fading, the gate of broken and closing
// screens, and the shared helpers that turn keys into clicks and keep radio groups.
#include <gtest/gtest.h>

#include "app/screens/base_wf.h"
#include "app/screens/screen_test_util.h"
#include "gui/button_ctrl.h"
#include "gui/check_box_ctrl.h"
#include "gui/label_ctrl.h"

namespace
{

using orv::cGUI;
using orv::cWindow;
using orv::string;
using orv_test::cJournal;

// A screen as the game's screens are written: the gate first, then its own handling (journalled),
// then the base.
class cJournalScreenWF : public cBaseWF
{
public:
    explicit cJournalScreenWF(cJournal* journal) : m_pJournal(journal) {}
    int Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override
    {
        if (IsReady() && (msg == cGUI::e_wndKeyDown || msg == cGUI::e_btnClick))
            m_pJournal->push_back(orv_test::Line("screen", msg, wparam, lparam));
        return cBaseWF::Call(window, msg, wparam, lparam);
    }

private:
    cJournal* m_pJournal;
};

class ScreenBaseTest : public orv_test::cScreenTest
{
protected:
    cWindow* MakeJournalScreen(const string& name)
    {
        screen = new cJournalScreenWF(&journal);
        return MakeScreen(name, screen);
    }
    float Fade() const { return screen->GetFade().Get(); }

    cJournal journal;
    cJournalScreenWF* screen = nullptr;
};

TEST_F(ScreenBaseTest, AScreenFadesInAndLeavesTheShownListOnlyWhenItsFadeOutEnds)
{
    cWindow* w = MakeJournalScreen("options");
    ASSERT_EQ(gui->ShowWindow("options"), 0);
    EXPECT_EQ(Fade(), 0.0f);
    EXPECT_TRUE(screen->IsReady()) << "fading in, a screen acts";
    // A timer that moves no time leaves the fade at 0, and the window opening.
    gui->SendMessage(w->GetID(), cGUI::e_wndTimer, 0, 0);
    EXPECT_TRUE(IsShown("options"));
    ASSERT_TRUE(StepUntil([&] { return Fade() == 1.0f; }, 0.7f)) << "a full fade takes half a second";

    // Hidden halfway through the next fade-in, the fade reverses from where it was.
    gui->HideWindow("options");
    ASSERT_TRUE(StepUntil([&] { return !IsShown("options"); }, 0.7f));
    EXPECT_EQ(host.calls, (std::vector<string>{"closed options"}));
    host.calls.clear();
    gui->ShowWindow("options");
    Steps(9);
    const float halfway = Fade();
    ASSERT_GT(halfway, 0.2f);
    ASSERT_LT(halfway, 0.9f);
    gui->HideWindow("options");
    EXPECT_FALSE(screen->IsReady()) << "fading out, a screen does not act";
    Steps(1);
    EXPECT_LT(Fade(), halfway);
    EXPECT_TRUE(IsShown("options"));
    EXPECT_TRUE(host.calls.empty()) << "not closed before the fade ends";

    ASSERT_TRUE(StepUntil([&] { return !IsShown("options"); }, 0.7f));
    EXPECT_EQ(Fade(), 0.0f);
    EXPECT_EQ(host.calls, (std::vector<string>{"closed options"}));
}

TEST_F(ScreenBaseTest, WhileFadingTheWindowIsTintedAndZoomedAboutTheCentreAndRestoredAfter)
{
    MakeJournalScreen("help");
    gui->ShowWindow("help");
    batch.Clear();
    gui->Render();
    // Alpha 0 at the start of the fade, the zoom at 110 %, both undone after the window and before
    // the cursor.
    const std::vector<string> fading{"begin 800 600", "blend 1 0.05", "color 00FFFFFF", "transform",
                                     "reset", "flush", "transform", "color FFFFFFFF",
                                     "reset", "quad default", "flush", "blend 0 0", "end"};
    EXPECT_EQ(batch.calls, fading);
    ASSERT_EQ(batch.transforms.size(), 2u);
    const vec3 corner = TransformCoord(vec3(0.0f, 0.0f, 0.0f), batch.transforms[0]);
    const vec3 centre = TransformCoord(vec3(400.0f, 300.0f, 0.0f), batch.transforms[0]);
    EXPECT_NEAR(corner.x, -40.0f, 1e-3f);
    EXPECT_NEAR(corner.y, -30.0f, 1e-3f);
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_EQ(batch.transforms[1], mat4());

    ASSERT_TRUE(StepUntil([&] { return Fade() == 1.0f; }));
    batch.Clear();
    gui->Render();
    EXPECT_EQ(batch.calls, (std::vector<string>{"begin 800 600", "blend 1 0.05", "reset", "flush", "reset",
                                                "quad default", "flush", "blend 0 0", "end"}))
        << "a shown window draws untouched";
}

TEST_F(ScreenBaseTest, AClosingScreenIgnoresKeysButEscapeWhichAsksAgainToHide)
{
    MakeJournalScreen("main");
    gui->ShowWindow("main");
    ASSERT_TRUE(StepUntil([&] { return Fade() == 1.0f; }));
    gui->OnKeyDown(e_keyEnter);
    EXPECT_EQ(journal, (cJournal{orv_test::Line("screen", cGUI::e_wndKeyDown, e_keyEnter, 0)}));

    journal.clear();
    gui->HideWindow("main");
    Steps(3);
    gui->OnKeyDown(e_keyEnter);
    EXPECT_TRUE(journal.empty()) << "a closing screen does not act on keys";
    // Escape while closing restarts the fade-out from its current value: it still ends.
    const float before = Fade();
    gui->OnKeyDown(e_keyEscape);
    EXPECT_EQ(screen->GetFade().GetTarget(), 0.0f);
    EXPECT_EQ(Fade(), before);
    EXPECT_TRUE(journal.empty());
    ASSERT_TRUE(StepUntil([&] { return !IsShown("main"); }));
}

TEST_F(ScreenBaseTest, AScreenWithAMissingControlReportsOnceAndThenOnlyFadesAndClosesOnEscape)
{
    cWindow* w = MakeJournalScreen("rpg");
    EXPECT_EQ(screen->ReportMissing(w, "no control 'lbPoints'"), 0);
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning GUI: [rpg] no control 'lbPoints'\n"}));
    screen->ReportMissing(w, "");
    EXPECT_EQ(m_Log.entries.size(), 1u) << "an empty text marks the screen without a message";

    gui->ShowWindow("rpg");
    ASSERT_TRUE(StepUntil([&] { return Fade() == 1.0f; })) << "a broken screen still fades in";
    EXPECT_FALSE(screen->IsReady());
    gui->OnKeyDown(e_keyEnter);
    ClickButton(w, "btOk");
    EXPECT_TRUE(journal.empty()) << "a broken screen acts on nothing";
    gui->OnKeyDown(e_keyEscape);
    gui->OnKeyDown(e_keyEscape);
    ASSERT_TRUE(StepUntil([&] { return !IsShown("rpg"); })) << "Escape still closes it";
    // The host opens what follows the screen, told once however often Escape comes.
    EXPECT_EQ(host.calls, (std::vector<string>{"left rpg", "closed rpg"}));
}

TEST_F(ScreenBaseTest, TypingInAnEditFieldClicks)
{
    cWindow* w = MakeJournalScreen("profile_add");
    m_Log.entries.clear();
    w->GetFunction()->Call(w, cGUI::e_edtChange, 0, 1);
    // The test's sound manager holds no "typing": the sound layer reports the one it was asked for.
    EXPECT_NE(m_Log.All().find("'typing'"), string::npos) << m_Log.All();
}

TEST_F(ScreenBaseTest, ClickButtonCallsTheWindowFunctionAtOnceWithTheControlsId)
{
    cWindow* w = MakeJournalScreen("start1");
    gui->ShowWindow("start1");
    orv::cButtonSysCtrl* play = new orv::cButtonSysCtrl(w, "btPlay");
    EXPECT_TRUE(ClickButton(w, "btPlay"));
    EXPECT_TRUE(ClickButton(w, "btMissing"));
    EXPECT_FALSE(ClickButton(nullptr, "btPlay"));
    EXPECT_EQ(journal, (cJournal{orv_test::Line("screen", cGUI::e_btnClick, 0, play->GetID()),
                                 orv_test::Line("screen", cGUI::e_btnClick, 0, 0)}));
}

TEST_F(ScreenBaseTest, RadioGroupsCheckOneBoxAndSkipWhatIsNotACheckBox)
{
    cWindow* w = MakeJournalScreen("options");
    std::vector<unsigned> group;
    for (const char* name : {"ch16", "ch32", "chAuto"})
        group.push_back((new orv::cCheckBoxSysCtrl(w, name))->GetID());
    const unsigned label = (new orv::cLabelCtrl(w, "lbNote"))->GetID();
    group.push_back(label);
    group.push_back(99);
    auto checked = [&] {
        std::vector<bool> v;
        for (unsigned id : {group[0], group[1], group[2]})
            v.push_back(IsControlChecked(w, id));
        return v;
    };

    SetRadioGroup(group, w, group[1]);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(SelectRadio(group, w, group[2]));
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true}));
    // Ids without a check box: refused, and nothing changes.
    EXPECT_FALSE(SelectRadio(group, w, label));
    EXPECT_FALSE(SelectRadio(group, w, 99));
    EXPECT_FALSE(SelectRadio(group, nullptr, group[0]));
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(IsControlChecked(w, label));
    EXPECT_FALSE(IsControlChecked(w, 99));
    EXPECT_FALSE(IsControlChecked(nullptr, group[2]));
    SetRadioGroup(group, nullptr, group[0]);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true}));
}

} // namespace
