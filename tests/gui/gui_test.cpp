// The GUI manager: dispatch and modality, showing and hiding, the posted queue, coordinates, the
// window table and shut-down.
#include "gui/gui_test_util.h"

namespace orv_test
{
namespace
{

using GUITest = cGUITest;

TEST_F(GUITest, InputGoesFromTheTopDownToActiveWindowsUntilOneTakesItOrAModalOneEndsIt)
{
    struct
    {
        const char* what;
        // bottom to top: active, modal, result of the key message
        struct
        {
            bool active, modal;
            int result;
        } windows[3];
        const char* offered; // who saw the key, top first
        bool consumed;
    } cases[] = {
        {"nobody takes it", {{true, false, 0}, {true, false, 0}, {true, false, 0}}, "cba", false},
        {"the middle one takes it", {{true, false, 0}, {true, false, 1}, {true, false, 0}}, "cb", true},
        {"only exactly 1 consumes", {{true, false, 0}, {true, false, 2}, {true, false, -1}}, "cba", false},
        {"inactive windows are passed over",
         {{true, false, 0}, {false, false, 1}, {false, false, 1}},
         "a",
         false},
        {"an active modal window ends it after its turn",
         {{true, false, 0}, {true, true, 0}, {true, false, 0}},
         "cb",
         true},
        {"an inactive modal window swallows it unseen",
         {{true, false, 1}, {true, false, 1}, {false, true, 0}},
         "",
         true},
    };
    for (const auto& c : cases)
    {
        cGUI local(800.0f, 600.0f);
        orv::string offered;
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i)
        {
            cRecordingWF* wf = new cRecordingWF(nullptr, names[i]);
            wf->results[cGUI::e_wndKeyDown] = c.windows[i].result;
            wf->hooks[cGUI::e_wndKeyDown] = [&offered, i, &names](cWindow*, unsigned, unsigned)
            { offered += names[i]; };
            cWindow* w = new cWindow(wf, &local);
            w->SetName(names[i]);
            w->SetActive(c.windows[i].active);
            w->SetModal(c.windows[i].modal);
            local.m_Shown.push_back(w->GetID()); // stacked without the show messages
        }
        EXPECT_EQ(local.OnKeyDown(28), c.consumed) << c.what;
        EXPECT_EQ(offered, c.offered) << c.what;
    }
}

TEST_F(GUITest, KeysCharactersAndButtonsCarryTheirMessageAndParameters)
{
    cWindow* w = MakeWindow("w");
    gui.ShowWindow("w");
    WF(w)->Only({3, 4, 6, 7, 13, 17, 18, 0});
    journal.clear();
    gui.OnKeyDown(200);
    gui.OnKeyUp(200);
    gui.OnChar('z');
    gui.OnMouseButton(0, 0, 400, 300);
    gui.OnMouseButton(1, 0, 400, 300);
    gui.OnMouseButton(0, 1, 400, 300);
    gui.OnMouseButton(1, 1, 400, 300);
    gui.OnMouseButton(0, 2, 400, 300); // no message of its own: number 0
    const unsigned pos = 300u << 16 | 400u;
    EXPECT_EQ(journal, cJournal({Line("w", 3, 200, 0), Line("w", 13, 200, 0), Line("w", 4, 'z', 0),
                                 Line("w", 6, 0, pos), Line("w", 7, 0, pos), Line("w", 17, 0, pos),
                                 Line("w", 18, 0, pos), Line("w", 0, 0, pos)}));
}

TEST_F(GUITest, ClientPixelsBecomeVirtualCoordinatesClampedIntoTheParameter)
{
    cWindow* w = MakeWindow("w");
    gui.ShowWindow("w");
    WF(w)->Only({cGUI::e_wndMouseMove, cGUI::e_wndLButtonUp});
    struct
    {
        int viewportW, viewportH, x, y;
        unsigned px, py;
    } cases[] = {
        {1024, 768, 512, 384, 400, 300},
        {1024, 768, 0, 0, 0, 600},
        {1024, 768, 1023, 767, 799, 1},
        {800, 600, 799, 599, 799, 1},
        {800, 600, -50, 300, 0, 300}, // left of the window: 0, not 65486
        {800, 600, 300, 700, 300, 0}, // below the window: 0, not a wrapped height
        {800, 600, 200000, -200000, 0xFFFF, 0xFFFF},
        {0, 600, 10, 300, 8000, 300}, // minimised: a width of 0 counts as 1
        {0, 0, 1, 1, 800, 0},
    };
    for (const auto& c : cases)
    {
        gui.m_nViewportWidth = c.viewportW;
        gui.m_nViewportHeight = c.viewportH;
        journal.clear();
        gui.OnMouseMove(c.x, c.y);
        gui.OnMouseButton(1, 0, c.x, c.y); // the release goes the same way as a press
        const unsigned lparam = c.py << 16 | c.px;
        EXPECT_EQ(journal, cJournal({Line("w", 5, 0, lparam), Line("w", 7, 0, lparam)}))
            << c.viewportW << "x" << c.viewportH << " at " << c.x << "," << c.y;
    }
    int x = 512, y = 384;
    gui.m_nViewportWidth = 1024;
    gui.m_nViewportHeight = 768;
    gui.ClientToGUI(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(orv::PackGUIPosition(-1, 70000), 0xFFFF0000u);
    EXPECT_EQ(orv::GUIPositionX(0xFFFF0000u | 12u), 12);
    EXPECT_EQ(orv::GUIPositionY(0xFFFF0000u | 12u), 0xFFFF);
}

TEST_F(GUITest, MouseMovesStayInClientPixelsWhileNothingIsShownAndMoveTheCursorOnlyWhileActiveWindowsAre)
{
    cWindow* hidden = MakeWindow("hidden");
    (void)hidden;
    gui.OnMouseMove(100, 100);
    EXPECT_EQ(gui.GetCursor()->m_fX, 0.0f);

    cWindow* inactive = MakeWindow("inactive", false);
    gui.ShowWindow("inactive");
    EXPECT_EQ(gui.m_nShownActive, 0);
    // Made active after it was shown: the count stays 0, so the cursor is neither moved nor drawn.
    inactive->SetActive(true);
    EXPECT_EQ(gui.m_nShownActive, 0);
    WF(inactive)->Only({cGUI::e_wndMouseMove});
    journal.clear();
    gui.OnMouseMove(100, 100);
    EXPECT_EQ(journal, cJournal({Line("inactive", 5, 0, 500u << 16 | 100u)}));
    EXPECT_EQ(gui.GetCursor()->m_fX, 0.0f);
    gui.Render();
    EXPECT_TRUE(batch.quads.empty());

    MakeWindow("active");
    gui.ShowWindow("active");
    EXPECT_EQ(gui.m_nShownActive, 1);
    gui.OnMouseMove(100, 100);
    EXPECT_EQ(gui.GetCursor()->m_fX, 100.0f);
    EXPECT_EQ(gui.GetCursor()->m_fY, 500.0f);
}

TEST_F(GUITest, ShowingAnActiveWindowDrawsTheCursorWhereTheMouseIsOrInTheMiddle)
{
    // The mouse cannot be read before it has ever been: the middle of the space.
    cInjectedCursor::valid = false;
    MakeWindow("first");
    gui.ShowWindow("first");
    EXPECT_EQ(gui.GetCursor()->m_fX, 400.0f);
    EXPECT_EQ(gui.GetCursor()->m_fY, 300.0f);

    // A window shown while the mouse stands still (a menu opened by a key over a level that kept the
    // pointer in the middle): the cursor is drawn where the window finds the mouse for its hover.
    cInjectedCursor::valid = true;
    cInjectedCursor::x = PixelX(120);
    cInjectedCursor::y = PixelY(460);
    MakeWindow("menu");
    gui.ShowWindow("menu");
    EXPECT_EQ(gui.GetCursor()->m_fX, 120.0f);
    EXPECT_EQ(gui.GetCursor()->m_fY, 460.0f);

    // Unreadable again: the last position stays.
    cInjectedCursor::valid = false;
    gui.ShowWindow("first");
    EXPECT_EQ(gui.GetCursor()->m_fX, 120.0f);
    EXPECT_EQ(gui.GetCursor()->m_fY, 460.0f);
    // An inactive window leaves the cursor alone.
    cInjectedCursor::valid = true;
    cInjectedCursor::x = PixelX(10);
    MakeWindow("overlay", false);
    gui.ShowWindow("overlay");
    EXPECT_EQ(gui.GetCursor()->m_fX, 120.0f);
}

TEST_F(GUITest, ShowingAddsOnTopOnceAndSendsShowAndActivateEveryTime)
{
    MakeWindow("a");
    MakeWindow("b");
    journal.clear();
    EXPECT_EQ(gui.ShowWindow("a"), 0);
    EXPECT_EQ(gui.ShowWindow("b"), 0);
    EXPECT_EQ(gui.ShowWindow("a"), 0); // keeps its place under b
    EXPECT_EQ(Shown(), std::vector<unsigned>({1, 2}));
    EXPECT_EQ(gui.m_nShownActive, 2);
    // The activation moves the mouse into the window at once (injected cursor at 0, 0).
    const unsigned topLeft = 600u << 16;
    EXPECT_EQ(journal,
              cJournal({"a: 10 0 0", "a: 15 0 0", Line("a", 5, 0, topLeft), "b: 10 0 0", "b: 15 0 0",
                        Line("b", 5, 0, topLeft), "a: 10 0 0", "a: 15 0 0", Line("a", 5, 0, topLeft)}));
    EXPECT_TRUE(gui.IsWindowShown("a"));
    EXPECT_FALSE(gui.IsWindowShown("missing"));
    EXPECT_TRUE(m_Log.entries.empty());

    EXPECT_EQ(gui.ShowWindow("missing"), 1);
    EXPECT_EQ(gui.HideWindow("missing"), 1);
    EXPECT_EQ(m_Log.entries,
              std::vector<orv::string>({"warning cGUI: Window with name 'missing' not found!\n"}));
    EXPECT_EQ(gui.FindWindow("missing"), 0u);
    EXPECT_EQ(gui.GetWindowByName("missing"), gui.GetWindow(0));
    EXPECT_EQ(gui.GetWindowByName("b")->GetID(), 2u);
}

TEST_F(GUITest, AModalWindowDeactivatesTheWindowsDownToTheFirstModalOne)
{
    for (const char* name : {"n1", "m1", "n2"})
        MakeWindow(name, true, name[0] == 'm');
    MakeWindow("box", true, true);
    for (const char* name : {"n1", "m1", "n2"})
        gui.ShowWindow(name);
    for (cWindow* w : gui.m_Windows)
        if (w->GetID())
            WF(w)->Only({cGUI::e_wndDeactivate, cGUI::e_wndActivate, cGUI::e_wndShow, cGUI::e_wndKeyDown});
    journal.clear();
    gui.ShowWindow("box");
    EXPECT_EQ(journal, cJournal({"n2: 16 0 0", "m1: 16 0 0", "box: 10 0 0", "box: 15 0 0"}));

    // Only the new window sees keys, and they count as consumed even when it passes them on.
    journal.clear();
    EXPECT_TRUE(gui.OnKeyDown(28));
    EXPECT_EQ(journal, cJournal({"box: 3 28 0"}));

    // Hiding it gives the input back down to the next modal window.
    journal.clear();
    EXPECT_EQ(gui.HideWindow("box"), 0);
    EXPECT_EQ(Shown(), std::vector<unsigned>({1, 2, 3}));
    EXPECT_EQ(journal, cJournal({"box: 16 0 0", "n2: 15 0 0", "m1: 15 0 0"}));
}

TEST_F(GUITest, HidingSendsItsMessagesInOrderAndKeepsTheCountAtOrAboveZero)
{
    cWindow* a = MakeWindow("a");
    MakeWindow("b");
    gui.ShowWindow("a");
    gui.ShowWindow("b");
    WF(a)->Only({cGUI::e_wndHide, cGUI::e_wndDeactivate, cGUI::e_wndHideImmediately, cGUI::e_wndActivate});
    journal.clear();
    EXPECT_EQ(gui.HideWindow("a"), 0);
    EXPECT_EQ(journal, cJournal({"a: 11 0 0", "a: 16 0 0", "a: 14 0 0"}));
    EXPECT_EQ(Shown(), std::vector<unsigned>({2}));
    EXPECT_EQ(gui.m_nShownActive, 1);
    EXPECT_EQ(gui.HideWindowImmediately(1), 1); // not shown
    EXPECT_EQ(gui.HideWindowImmediately(99), 1);

    // A window whose function fades first stays shown until it hides itself.
    struct cFadingWF : cRecordingWF
    {
        using cRecordingWF::cRecordingWF;
        int Call(cWindow* w, unsigned msg, unsigned wp, unsigned lp) override
        {
            return msg == cGUI::e_wndHide ? 0 : cRecordingWF::Call(w, msg, wp, lp);
        }
    };
    cWindow* slow = new cWindow(new cFadingWF(&journal, "slow"), &gui);
    slow->SetName("slow");
    slow->SetActive(true);
    gui.ShowWindow("slow");
    EXPECT_EQ(gui.HideWindow("slow"), 0);
    EXPECT_TRUE(gui.IsWindowShown("slow"));
    EXPECT_EQ(gui.HideWindowImmediately(slow->GetID()), 0);
    EXPECT_FALSE(gui.IsWindowShown("slow"));

    // The count never goes below 0.
    gui.m_nShownActive = 0;
    gui.HideWindowImmediately(2);
    EXPECT_EQ(gui.m_nShownActive, 0);
}

TEST_F(GUITest, HidingAModalWindowUnderAnotherModalOneActivatesNothing)
{
    MakeWindow("base");
    MakeWindow("m1", true, true);
    MakeWindow("m2", true, true);
    for (const char* name : {"base", "m1", "m2"})
        gui.ShowWindow(name);
    for (cWindow* w : gui.m_Windows)
        if (w->GetID()) WF(w)->Only({cGUI::e_wndActivate});
    journal.clear();
    EXPECT_EQ(gui.HideWindowImmediately(2), 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Shown(), std::vector<unsigned>({1, 3}));
}

TEST_F(GUITest, PostedMessagesGoOutFirstInFirstOutAndTimersArriveOneStepLate)
{
    cWindow* a = MakeWindow("a");
    cWindow* b = MakeWindow("b");
    gui.ShowWindow("a");
    gui.ShowWindow("b");
    WF(a)->Only({cGUI::e_wndTimer, 48, 49});
    WF(b)->Only({cGUI::e_wndTimer, 48, 49});
    // A message posted from a posted message's handler is delivered in the same update.
    WF(a)->hooks[48] = [&](cWindow*, unsigned, unsigned) { gui.PostMessage(2, 49, 7, 8); };
    journal.clear();
    EXPECT_EQ(gui.PostMessage(1, 48, 1, 2), 0);
    EXPECT_EQ(gui.PostMessage(2, 48, 3, 4), 0);
    EXPECT_TRUE(journal.empty());
    gui.Update(1.0f / 30.0f);
    EXPECT_EQ(journal, cJournal({"a: 48 1 2", "b: 48 3 4", "b: 49 7 8"}));

    // The timers posted by that update come with the next one, top window first, wparam 33 ms.
    journal.clear();
    gui.PostMessage(1, 48, 5, 6);
    gui.Update(1.0f / 30.0f);
    EXPECT_EQ(journal, cJournal({"b: 2 33 0", "a: 2 33 0", "a: 48 5 6", "b: 49 7 8"}));
    EXPECT_FLOAT_EQ(cGUI::ParamToTime(33), 0.033f);

    // A record for a window that does not exist is refused.
    EXPECT_EQ(gui.PostMessage(99, 48, 0, 0), 1);
    EXPECT_EQ(gui.SendMessage(99, 48, 0, 0), 0);
    EXPECT_EQ(m_Log.entries,
              std::vector<orv::string>({"warning cGUI: Message 48 posted to window 99 that does not exist\n",
                                        "warning cGUI: Message 48 to window 99 that does not exist\n"}));
    EXPECT_EQ(gui.GetWindow(99), gui.GetWindow(0));
}

TEST_F(GUITest, ScriptsCannotSendOrPostPaintOrTheLifecycleMessages)
{
    cWindow* a = MakeWindow("a");
    WF(a)->results[48] = 5;
    journal.clear();
    for (unsigned msg : {1u, 8u, 9u})
    {
        EXPECT_EQ(gui.SendScriptMessage(1, msg, 0, 0), 0) << msg;
        EXPECT_EQ(gui.PostScriptMessage(1, msg, 0, 0), 1) << msg;
    }
    gui.Update(1.0f / 30.0f);
    EXPECT_TRUE(journal.empty());
    ASSERT_EQ(m_Log.entries.size(), 6u);
    EXPECT_EQ(m_Log.entries[0], "warning cGUI: SendMessage: message 1 to window 1 is not for scripts\n");
    EXPECT_EQ(m_Log.entries[5], "warning cGUI: PostMessage: message 9 to window 1 is not for scripts\n");

    // Everything else goes through, the hide message and the game's own numbers included.
    EXPECT_EQ(gui.SendScriptMessage(1, 48, 1, 2), 5);
    EXPECT_EQ(gui.PostScriptMessage(1, 0x9001, 3, 4), 0);
    EXPECT_EQ(gui.PostScriptMessage(4294967295u, 48, 0, 0), 1);
    gui.Update(1.0f / 30.0f);
    EXPECT_EQ(journal, cJournal({"a: 48 1 2", "a: 36865 3 4"}));
}

TEST_F(GUITest, StepsWithoutTimeOrWithBrokenTimeCarryZeroMilliseconds)
{
    cWindow* a = MakeWindow("a");
    gui.ShowWindow("a");
    WF(a)->Only({cGUI::e_wndTimer});
    for (float dt : {0.0f, -1.0f, std::nanf("")})
    {
        gui.Update(dt); // delivers the timer of the step before, posts this one
        journal.clear();
        gui.Update(dt);
        EXPECT_EQ(journal, cJournal({"a: 2 0 0"})) << dt;
    }
}

TEST_F(GUITest, TheDumpListsEveryWindowWithItsFlagsAndControls)
{
    cWindow* main = MakeWindow("main");
    new cCtrl(main, "btStart");
    MakeCtrl(main, "lbScore", rectf());
    cWindow* box = MakeWindow("msgbox", false, true);
    (void)box;
    gui.ShowWindow("main");
    m_Log.entries.clear();
    EXPECT_TRUE(gui.Dump());
    const std::vector<orv::string> expected = {
        "GUI.\n",
        "  +----+--------------------------+----+---+---+---+----------\n",
        "  |  N |                     name | id | M | A | V | controls \n",
        "  +----+--------------------------+----+---+---+---+----------\n",
        "  |  0 |                          |  0 | 0 | 0 |   | unnamed(cCtrl), \n",
        "  |  1 |                     main |  1 | 0 | 1 | + | unnamed(cCtrl), btStart(cCtrl), "
        "lbScore(cProbeCtrl), \n",
        "  |  2 |                   msgbox |  2 | 1 | 0 |   | unnamed(cCtrl), \n",
        "  +----+--------------------------+----+---+---+---+----------\n",
        "   Total Count: 3, Visible Count: 1.\n",
    };
    EXPECT_EQ(m_Log.entries, expected);
}

TEST_F(GUITest, ShutDownDestroysEveryWindowInOrderAndDropsWhatIsStillPosted)
{
    cJournal log;
    {
        cGUI local(800.0f, 600.0f);
        for (const char* name : {"a", "b"})
        {
            cRecordingWF* wf = new cRecordingWF(&log, name);
            wf->Only({cGUI::e_wndDestroy, 48});
            cWindow* w = new cWindow(wf, &local);
            w->SetName(name);
        }
        // A handler at shut-down may still look at the other windows, show them and post.
        static_cast<cRecordingWF*>(local.GetWindow(1)->GetFunction())->hooks[cGUI::e_wndDestroy] =
            [&local](cWindow*, unsigned, unsigned)
        {
            local.PostMessage(2, 48, 0, 0);
            local.SendMessage(2, 48, 0, 0);
            local.ShowWindow("b");
        };
        static_cast<cRecordingWF*>(local.GetWindow(2)->GetFunction())->hooks[cGUI::e_wndDestroy] =
            [&local](cWindow*, unsigned, unsigned)
        {
            EXPECT_EQ(local.GetWindow(1)->GetID(), 0u); // gone: the placeholder answers
            local.ShowWindow("b");
            local.OnKeyDown(1);
            local.Render();
        };
        local.PostMessage(1, 48, 0, 0);
        local.ShowWindow("a");
    }
    EXPECT_EQ(log, cJournal({"a: 9 0 0", "b: 48 0 0", "b: 9 0 0"}));
}

TEST_F(GUITest, AlignRectPlacesTheInnerRectangle)
{
    const rectf outer(10, 20, 100, 50);
    struct
    {
        int align;
        float x, y;
    } cases[] = {{0, 10, 20},  {1, 10, 20}, {2, 50, 20},  {4, 90, 20},  {6, 90, 20},
                 {16, 10, 40}, {8, 10, 60}, {24, 10, 60}, {18, 50, 40}, {36, 90, 20}};
    for (const auto& c : cases)
    {
        rectf inner(0, 0, 20, 10);
        orv::AlignRect(outer, inner, c.align);
        EXPECT_EQ(inner, rectf(c.x, c.y, 20, 10)) << c.align;
    }
}

} // namespace
} // namespace orv_test
