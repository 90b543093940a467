// The message box: its lines over the labels, its buttons, the answers of clicks and keys, the result
// of each show, and the pause step it holds while shown.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/screens/message_box_wf.h"
#include "app/screens/screen_test_util.h"
#include "gui/button_ctrl.h"
#include "gui/image_ctrl.h"
#include "gui/label_ctrl.h"

namespace
{

using orv::cGUI;
using orv::cWindow;
using orv::string;

class MessageBoxTest : public orv_test::cScreenTest
{
protected:
    // The box with "ok", "cancel", "title", "image", "icon" and `lines` labels "line0"...
    cWindow* MakeBox(int lines, bool textLabel = false)
    {
        box = new cMessageBoxWF;
        return MakeScreen("messagebox", box, [&](cWindow* w) {
            ok = new orv::cButtonSysCtrl(w, "ok");
            cancel = new orv::cButtonSysCtrl(w, "cancel");
            new orv::cLabelCtrl(w, "title");
            new orv::cImageCtrl(w, "image");
            new orv::cImageCtrl(w, "icon");
            if (textLabel) new orv::cLabelCtrl(w, "text");
            for (int i = 0; i < lines; ++i)
            {
                char name[16];
                std::snprintf(name, sizeof name, "line%d", i);
                new orv::cLabelCtrl(w, name);
            }
        });
    }
    string Text(const string& label) const
    {
        return box->GetWindow()->FindControlAs<orv::cLabelCtrl>(label)->GetText();
    }
    int Pause() const { return m_pGame->m_nPause; }
    // Shows the box and lets it finish fading in.
    void Open()
    {
        gui->ShowWindow("messagebox");
        ASSERT_TRUE(StepUntil([&] { return box->GetFade().Get() == 1.0f; }));
    }
    void WaitClosed() { ASSERT_TRUE(StepUntil([&] { return !IsShown("messagebox"); })); }

