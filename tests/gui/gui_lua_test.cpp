// The GUI's Lua API as scripts use it: ownership of what scripts make, refused constructors,
// placeholders for unknown names and indices, constants, windows, messages and the cursor.
#include <gtest/gtest.h>

#include "gui_lua_test_util.h"

namespace
{

using orv::cCtrl;
using orv::cGUI;
using orv::cWindow;
using orv::string;
using orv_test::cGUILuaTest;

// Lua holds plain references to windows and controls, and the GUI owns the objects. The test drops
// each reference, collects, then closes the state, and looks at the C++ side after each step.
TEST_F(cGUILuaTest, WindowsAndControlsMadeByScriptsOutliveCollectionAndTheState)
{
    ASSERT_TRUE(Run("local w = cWindow(theGUI, nil) w:SetName('made')\n"
                    "local a = cCtrl(w, 'first') local b = cCtrl(w, 'second')\n"
                    "r = a:GetID() .. b:GetID() .. w:GetID()\n"
                    "w, a, b = nil, nil, nil collectgarbage() collectgarbage()"))
        << m_Log.All();
    // Control 0 is the unnamed one that comes with the window, so 'first' gets id 1 and 'second'
    // id 2. The last 1 is the window's own id, because window 0 is the placeholder.
    EXPECT_EQ(Global("r"), "121");
    ASSERT_EQ(gui->GetWindowCount(), 2u);
    const cWindow* w = gui->GetWindow(1);
    EXPECT_EQ(w->GetName(), "made");
    EXPECT_EQ(Controls(*w), (std::vector<string>{"cCtrl unnamed 0", "cCtrl first 1", "cCtrl second 2"}));
    // The locals are gone, so the window has to be reached again through the GUI. FindControl
    // gives an id, not a control, hence the 2 in front of the name.
    ASSERT_TRUE(
        Run("local w = theGUI:GetWindow('made') r = w:FindControl('second') .. w:GetControl(1):GetName()"));
    EXPECT_EQ(Global("r"), "2first");

    // Closing the state deletes nothing the GUI owns (ASan would report the use after free).
    orv::DestroyScript();
    EXPECT_EQ(Controls(*gui->GetWindow(1)),
              (std::vector<string>{"cCtrl unnamed 0", "cCtrl first 1", "cCtrl second 2"}));
}

TEST_F(cGUILuaTest, ACursorMadeByAScriptIsTheScriptsOwnAndNotTheGUIs)
{
    // Collected and deleted by Lua (LSan reports it otherwise); the GUI's cursor is untouched.
    ASSERT_TRUE(Run("local c = cCursor(theGUI) c:Set('none', vec2(4, 5), cAlign.Center, 1, 1)\n"
                    "c = nil collectgarbage() collectgarbage()"))
        << m_Log.All();
    // The script gave its own cursor a width of 4. A width still at 64 shows that passing theGUI
    // to cCursor did not tie the two together.
    EXPECT_EQ(gui->GetCursor()->m_fWidth, 64.0f);

    // Unlike cCursor(theGUI), GetCursor hands out the GUI's own cursor, so these values must
    // arrive in C++ and outlast the state.
    ASSERT_TRUE(Run("theGUI:GetCursor():Set('arrow', vec2(32, 16), cAlign.Right + cAlign.Bottom, 2, 3)"))
        << m_Log.All();
    const orv::cCursor& cursor = *gui->GetCursor();
    EXPECT_EQ(cursor.m_fWidth, 32.0f);
    EXPECT_EQ(cursor.m_fHeight, 16.0f);
    // Alignments are flags, which Lua combines by adding. The sum of Right and Bottom arrives
    // unchanged as 36.
    EXPECT_EQ(cursor.m_nAlign, 36);
    EXPECT_EQ(cursor.m_nRows, 2);
    EXPECT_EQ(cursor.m_nColumns, 3);
    orv::DestroyScript();
    EXPECT_EQ(gui->GetCursor()->m_fWidth, 32.0f);
}

TEST_F(cGUILuaTest, VectorsAreValuesWithConstructorsAndProperties)
{
    EXPECT_EQ(Eval("local v = vec2(1.5, -2) v.x = v.x + 1 r = v.x .. ' ' .. v.y"), "2.5 -2");
    // vec3() starts at zero and only z is copied over, so u gives 0, 0, 3 and v.y adds the 2.
    EXPECT_EQ(Eval("local v = vec3(1, 2, 3) local u = vec3() u.z = v.z r = u.x .. u.y .. u.z .. v.y"),
              "0032");
    EXPECT_EQ(Eval("local v = vec2() r = v.x + v.y"), "0");
}

TEST_F(cGUILuaTest, ConstructorsThatWouldLeaveAnObjectWithoutOwnerAreLuaErrors)
{
    // pcall turns the constructor's error into values, so the chunk itself succeeds and r holds
    // both the outcome and the message.
    ASSERT_TRUE(Run("ok, err = pcall(cWindow, nil, nil) r = tostring(ok) .. ': ' .. tostring(err)"));
    EXPECT_NE(Global("r").find("false: "), string::npos) << Global("r");
    EXPECT_NE(Global("r").find("a window needs the GUI"), string::npos) << Global("r");
    ASSERT_TRUE(Run("ok, err = pcall(cCtrl, nil, 'orphan') r = tostring(ok) .. ': ' .. tostring(err)"));
    EXPECT_NE(Global("r").find("cCtrl: a control needs a window, got nil"), string::npos) << Global("r");
    // Only window 0 is there: a refused constructor must not leave a half-made entry in the window
    // table.
    EXPECT_EQ(gui->GetWindowCount(), 1u);

    // A window function that already serves a window would be deleted by both windows.
    cWindow* screen = MakeWindow("screen");
    // This gives Lua the very function object that 'screen' already holds, so the constructor has
    // to notice the existing owner.
    orv::push_pointer(L, screen->GetFunction());
    lua_setglobal(L, "fn");
    ExpectError("cWindow(theGUI, fn)", "the window function belongs to window 'screen'");
    EXPECT_EQ(gui->GetWindowCount(), 2u);
    // Arguments of the wrong kind are luabind's refusal, also a Lua error.
    ExpectError("cWindow('theGUI', nil)", "No matching overload");
    EXPECT_EQ(Eval("r = tostring(pcall(cCtrl, theGUI:GetWindow('screen'), 'fine'))"), "true");
}

// Lookups never give a script nil, so a chained call such as GetWindow('nope'):GetID() still
// works. An unknown name is silent in GetWindow and FindWindow, while a bad number logs one
// warning.
TEST_F(cGUILuaTest, UnknownNamesAndIndicesGiveThePlaceholder)
{
    MakeWindow("screen");
    EXPECT_EQ(Eval("local w = theGUI:GetWindow('nope') r = w:GetID() .. '[' .. w:GetName() .. ']' .. "
                   "theGUI:FindWindow('nope')"),
              "0[]0");
    EXPECT_EQ(m_Log.entries.size(), 0u) << m_Log.All();

    // Indices that are no window's: each is warned about and answered with window 0, never with a
    // window whose index the number would alias (2^32 + 1 is not window 1).
    for (const char* index : {"-1", "2", "4294967295", "4294967297", "1.5", "1e300", "0/0"})
    {
        m_Log.entries.clear();
        EXPECT_EQ(Eval(string("r = theGUI:GetWindow(") + index + "):GetID()"), "0") << index;
        ASSERT_EQ(m_Log.entries.size(), 1u) << index << "\n" << m_Log.All();
        EXPECT_NE(m_Log.entries[0].find("warning cGUI: GetWindow: no window"), string::npos) << m_Log.All();
    }
    m_Log.entries.clear();
    // The warning shows the number as the script wrote it, -1, and not 4294967295, which it would
    // be as a 32-bit unsigned index.
    EXPECT_EQ(Eval("r = theGUI:GetWindow(-1):GetID()"), "0");
    EXPECT_EQ(m_Log.All(), "warning cGUI: GetWindow: no window -1\n");

    // Window 1 has only control 0, so index 1 is already one past the end. 4294967296 cut to 32
    // bits and 0.5 cut to a whole number would both be 0, the same control as the placeholder, so
    // only the warning below tells a refusal from a hit.
    for (const char* index : {"-1", "1", "4294967296", "0.5"})
    {
        m_Log.entries.clear();
        EXPECT_EQ(Eval(string("local c = theGUI:GetWindow(1):GetControl(") + index +
                       ") r = c:GetID() .. c:GetName()"),
                  "0unnamed")
            << index;
        EXPECT_NE(m_Log.All().find("GetControl: no control"), string::npos) << m_Log.All();
    }
    EXPECT_EQ(Eval("r = theGUI:GetWindow('screen'):FindControl('nothing')"), "0");

    m_Log.entries.clear();
    // Both calls return 1 for failure and 0 for success, so two refusals join to "11".
    EXPECT_EQ(Eval("r = theGUI:ShowWindow('nope') .. theGUI:HideWindow('nope')"), "11");
    EXPECT_NE(m_Log.All().find("Window with name 'nope' not found!"), string::npos) << m_Log.All();
    EXPECT_TRUE(gui->m_Shown.empty());
}

TEST_F(cGUILuaTest, GetWindowByNumberAndByNameFindTheSameWindow)
{
    MakeWindow("a");
    cWindow* b = MakeWindow("b");
    // Windows are numbered in the order they are made, after window 0: a is 1 and b is 2. The
    // parts are therefore "b", 2 and 1.
    EXPECT_EQ(
        Eval("r = theGUI:GetWindow(2):GetName() .. theGUI:GetWindow('b'):GetID() .. theGUI:FindWindow('a')"),
        "b21");
    // A number written as a string is a name.
    EXPECT_EQ(Eval("r = theGUI:GetWindow('2'):GetID()"), "0");
    ASSERT_TRUE(Run("local w = theGUI:GetWindow('b') w:SetModal(true) w:SetActive(false) w:SetName('bb')\n"
                    "r = tostring(w:IsModal()) .. tostring(w:IsActive()) .. w:GetName()"));
    EXPECT_EQ(Global("r"), "truefalsebb");
    // Reading through the C++ pointer shows that the script changed the window itself and not a
    // copy.
    EXPECT_TRUE(b->IsModal());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(b->GetName(), "bb");
}

TEST_F(cGUILuaTest, ConstantsAreFieldsOfTheirClasses)
{
    EXPECT_EQ(
        Eval("r = table.concat({cGUI.e_wndPaint, cGUI.e_wndTimer, cGUI.e_wndKeyDown, cGUI.e_wndChar,\n"
             "  cGUI.e_wndMouseMove, cGUI.e_wndLButtonDown, cGUI.e_wndLButtonUp, cGUI.e_wndCreate,\n"
             "  cGUI.e_wndDestroy, cGUI.e_wndShow, cGUI.e_wndHide, cGUI.e_wndAfterCreate, cGUI.e_wndKeyUp,\n"
             "  cGUI.e_wndHideImmediately}, ' ')"),
        "1 2 3 4 5 6 7 8 9 10 11 12 13 14");
    // Numbers without a Lua name stay without one.
    ExpectError("r = cGUI.e_wndRButtonUp", "no static 'e_wndRButtonUp' in class 'cGUI'");
    // A missing constant raises an error instead of reading as nil, so a misspelt name in a script
    // is noticed at once.
    ExpectError("r = cGUI.e_btnClick", "no static 'e_btnClick' in class 'cGUI'");
    // The states are single bits that scripts may add together, and -1 has every bit set.
    EXPECT_EQ(
        Eval("r = table.concat({cCtrl.e_None, cCtrl.e_Visibility, cCtrl.e_Disabled, cCtrl.e_Ignorable,\n"
             "  cCtrl.e_All}, ' ')"),
        "0 2 4 8 -1");
    // Each element is a single bit too, but the values overlap with the states: e_frmBorder and
    // e_Visibility are both 2. The two sets must not be mixed in one argument.
    EXPECT_EQ(
        Eval("r = table.concat({cCtrl.e_frmBorder, cCtrl.e_sldImage, cCtrl.e_lstItems, cCtrl.e_edtFont,\n"
             "  cCtrl.e_btnFont, cCtrl.e_btnNormal, cCtrl.e_btnPush, cCtrl.e_cbFont, cCtrl.e_cbNormal,\n"
             "  cCtrl.e_cbPush, cCtrl.e_liFont, cCtrl.e_lstNormal, cCtrl.e_lstHighlight,\n"
             "  cCtrl.e_lstSelection}, ' ')"),
        "2 4 8 1024 2048 4096 8192 16384 32768 65536 131072 262144 524288 1048576");
}

TEST_F(cGUILuaTest, ControlStatesThroughTheBaseClass)
{
    MakeWindow("screen");
    ASSERT_TRUE(Run("c = cCtrl(theGUI:GetWindow('screen'), 'probe')\n"
                    "r = tostring(c:GetState(cCtrl.e_All)) .. tostring(c:GetState(cCtrl.e_Disabled))"));
    // Disabled is off, yet asking for e_All gives true: GetState answers whether at least one of
    // the given bits is set, not whether all are.
    EXPECT_EQ(Global("r"), "truefalse");
    // Adding stands in for a bitwise or, here 4 + 8 = 12. That holds only while no flag is added
    // twice.
    EXPECT_EQ(Eval("c:EnableState(cCtrl.e_Disabled + cCtrl.e_Ignorable) r = "
                   "tostring(c:GetState(cCtrl.e_Ignorable))"),
              "true");
    // e_All clears every bit, the visibility too.
    EXPECT_EQ(Eval("c:DisableState(cCtrl.e_All) r = tostring(c:GetState(cCtrl.e_All))"), "false");
    EXPECT_FALSE(gui->GetWindow(1)->GetControl(1)->GetState(cCtrl::e_Visibility));
    // The setters reach the control's own version; the base one only lays out.
    EXPECT_TRUE(
        Run("c:SetPos(1, 2, 0) c:SetSize(3, 4, cCtrl.e_frmBorder) c:SetUVPos(0, 0, 0) c:SetUVSize(1, 1, 0)"));
}

TEST_F(cGUILuaTest, ScriptsSendAndPostAllButPaintAndTheLifecycleMessages)
{
    cWindow* w = MakeWindow("screen");
    auto* wf = static_cast<orv_test::cRecordingWF*>(w->GetFunction());
    wf->results[cGUI::e_wndKeyDown] = 7;
    journal.clear();
    EXPECT_EQ(Eval("r = theGUI:SendMessage(1, cGUI.e_wndKeyDown, 28, 5)"), "7");
    EXPECT_EQ(Eval("r = theGUI:PostMessage(1, cGUI.e_wndKeyUp, 28, 0)"), "0");
    // Sending runs the handler at once and returns its result, 7. The posted key-up waits in the
    // queue until Update, so it is not in the journal yet.
    EXPECT_EQ(journal, (orv_test::cJournal{"screen: 3 28 5"}));
    gui->Update(1.0f / 30.0f);
    EXPECT_EQ(journal[1], "screen: 13 28 0");

    // Paint, create and destroy are the GUI's: refused with a warning, nothing delivered or queued.
    for (const char* msg : {"cGUI.e_wndPaint", "cGUI.e_wndCreate", "cGUI.e_wndDestroy"})
    {
        journal.clear();
        m_Log.entries.clear();
        // A refused post returns 1, its failure code, while a refused send returns 0 as the
        // message's result. Together they read "10".
        EXPECT_EQ(Eval(string("r = theGUI:PostMessage(1, ") + msg + ", 0, 0) .. theGUI:SendMessage(1, " +
                       msg + ", 0, 0)"),
                  "10")
            << msg;
        EXPECT_EQ(m_Log.entries.size(), 2u) << m_Log.All();
        EXPECT_NE(m_Log.All().find("is not for scripts"), string::npos) << m_Log.All();
        // Update would deliver anything that had been queued after all. The window is not shown,
        // so no timer message gets into the journal either.
        gui->Update(1.0f / 30.0f);
        for (const string& line : journal)
            EXPECT_EQ(line.find("screen: 1 "), string::npos) << line;
        EXPECT_EQ(journal.size(), 0u);
    }

    // A window number that names no window: refused before it reaches the GUI.
    m_Log.entries.clear();
    journal.clear();
    // Cut to 32 bits, 4294967297 would be window 1, which exists. The empty journal below shows
    // that 'screen' did not get the message.
    EXPECT_EQ(
        Eval("r = theGUI:PostMessage(-1, cGUI.e_wndKeyUp, 0, 0) .. theGUI:SendMessage(4294967297, 3, 0, 0)"),
        "10");
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{
                  "warning cGUI: PostMessage: message 13 to window -1 that does not exist\n",
                  "warning cGUI: SendMessage: message 3 to window 4294967297 that does not exist\n"}));
    EXPECT_TRUE(journal.empty());
}

