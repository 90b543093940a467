// The default window handler: painting, hover and its timer, focus, clicks and releases, characters,
// activation and deactivation, driven through the GUI's own entry points.
#include "gui/gui_test_util.h"

namespace orv_test
{
namespace
{

// Two separate controls, left with id 1 and right with id 2, share the window, since the
// placeholder holds id 0. Tests give positions in virtual coordinates, and the helpers turn them
// into the pixels the GUI's entry points take.
class DefaultHandlerTest : public cGUITest
{
protected:
    void SetUp() override
    {
        cGUITest::SetUp();
        cInjectedCursor::x = 799; // away from every control
        // The cursor's fields are static and outlive a test, so both are set again for each one,
        // before the window is shown.
        cInjectedCursor::y = 599;
        w = MakeWindow("w");
        left = MakeCtrl(w, "left", rectf(100, 100, 100, 100));
        right = MakeCtrl(w, "right", rectf(300, 100, 100, 100));
        gui.ShowWindow("w");
        WF(w)->Only({0xFFFF}); // the window's own messages only where a test asks for them
        journal.clear();
    }
    // Moves the mouse to a virtual point; true when consumed.
    bool MoveTo(int x, int y) { return gui.OnMouseMove(PixelX(x), PixelY(y)); }
    // Action 0 is a press and 1 a release.
    bool Click(int action, int x, int y) { return gui.OnMouseButton(action, 0, PixelX(x), PixelY(y)); }