    cMessageBoxWF* box = nullptr;
    orv::cButtonSysCtrl* ok = nullptr;
    orv::cButtonSysCtrl* cancel = nullptr;
};

TEST_F(MessageBoxTest, TheSetOperationsWaitForTheWindow)
{
    cMessageBoxWF early;
    EXPECT_EQ(early.SetText("a", "b"), 1);
    EXPECT_EQ(early.SetButtons("Ok", ""), 1);
    EXPECT_EQ(early.SetImages("icon_info", "icon_head"), 1);
    EXPECT_EQ(early.GetResult(), cMessageBoxWF::e_resCancel);
    early.SetName("abort");
    EXPECT_EQ(early.GetName(), "abort");
}

TEST_F(MessageBoxTest, TextLinesFillTheLineLabelsInOrderAndClearTheRest)
{
    struct cCase
    {
        int labels;
        string text;
        std::vector<string> expected;
    };
    const cCase cases[] = {
        {5, "one\ntwo\nthree", {"one", "two", "three", "", ""}},
        {2, "one\ntwo\nthree", {"one", "two"}},
        // Empty pieces are dropped: a blank line does not leave a gap.
        {3, "one\n\ntwo\n", {"one", "two", ""}},
        {6, "", {"", "", "", "", "", ""}},
    };
    for (const cCase& c : cases)
    {
        MakeBox(c.labels);
        for (int i = 0; i < c.labels; ++i)
            box->GetWindow()->FindControlAs<orv::cLabelCtrl>("line" + std::to_string(i))->SetText("old");
        ASSERT_EQ(box->SetText(c.text, "Game over"), 0);
        EXPECT_EQ(Text("title"), "Game over");
        std::vector<string> seen;
        for (int i = 0; i < c.labels; ++i)
            seen.push_back(Text("line" + std::to_string(i)));
        EXPECT_EQ(seen, c.expected) << c.text;
    }
    // A window with a "text" label gets the whole text there.
    MakeBox(2, true);
    box->SetText("one\ntwo", "");
    EXPECT_EQ(Text("text"), "one\ntwo");
    EXPECT_EQ(Text("line0"), "");
}

TEST_F(MessageBoxTest, ButtonsAndImagesTakeTheirCaptionsAndTextures)
{
    MakeBox(1);
    ASSERT_EQ(box->SetButtons("Yes", "No"), 0);
    EXPECT_EQ(ok->GetText(), "Yes");
    EXPECT_EQ(cancel->GetText(), "No");
    EXPECT_TRUE(cancel->GetState(orv::cCtrl::e_Visibility));
    box->SetButtons("Ok", "");
    EXPECT_FALSE(cancel->GetState(orv::cCtrl::e_Visibility)) << "an empty caption hides cancel";
    box->SetButtons("Ok", "Cancel");
    EXPECT_TRUE(cancel->GetState(orv::cCtrl::e_Visibility));
    EXPECT_EQ(box->SetImages("icon_info", "icon_head"), 0);
}

TEST_F(MessageBoxTest, KeysAndClicksAnswerTheBoxWhichThenFadesOut)
{
    struct cCase
    {
        string cancelCaption;
        unsigned key; // 0: a click on `clickCancel`
        bool clickCancel;
        int result;
    };
    const cCase cases[] = {
        {"", e_keyEscape, false, cMessageBoxWF::e_resOk},   // no cancel shown: Escape is ok
        {"No", e_keyEscape, false, cMessageBoxWF::e_resCancel},
        {"No", e_keyEnter, false, cMessageBoxWF::e_resOk},
        {"No", 0, false, cMessageBoxWF::e_resOk},
        {"No", 0, true, cMessageBoxWF::e_resCancel},
    };
    for (const cCase& c : cases)
    {
        MakeBox(1);
        box->SetButtons("Ok", c.cancelCaption);
        host.calls.clear();
        int resultWhenClosed = -1;
        host.onClosed = [&](const string&) { resultWhenClosed = box->GetResult(); };
        Open();
        if (c.key)
            gui->OnKeyDown(static_cast<int>(c.key));
        else
            gui->SendMessage(box->GetWindow()->GetID(), cGUI::e_btnClick, 0, (c.clickCancel ? cancel : ok)->GetID());
        EXPECT_EQ(box->GetFade().GetTarget(), 0.0f) << "the answer starts the fade-out";
        EXPECT_TRUE(IsShown("messagebox"));
        WaitClosed();
        EXPECT_EQ(resultWhenClosed, c.result) << c.key << " " << c.cancelCaption;
        EXPECT_EQ(host.calls, (std::vector<string>{"closed messagebox"}));
        // Each box stays in the GUI; the next case's box is found first only once this one is gone.
        box->GetWindow()->SetName("answered");
    }
}

TEST_F(MessageBoxTest, EachShowAsksAnewSoABoxClosedWithoutAnAnswerIsACancel)
{
    MakeBox(1);
    box->SetButtons("Delete", "Keep");
    Open();
    ClickButton(box->GetWindow(), "ok");
    WaitClosed();
    ASSERT_EQ(box->GetResult(), cMessageBoxWF::e_resOk);

    // The next question closes without a click (the opener hid it): its answer is no, not the
    // earlier yes.
    Open();
    EXPECT_EQ(box->GetResult(), cMessageBoxWF::e_resCancel);
    gui->HideWindow("messagebox");
    WaitClosed();
    EXPECT_EQ(box->GetResult(), cMessageBoxWF::e_resCancel);

    // Also a show that comes while the answered box is still fading out asks anew.
    Open();
    ClickButton(box->GetWindow(), "ok");
    Steps(2);
    gui->ShowWindow("messagebox");
    EXPECT_EQ(box->GetResult(), cMessageBoxWF::e_resCancel);
}

TEST_F(MessageBoxTest, TheBoxHoldsOnePauseStepHoweverOftenItIsShown)
{
    MakeBox(1);
    int pauseWhenClosed = -1;
    host.onClosed = [&](const string&) { pauseWhenClosed = Pause(); };

    struct cCase
    {
        const char* name;
        int stepsBeforeReshow; // -1: no second show
        bool hideFirst;
    };
    const cCase cases[] = {
        {"shown once", -1, false},
        {"shown again while fading in", 3, false},
        {"shown again while shown", 30, false},
        {"shown again while fading out", 3, true},
    };
    for (const cCase& c : cases)
    {
        ASSERT_EQ(Pause(), 0) << c.name;
        gui->ShowWindow("messagebox");
        EXPECT_EQ(Pause(), 1) << c.name;
        if (c.hideFirst)
        {
            Steps(30);
            gui->HideWindow("messagebox");
        }
        if (c.stepsBeforeReshow >= 0)
        {
            Steps(c.stepsBeforeReshow);
            gui->ShowWindow("messagebox");
            EXPECT_EQ(Pause(), 1) << c.name;
        }
        Steps(30);
        gui->HideWindow("messagebox");
        pauseWhenClosed = -1;
        WaitClosed();
        EXPECT_EQ(Pause(), 0) << c.name;
        EXPECT_EQ(pauseWhenClosed, 0) << c.name << ": the application hears of the close after the unpause";
    }
}

} // namespace