// Call reaches the handler directly, without the GUI's dispatch, so the ban on lifecycle messages
// has to hold here as well.
TEST_F(cGUILuaTest, AWindowFunctionCalledFromLuaRunsItsOwnHandlerUnderTheSameRules)
{
    cWindow* w = MakeWindow("screen");
    auto* wf = static_cast<orv_test::cRecordingWF*>(w->GetFunction());
    wf->results[cGUI::e_wndKeyDown] = 1;
    orv::push_pointer(L, w->GetFunction());
    lua_setglobal(L, "fn");
    journal.clear();
    EXPECT_EQ(Eval("r = fn:Call(theGUI:GetWindow(1), cGUI.e_wndKeyDown, 1, 2)"), "1");
    EXPECT_EQ(journal, (orv_test::cJournal{"screen: 3 1 2"}));
    m_Log.entries.clear();
    // Message 3 is the key-down that was accepted above, so the second call is refused for its nil
    // window alone.
    EXPECT_EQ(Eval("r = fn:Call(theGUI:GetWindow(1), cGUI.e_wndDestroy, 0, 0) .. fn:Call(nil, 3, 0, 0)"),
              "00");
    // The one line left is from the accepted call, so neither refused call reached the handler.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(m_Log.entries.size(), 2u) << m_Log.All();
}

