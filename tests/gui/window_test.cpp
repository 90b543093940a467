// Windows and the control base: control lists, lookups, the focus and what a plain control answers.
#include "gui/gui_test_util.h"

namespace orv_test
{
namespace
{

using WindowTest = cGUITest;

// The create message is sent from inside the constructor. A handler can already add controls at
// that point, as index 0 is taken, but must not rely on the window's name.
TEST_F(WindowTest, NewWindowHoldsThePlaceholderAndSeesCreateBeforeItIsFilled)
{
    // Both starting values differ from any expected result, so a hook that did not run would be
    // noticed.
    size_t controlsAtCreate = 99;
    orv::string nameAtCreate = "x";
    cRecordingWF* wf = new cRecordingWF(&journal, "w");
    wf->hooks[cGUI::e_wndCreate] = [&](cWindow* w, unsigned, unsigned)
    {
        controlsAtCreate = w->m_Controls.size();
        nameAtCreate = w->GetName();
    };
    cWindow* w = new cWindow(wf, &gui);
    EXPECT_EQ(w->GetID(), 1u);
    EXPECT_EQ(gui.GetWindow(1), w);
    EXPECT_EQ(controlsAtCreate, 1u);
    EXPECT_EQ(nameAtCreate, "");
    EXPECT_EQ(journal, cJournal({"w: 8 0 0"}));

    ASSERT_EQ(w->GetControlCount(), 1u);
    EXPECT_EQ(w->GetControl(0)->GetName(), "unnamed");
    EXPECT_EQ(w->GetControl(0)->GetID(), 0u);
    EXPECT_STREQ(w->GetControl(0)->GetTypeName(), "cCtrl");
    EXPECT_FALSE(w->IsActive());
    EXPECT_FALSE(w->IsModal());
    EXPECT_EQ(w->m_fHoverTime, -1.0f);

    // A window made without a function gets the default handler.
    cWindow* plain = new cWindow(nullptr, &gui);
    ASSERT_NE(plain->GetFunction(), nullptr);
    EXPECT_EQ(plain->GetID(), 2u);
}

// An id is the control's index in the window's list, and index 0 belongs to the placeholder. Two
// controls may share a name, and the search then returns the first.
TEST_F(WindowTest, ControlsTakeTheirIndexAsIdAndAreFoundByExactName)
{
    cWindow* w = MakeWindow("w");
    cCtrl* a = new cCtrl(w, "btStart");
    cCtrl* b = new cCtrl(w, "btStart");
    cCtrl* c = new cCtrl(w, "lbScore");
    EXPECT_EQ(a->GetID(), 1u);
    EXPECT_EQ(b->GetID(), 2u);
    EXPECT_EQ(c->GetID(), 3u);
    EXPECT_EQ(a->GetParent(), w);
    EXPECT_EQ(a->GetGUI(), &gui);

    struct
    {
        const char* name;
        unsigned index;
    } cases[] = {{"btStart", 1}, {"lbScore", 3}, {"unnamed", 0}, {"lbscore", 0}, {"missing", 0}, {"", 0}};
    // A name that is not found gives 0, just like "unnamed" itself, so callers cannot tell a miss
    // from the placeholder. The comparison is case-sensitive, and a miss writes no warning.
    for (const auto& c : cases)
        EXPECT_EQ(w->FindControl(c.name), c.index) << c.name;

    EXPECT_EQ(w->GetControl(3), c);
    EXPECT_TRUE(m_Log.entries.empty());
}

TEST_F(WindowTest, BadControlIndicesAndSecondJoinsAreRefusedWithWarnings)
{
    cWindow* w = MakeWindow("w");
    cCtrl* a = new cCtrl(w, "a");
    // The window holds the placeholder and one control, so 2 is the first index out of range. A
    // bad index yields the placeholder rather than null, so the result can be used without a
    // check.
    for (unsigned bad : {2u, 9999u, 4294967295u})
        EXPECT_EQ(w->GetControl(bad), w->GetControl(0)) << bad;
    EXPECT_EQ(m_Log.entries.size(), 3u);
    EXPECT_EQ(m_Log.entries[0], "warning cWindow: Control 2 not in window 'w'\n");

    m_Log.entries.clear();
    // A null control is refused silently, with the same 0 as the refusals that do warn. A
    // successful join cannot return 0, because the placeholder has that index.
    EXPECT_EQ(w->AddControl(nullptr), 0u);
    EXPECT_TRUE(m_Log.entries.empty());
    // Made with the window, it is in the list already: a second entry would be deleted twice.
    EXPECT_EQ(w->AddControl(a), 0u);
    cWindow* other = MakeWindow("other");
    EXPECT_EQ(other->AddControl(a), 0u);
    EXPECT_EQ(w->GetControlCount(), 2u);
    EXPECT_EQ(other->GetControlCount(), 1u);
    EXPECT_EQ(m_Log.entries.size(), 2u);
    EXPECT_EQ(m_Log.entries[0], "warning cWindow: Control 'a' already belongs to a window or list\n");

    // A control made without a window joins one once.
    cCtrl* loose = new cCtrl(nullptr, "loose");
    EXPECT_EQ(loose->GetGUI(), nullptr); // no application object in this test
    // From here on the window owns the control and deletes it, so the test does not.
    EXPECT_EQ(w->AddControl(loose), 2u);
    EXPECT_EQ(w->FindControl("loose"), 2u);
}

TEST_F(WindowTest, DestroyingAWindowDeletesItsControlsAndItsDerivedFunction)
{
    int controls = 0;
    bool functionGone = false;
    // The flag shows that the derived destructor ran, and the shared member shows that the derived
    // class's own fields were released too. Both depend on the function being deleted as its real
    // type through the base class.
    struct cOwningWF : orv::cWindowFunction
    {
        explicit cOwningWF(bool* gone) : member(std::make_shared<int>(1)), flag(gone) {}
        ~cOwningWF() override { *flag = true; }
        std::shared_ptr<int> member;
        bool* flag;
    };
    cOwningWF* wf = new cOwningWF(&functionGone);
    // This watches the member without keeping it alive. The function is gone by the time of the
    // checks, so its own pointer could not be read then.
    std::weak_ptr<int> member = wf->member;
    {
        cGUI local(800.0f, 600.0f);
        cWindow* w = new cWindow(wf, &local);
        for (const char* name : {"a", "b"})
            new cProbeCtrl(w, name, rectf(), nullptr);
        // The placeholder is a plain control and fails the cast, which is why two are counted and
        // not three. The counter lives outside the block because the destructors write to it when
        // the GUI goes.
        for (cCtrl* c : w->m_Controls)
            if (cProbeCtrl* p = dynamic_cast<cProbeCtrl*>(c)) p->destroyed = &controls;
    }
    EXPECT_EQ(controls, 2);
    EXPECT_TRUE(functionGone);
    EXPECT_TRUE(member.expired());
}

TEST_F(WindowTest, SetActiveControlMovesTheFocusWithItsMessages)
{
    cWindow* w = MakeWindow("w");
    cProbeCtrl* a = MakeCtrl(w, "a", rectf());
    cProbeCtrl* b = MakeCtrl(w, "b", rectf());
    journal.clear();

    w->SetActiveControl(a);
    w->SetActiveControl(a); // already active: nothing
    w->SetActiveControl(b);
    w->SetActiveControl(nullptr);
    // The old control loses the focus before the new one gets it, and the second call for the same
    // control adds no entry. Null takes the focus away from whichever control has it.
    EXPECT_EQ(journal, cJournal({"a: 34 0 0", "a: 35 0 0", "b: 34 0 0", "b: 35 0 0"}));
    EXPECT_EQ(w->m_pActiveCtrl, nullptr);

    // A hidden control becomes active silently, and loses the focus silently while still hidden.
    journal.clear();
    a->DisableState(cCtrl::e_Visibility);
    w->SetActiveControl(a);
    EXPECT_EQ(w->m_pActiveCtrl, a);
    w->SetActiveControl(b);
    // The missing "a: 35" is the point: a control hidden when the focus leaves it is not told.
    EXPECT_EQ(journal, cJournal({"b: 34 0 0"}));
}

TEST_F(WindowTest, AControlOfAnotherWindowNeverBecomesTheActiveOne)
{
    cWindow* w = MakeWindow("w");
    cWindow* other = MakeWindow("other");
    cProbeCtrl* mine = MakeCtrl(w, "mine", rectf());
    cProbeCtrl* foreign = MakeCtrl(other, "foreign", rectf());
    // A control without a window is refused like one from another window. If either were accepted,
    // the window would hold a pointer to something it does not own and could outlive.
    cProbeCtrl* loose = new cProbeCtrl(nullptr, "loose", rectf(), &journal);
    w->SetActiveControl(mine);
    journal.clear();
    m_Log.entries.clear();

    w->SetActiveControl(foreign);
    w->SetActiveControl(loose);
    // A refusal leaves the current focus alone instead of clearing it, and the control that has it
    // gets no message.
    EXPECT_EQ(w->m_pActiveCtrl, mine);
    EXPECT_TRUE(journal.empty());
    ASSERT_EQ(m_Log.entries.size(), 2u);
    EXPECT_EQ(m_Log.entries[0], "warning cWindow: Control 'foreign' is not in window 'w'\n");
    // No window took this control, so the test has to delete it.
    delete loose;
}

TEST_F(WindowTest, PlainControlStatesAndAnswers)
{
    cWindow* w = MakeWindow("w");
    cCtrl* c = new cCtrl(w, "c");
    // Asking for several states is true when at least one is set: e_All holds here although
    // e_Disabled does not.
    EXPECT_TRUE(c->GetState(cCtrl::e_All));
    EXPECT_TRUE(c->GetState(cCtrl::e_Visibility));
    EXPECT_FALSE(c->GetState(cCtrl::e_Disabled));
    c->EnableState(cCtrl::e_Disabled | cCtrl::e_Ignorable);
    EXPECT_TRUE(c->GetState(cCtrl::e_Ignorable));
    c->DisableState(cCtrl::e_All);
    EXPECT_FALSE(c->GetState(cCtrl::e_All));

    EXPECT_FALSE(c->HitTest(0, 0));
    // A plain control has no shape, so its rectangle is empty and the mouse cannot hit it.
    EXPECT_EQ(c->GetRect(), rectf());
    // Characters go on to lower windows; everything else counts as handled.
    EXPECT_EQ(c->OnMessage(cGUI::e_wndChar, 'a', 0), 1);
    for (unsigned msg : {1u, 2u, 3u, 5u, 6u, 7u, 34u, 35u, 48u, 0x9001u})
        EXPECT_EQ(c->OnMessage(msg, 0, 0), 0) << msg;
}

// The window learns of the entry through the control, which passes the same message on with its
// id. The second control is used so that the id, 2, cannot be mistaken for a fixed 1.
TEST_F(WindowTest, MouseEntryAndExitReachTheWindowWithTheControlsId)
{
    cWindow* w = MakeWindow("w");
    new cCtrl(w, "first");
    cCtrl* c = new cCtrl(w, "second");
    journal.clear();
    EXPECT_EQ(c->OnMessage(cGUI::e_wndMouseEnter, 0, 0), 0);
    EXPECT_EQ(c->OnMessage(cGUI::e_wndMouseLeave, 0, 0), 0);
    EXPECT_EQ(journal, cJournal({"w: 32 0 2", "w: 33 0 2"}));

    // Without a window nobody hears of it.
    journal.clear();
    // It can live on the stack because no window will delete it.
    cCtrl loose(nullptr, "loose");
    EXPECT_EQ(loose.OnMessage(cGUI::e_wndMouseEnter, 0, 0), 0);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace orv_test