    cWindow* w = nullptr;
    cProbeCtrl* left = nullptr;
    cProbeCtrl* right = nullptr;
};

// The hidden control leaves no quad, while the ignorable one is drawn although the mouse passes
// through it. A window with nothing to draw still makes its reset and flush.
TEST_F(DefaultHandlerTest, PaintDrawsVisibleControlsInListOrderBetweenAResetAndAFlush)
{
    cProbeCtrl* hidden = MakeCtrl(w, "hidden", rectf());
    hidden->DisableState(cCtrl::e_Visibility);
    cProbeCtrl* ignorable = MakeCtrl(w, "ignorable", rectf());
    ignorable->EnableState(cCtrl::e_Ignorable);
    left->texture = 1;
    right->texture = 2;
    ignorable->texture = 3;
    cWindow* empty = MakeWindow("empty", false);
    gui.ShowWindow("empty");
    gui.Render();
    EXPECT_EQ(batch.calls, std::vector<orv::string>({"begin 800 600", "blend 1 0.05", "reset", "quad 1",
                                                     "quad 2", "quad 3", "flush", "reset", "flush", "reset",
                                                     "quad default", "flush", "blend 0 0", "end"}));
    (void)empty;
    // Without a batch nothing is drawn and nothing breaks.
    gui.SetBatch(nullptr);
    batch.calls.clear();
    gui.Render();
    EXPECT_TRUE(batch.calls.empty());
}

TEST_F(DefaultHandlerTest, EnteringAControlStartsTheHoverTimerThatFiresOnceWithTheSixteenthTimerStep)
{
    WF(w)->Only({cGUI::e_wndHover, cGUI::e_wndMouseEnter, cGUI::e_wndMouseLeave});
    EXPECT_TRUE(MoveTo(150, 150));
    EXPECT_EQ(w->m_pHoverCtrl, left);
    // The control hears of the entry first and passes it to the window with its own id, here 1.
    EXPECT_EQ(journal, cJournal({"left: 32 0 0", "w: 32 0 1"}));
    EXPECT_EQ(w->m_fHoverTime, 0.5f);

    journal.clear();
    int timers = 0, firedAt = 0;
    left->journalTimers = true;
    // Forty steps leave room for a second firing. A timer restarted after the sixteenth step would
    // fire again by the thirty-second.
    for (int step = 0; step < 40; ++step)
    {
        gui.Update(1.0f / 30.0f);
        MoveTo(151, 150); // staying on the control does not restart the timer
        for (const orv::string& line : journal)
        {
            if (line == "left: 2 33 0")
                ++timers;
            else if (line == "w: 19 0 1")
            {
                EXPECT_EQ(firedAt, 0) << "fires once per entry";
                // The count goes by the timer messages the control has received. Sixteen steps of
                // 0.033 s are the first to pass 0.5 s, as fifteen come to 0.495.
                firedAt = timers;
            }
        }
        journal.clear();
    }
    EXPECT_EQ(firedAt, 16);
    // A negative time means the timer is off, which keeps it from firing again while the mouse
    // stays.
    EXPECT_EQ(w->m_fHoverTime, -1.0f);
}

TEST_F(DefaultHandlerTest, MovingAcrossControlsLeavesTheOldOneBeforeEnteringTheNew)
{
    WF(w)->Only({cGUI::e_wndMouseEnter, cGUI::e_wndMouseLeave});
    MoveTo(150, 150);
    journal.clear();
    MoveTo(350, 150);
    // Both controls report to the same window, so this order lets it close what belongs to the old
    // control before it opens something for the new one.
    EXPECT_EQ(journal, cJournal({"left: 33 0 0", "w: 33 0 1", "right: 32 0 0", "w: 32 0 2"}));
    // The new control gets the full half second, not what the old one had left.
    EXPECT_EQ(w->m_fHoverTime, 0.5f);

    // Leaving every control switches the timer off; the move is not consumed.
    journal.clear();
    EXPECT_FALSE(MoveTo(10, 10));
    EXPECT_EQ(journal, cJournal({"right: 33 0 0", "w: 33 0 2"}));
    EXPECT_EQ(w->m_pHoverCtrl, nullptr);
    EXPECT_EQ(w->m_fHoverTime, -1.0f);

    // Edges are outside.
    EXPECT_FALSE(MoveTo(100, 150));
    EXPECT_FALSE(MoveTo(200, 150));
}

// The search prefers the control added last, which is also the one drawn on top. Each change of
// state is followed by a move, as the moves look the hovered control up again.
TEST_F(DefaultHandlerTest, TheLaterOfTwoOverlappingControlsGetsTheMouseAndIgnorableOnesNone)
{
    cProbeCtrl* over = MakeCtrl(w, "over", rectf(150, 150, 100, 100));
    MoveTo(175, 175);
    EXPECT_EQ(w->m_pHoverCtrl, over);
    over->EnableState(cCtrl::e_Ignorable);
    MoveTo(176, 175);
    EXPECT_EQ(w->m_pHoverCtrl, left);
    left->DisableState(cCtrl::e_Visibility);
    MoveTo(177, 175);
    EXPECT_EQ(w->m_pHoverCtrl, nullptr);
}

TEST_F(DefaultHandlerTest, AMoveIsConsumedOnlyWhenTheHoveredControlHandlesIt)
{
    EXPECT_TRUE(MoveTo(150, 150));
    // A control answers 0 for handled and anything it passes on with 1. The move counts as
    // consumed just in the first case.
    left->results[cGUI::e_wndMouseMove] = 1;
    EXPECT_FALSE(MoveTo(151, 150));
    EXPECT_FALSE(MoveTo(10, 10));
}

TEST_F(DefaultHandlerTest, TheActiveControlKeepsFollowingTheMouse)
{
    left->journalMoves = true;
    right->journalMoves = true;
    MoveTo(150, 150);
    EXPECT_TRUE(Click(0, 150, 150));
    EXPECT_EQ(w->m_pActiveCtrl, left);
    journal.clear();
    MoveTo(350, 150);
    MoveTo(10, 20);
    // A position travels in one parameter, with y in the upper sixteen bits and x in the lower.
    const unsigned over = 150u << 16 | 350u, away = 20u << 16 | 10u;
    // The hovered control gets the move before the active one. On the second move nothing is
    // hovered any more, but the active control still gets it, which is what lets a slider be
    // dragged from outside.
    EXPECT_EQ(journal, cJournal({"left: 33 0 0", "right: 32 0 0", Line("right", 5, 0, over),
                                 Line("left", 5, 0, over), "right: 33 0 0", Line("left", 5, 0, away)}));
}

TEST_F(DefaultHandlerTest, PressesGiveTheFocusOnlyToAHoveredEnabledControlThatTakesThem)
{
    struct
    {
        const char* what;
        bool disabled;
        int result; // of the control's left press
        bool delivered, consumed, focused;
    } cases[] = {
        {"takes the press", false, 0, true, true, true},
        {"passes it on", false, 1, true, false, false},
        {"disabled", true, 0, false, false, false},
    };
    for (const auto& c : cases)
    {
        // Each row begins with the focus on the other control and the mouse away from both, so
        // neither focus nor hover carries over. The disabled control would answer 0 and take the
        // press, so it is its state that keeps the press away.
        w->SetActiveControl(right);
        MoveTo(10, 10);
        left->results[cGUI::e_wndLButtonDown] = c.result;
        if (c.disabled)
            left->EnableState(cCtrl::e_Disabled);
        else
            left->DisableState(cCtrl::e_Disabled);
        MoveTo(150, 150);
        journal.clear();
        EXPECT_EQ(Click(0, 150, 150), c.consumed) << c.what;
        // The press must be the first entry: the control's answer decides about the focus, so the
        // focus messages can only follow it.
        const bool delivered = !journal.empty() && journal[0] == Line("left", 6, 0, 150u << 16 | 150u);
        EXPECT_EQ(delivered, c.delivered) << c.what;
        EXPECT_EQ(w->m_pActiveCtrl, c.focused ? left : right) << c.what;
    }
    // Nothing under the mouse: not consumed.
    MoveTo(10, 10);
    EXPECT_FALSE(Click(0, 10, 10));
}

// A control may have been pressed and then left by the mouse, so the active one must hear of the
// release too or it would stay pressed. Since the release is not consumed, the window below the
// top one gets it as well.
TEST_F(DefaultHandlerTest, ReleasesReachTheHoveredAndTheActiveControlAndAreNeverConsumed)
{
    cWindow* top = MakeWindow("top");
    gui.ShowWindow("top");
    WF(w)->Only({cGUI::e_wndLButtonUp});
    WF(top)->Only({cGUI::e_wndLButtonUp});
    MoveTo(150, 150);
    w->SetActiveControl(left);
    MoveTo(350, 150);
    journal.clear();
    EXPECT_FALSE(Click(1, 350, 150));
    const unsigned at = 150u << 16 | 350u;
    // The upper window comes first, and in each window its function sees the message before the
    // controls do.
    EXPECT_EQ(journal, cJournal({Line("top", 7, 0, at), Line("w", 7, 0, at), Line("right", 7, 0, at),
                                 Line("left", 7, 0, at)}));
}

TEST_F(DefaultHandlerTest, CharactersGoToTheActiveControlAndAreConsumedWhenItHandlesThem)
{
    EXPECT_FALSE(gui.OnChar('a')); // no active control
    w->SetActiveControl(left);
    EXPECT_FALSE(gui.OnChar('b')); // a plain control passes characters on
    left->results[cGUI::e_wndChar] = 0;
    EXPECT_TRUE(gui.OnChar('c'));
    left->DisableState(cCtrl::e_Visibility);
    EXPECT_FALSE(gui.OnChar('d'));
    // The 'a' had no receiver and the 'd' met a hidden control, so neither is listed. The focus
    // message comes from SetActiveControl.
    EXPECT_EQ(journal, cJournal({"left: 34 0 0", "left: 4 98 0", "left: 4 99 0"}));
}

TEST_F(DefaultHandlerTest, ActivationFindsTheControlUnderTheMouseAtOnce)
{
    // The injected cursor holds pixels, unlike the control's rectangle. No mouse move is sent, so
    // the hover found below comes from the activation alone.
    cInjectedCursor::x = PixelX(350);
    cInjectedCursor::y = PixelY(150);
    gui.SendMessage(w->GetID(), cGUI::e_wndActivate, 0, 0);
    EXPECT_EQ(w->m_pHoverCtrl, right);
    // Where the cursor cannot be read the message's parameters are the pixel position.
    cInjectedCursor::valid = false;
    gui.SendMessage(w->GetID(), cGUI::e_wndActivate, PixelX(150), PixelY(150));
    EXPECT_EQ(w->m_pHoverCtrl, left);
    // A minimised window's viewport does not trap the conversion.
    gui.m_nViewportWidth = 0;
    gui.SendMessage(w->GetID(), cGUI::e_wndActivate, 0, PixelY(150));
    // A width of 0 cannot be divided by, so the position is on no control, and the hover left by
    // the activation before must go.
    EXPECT_EQ(w->m_pHoverCtrl, nullptr);
}

TEST_F(DefaultHandlerTest, DeactivationDropsFocusAndHover)
{
    MoveTo(150, 150);
    Click(0, 150, 150);
    MoveTo(350, 150);
    WF(w)->Only({cGUI::e_wndMouseLeave});
    journal.clear();
    gui.SendMessage(w->GetID(), cGUI::e_wndDeactivate, 0, 0);
    // The focus is dropped before the hover. They belong to different controls here, so each must
    // get its own message.
    EXPECT_EQ(journal, cJournal({"left: 35 0 0", "right: 33 0 0", "w: 33 0 2"}));
    EXPECT_EQ(w->m_pActiveCtrl, nullptr);
    EXPECT_EQ(w->m_pHoverCtrl, nullptr);
    EXPECT_EQ(w->m_fHoverTime, -1.0f);
}

TEST_F(DefaultHandlerTest, TimersReachEveryUsableControlAndUnknownMessagesAreIgnored)
{
    left->journalTimers = true;
    right->journalTimers = true;
    right->EnableState(cCtrl::e_Ignorable);
    gui.SendMessage(w->GetID(), cGUI::e_wndTimer, 33, 0);
    // The ignorable control gets no timer, although it would have recorded one.
    EXPECT_EQ(journal, cJournal({"left: 2 33 0"}));
    for (unsigned msg : {0u, 17u, 19u, 20u, 36u, 48u, 0x9001u})
        EXPECT_EQ(gui.SendMessage(w->GetID(), msg, 1, 2), 0) << msg;
    // The count is still the one timer from above, so none of these messages left an entry.
    EXPECT_EQ(journal.size(), 1u);
}

} // namespace
} // namespace orv_test