TEST_F(cGUILuaTest, TimesAndControlsAddedTwice)
{
    // Timer parameters are in milliseconds and scripts get seconds: 1500 / 1000 = 1.5.
    EXPECT_EQ(Eval("r = theGUI:ParamToTime(1500)"), "1.5");
    MakeWindow("screen");
    m_Log.entries.clear();
    // A control belongs to one window; adding it again is refused.
    EXPECT_EQ(Eval("local w = theGUI:GetWindow(1) local c = cCtrl(w, 'once') r = w:AddControl(c) .. "
                   "w:AddControl(nil)"),
              "00");
    EXPECT_NE(m_Log.All().find("Control 'once' already belongs to a window or list"), string::npos)
        << m_Log.All();
    // The constructor had already added 'once', so the window holds control 0 and that one, with
    // no second entry.
    EXPECT_EQ(gui->GetWindow(1)->GetControlCount(), 2u);
    // Focus only moves to a control of the window.
    ASSERT_TRUE(Run("local w = theGUI:GetWindow(1) w:SetActiveControl(w:GetControl(1))"));
    EXPECT_EQ(gui->GetWindow(1)->m_pActiveCtrl, gui->GetWindow(1)->GetControl(1));
    // Passing nil is allowed here and clears the focus, unlike AddControl, which refuses it.
    ASSERT_TRUE(Run("theGUI:GetWindow(1):SetActiveControl(nil)"));
    EXPECT_EQ(gui->GetWindow(1)->m_pActiveCtrl, nullptr);
}

} // namespace
