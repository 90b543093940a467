// Buttons and check boxes driven through the GUI's mouse entry points, the default window handler
// and the posted queue: click sequences, toggling with its notification, and how the parts route.
#include "gui/button_ctrl.h"
#include "gui/check_box_ctrl.h"
#include "gui/ctrl_input_test_util.h"

namespace orv_test
{
namespace
{

using orv::cButtonSysCtrl;
using orv::cCheckBoxSysCtrl;
using orv::cFrameCtrl;

// Puts a button covering x 100 to 220 and y 100 to 130 into the window w and watches for click and
// change messages. The tests press at points such as 150, 110 on the button and 10, 10 off it,
// then compare the journal once the posted queue has been delivered.
class ButtonTest : public cCtrlInputTest
{
protected:
    void SetUp() override
    {
        cCtrlInputTest::SetUp();
        // Gives each texture name a fixed number, so that a recorded draw call such as "frame 2"
        // tells which texture was used.
        m_Textures.emplace(std::map<orv::string, unsigned>{{"up", 2}, {"down", 3}, {"font", 5}});
        button = new cButtonSysCtrl(w, "btStart");
        button->SetPos(100, 100, 0);
        button->SetSize(120, 30, 0);
        Watch({cGUI::e_btnClick, cGUI::e_cbChange});
    }
    void TearDown() override
    {
        // Ends the texture names before the base class takes the GUI down; the optional exists so
        // that this moment can be chosen.
        m_Textures.reset();
        cCtrlInputTest::TearDown();
    }
    // The journal line expected for one click: the window's name, the message, a zero and the
    // control's ID.
    orv::string Click(const cCtrl* c) const { return Line("w", cGUI::e_btnClick, 0, c->GetID()); }

    cButtonSysCtrl* button = nullptr;
    std::optional<orv_test::cTestTextures> m_Textures;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseOnTheButtonWithoutLeavingIt)
{
    enum eStep
    {
        e_PressOn,
        e_PressOff,
        e_MoveOn,
        e_MoveOff,
        e_ReleaseOn,
        e_ReleaseOff
    };
    // The press has to begin on the button and survive until the release. Moving off drops it and
    // coming back does not restore it, so "off and back on" counts 0; a release uses it up, so a
    // second release adds nothing.
    struct
    {
        const char* what;
        std::vector<eStep> steps;
        int clicks;
    } cases[] = {
        {"press and release", {e_PressOn, e_ReleaseOn}, 1},
        {"moving on the button", {e_PressOn, e_MoveOn, e_ReleaseOn}, 1},
        {"off and back on", {e_PressOn, e_MoveOff, e_MoveOn, e_ReleaseOn}, 0},
        {"released elsewhere", {e_PressOn, e_MoveOff, e_ReleaseOff}, 0},
        {"pressed elsewhere", {e_PressOff, e_MoveOn, e_ReleaseOn}, 0},
        {"a release alone", {e_MoveOn, e_ReleaseOn}, 0},
        {"two clicks", {e_PressOn, e_ReleaseOn, e_PressOn, e_ReleaseOn}, 2},
        {"a second release clicks no more", {e_PressOn, e_ReleaseOn, e_ReleaseOn}, 1},
    };
    for (const auto& c : cases)
    {
        // Starts each case with the pointer off the button and an emptied queue, so that nothing
        // carries over from the case before.
        MoveTo(10, 10);
        Delivered();
        for (eStep step : c.steps)
        {
            switch (step)
            {
            case e_PressOn:
                Press(150, 110);
                break;
            case e_PressOff:
                Press(10, 10);
                break;
            case e_MoveOn:
                MoveTo(160, 115);
                break;
            case e_MoveOff:
                MoveTo(10, 10);
                break;
            case e_ReleaseOn:
                // Still on the button but not at the point of the press, so a click does not
                // require the pointer to stay still.
                Release(160, 115);
                break;
            case e_ReleaseOff:
                Release(10, 10);
                break;
            }
            EXPECT_TRUE(journal.empty()) << c.what << ": a click is posted, not sent";
        }
        // Expects as many copies of the click line as the case counts; with 0 the journal has to
        // be empty.
        EXPECT_EQ(Delivered(), cJournal(c.clicks, Click(button))) << c.what;
        EXPECT_FALSE(button->IsPressed()) << c.what;
    }
}

TEST_F(ButtonTest, ADisabledButtonIsNeverPressedAndAButtonWithoutWindowTellsNobody)
{
    button->EnableState(cCtrl::e_Disabled);
    Press(150, 110);
    EXPECT_FALSE(button->IsPressed());
    Release(150, 110);
    EXPECT_TRUE(Delivered().empty());

    cButtonSysCtrl loose(nullptr, "");
    // With no window the GUI cannot route the mouse to this button, so the messages are handed to
    // it directly. The release still ends the press although there is nobody to notify.
    loose.OnMessage(cGUI::e_wndLButtonDown, 0, 0);
    EXPECT_TRUE(loose.IsPressed());
    EXPECT_EQ(loose.OnMessage(cGUI::e_wndLButtonUp, 0, 0), 0);
    EXPECT_FALSE(loose.IsPressed());
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(ButtonTest, TheNormalFrameCarriesTheGeometryAndTheRestFollows)
{
    // With e_frmBorder the size is that of the border, so the control itself stays 120 x 30.
    button->SetSize(8, 8, cCtrl::e_frmBorder);
    button->SetText("Start");
    for (cFrameCtrl* frame : {&button->GetNormalFrame(), &button->GetPushedFrame()})
    {
        EXPECT_EQ(frame->GetRect(), rectf(100, 100, 120, 30));
        EXPECT_EQ(frame->GetBorderSize(), vec2(8, 8));
    }
    EXPECT_EQ(button->GetCaption().GetRect(), rectf(100, 100, 120, 30));
    // The five letters measure 40 x 8, so the text starts at 100 + (120 - 40) / 2 = 140 and 100 +
    // (30 - 8) / 2 = 111.
    EXPECT_EQ(button->GetCaption().GetTextRect(), rectf(140, 111, 40, 8)); // centred and middle
    EXPECT_EQ(button->GetRect(), rectf(100, 100, 120, 30));

    button->OffsetPos(10, -10, 0);
    EXPECT_EQ(button->GetPushedFrame().GetRect(), rectf(110, 90, 120, 30));
    EXPECT_EQ(button->GetCaption().GetTextRect(), rectf(150, 101, 40, 8));

    // The flags choose the parts: the position goes to the pushed frame alone, the size to both
    // frames. Adding e_frmBorder sends the last size to the normal frame's border and leaves its
    // own UV size at 0.25.
    button->SetUVPos(0.5f, 0.5f, cCtrl::e_btnPush);
    button->SetUVSize(0.25f, 0.25f, cCtrl::e_btnNormal | cCtrl::e_btnPush);
    button->SetUVSize(0.125f, 0.125f, cCtrl::e_btnNormal | cCtrl::e_frmBorder);
    EXPECT_EQ(button->GetNormalFrame().GetUVRect(), rectf(0, 0, 0.25f, 0.25f));
    EXPECT_EQ(button->GetPushedFrame().GetUVRect(), rectf(0.5f, 0.5f, 0.25f, 0.25f));
    EXPECT_EQ(button->GetNormalFrame().GetBorderUVSize(), vec2(0.125f, 0.125f));
    EXPECT_EQ(button->GetPushedFrame().GetBorderUVSize(), vec2(0, 0));
}

TEST_F(ButtonTest, TexturesGoToThePartsSelectedAndThePressedFrameIsDrawnWhilePressed)
{
    button->SetText("Go");
    button->SetTexture("up", cCtrl::e_btnNormal | cCtrl::e_btnPush);
    EXPECT_EQ(button->GetNormalFrame().GetTexture(), 2u);
    EXPECT_EQ(button->GetPushedFrame().GetTexture(), 2u);
    // Replaces the texture on the pushed frame alone, after one call with both flags had given the
    // two frames the same one.
    button->SetTexture("down", cCtrl::e_btnPush);
    button->SetTexture("font", cCtrl::e_btnFont);
    button->SetTexture("up", cCtrl::e_cbNormal); // no bit of a button: nothing changes
    EXPECT_EQ(button->GetPushedFrame().GetTexture(), 3u);
    EXPECT_EQ(button->GetCaption().GetTexture(), 5u);

    gui.Render();
    Press(150, 110);
    gui.Render();
    std::vector<orv::string> drawn;
    // Keeps only the frame and text calls, so that other recorded calls do not matter to the
    // comparison.
    for (const orv::string& call : batch.calls)
        if (call.rfind("frame", 0) == 0 || call.rfind("text", 0) == 0) drawn.push_back(call);
    // The caption follows its frame in both renders, so the text lies on top of the image.
    EXPECT_EQ(drawn, std::vector<orv::string>({"frame 2", "text Go", "frame 3", "text Go"}));
}

class CheckBoxTest : public ButtonTest
{
protected:
    void SetUp() override
    {
        // The button of the base fixture stays in the window beside the check box.
        ButtonTest::SetUp();
        check = new cCheckBoxSysCtrl(w, "cbWindowed");
        check->SetPos(300, 100, 0);
        check->SetSize(200, 20, 0);
        check->SetText("abcd"); // 32 x 8, from x 320, centred on the box's height
        // Empties the queue, so that the tests see only messages caused by their own input.
        Delivered();
    }
    // The line expected after a toggle; it carries the new state, 1 for checked and 0 for
    // unchecked.
    orv::string Change(unsigned state) const { return Line("w", cGUI::e_cbChange, state, check->GetID()); }

    cCheckBoxSysCtrl* check = nullptr;
};

TEST_F(CheckBoxTest, APressOnTheBoxOrItsTextTogglesAndPostsTheNewState)
{
    EXPECT_EQ(check->GetRect(), rectf(300, 100, 20, 20)); // square at the height
    EXPECT_EQ(check->GetCaption().GetTextRect(), rectf(320, 106, 32, 8));

    Press(310, 110);
    // The state changes on the press itself, before any release, while the message waits in the
    // queue.
    EXPECT_TRUE(check->IsChecked());
    EXPECT_TRUE(journal.empty()) << "posted, not sent";
    EXPECT_EQ(Delivered(), cJournal({Change(1)}));
    Release(310, 110);
    // The text covers x 320 to 352 and y 106 to 114, so this point is outside the box but still on
    // the control.
    Press(330, 110); // on the caption's text
    EXPECT_FALSE(check->IsChecked());
    EXPECT_EQ(Delivered(), cJournal({Change(0)}));
    Release(330, 110);

    // Right of the text, or above it beside the box, is not the control.
    for (const auto& p : {std::pair<int, int>(360, 110), std::pair<int, int>(330, 117)})
    {
        // 360 lies beyond the text's right edge at 352. At 330, 117 the height is within the box's
        // 100 to 120, but x is past the box and y is above the text's top at 114.
        Press(p.first, p.second);
        Release(p.first, p.second);
        EXPECT_FALSE(check->IsChecked()) << p.first << "," << p.second;
        EXPECT_TRUE(Delivered().empty()) << p.first << "," << p.second;
    }
}

TEST_F(CheckBoxTest, SetCheckIsSilentAndChangesTheImageDrawn)
{
    check->SetTexture("up", cCtrl::e_cbNormal);
    check->SetTexture("down", cCtrl::e_cbPush);
    // The e_btnNormal bit means nothing to a check box: only the caption takes this texture, and
    // the draws below still show 2 and 3 for the images.
    check->SetTexture("font", cCtrl::e_cbFont | cCtrl::e_btnNormal);
    EXPECT_EQ(check->GetCaption().GetTexture(), 5u);
    batch.Clear();
    // Draws the check box alone and not the whole GUI, so the batch holds nothing from the button
    // beside it.
    check->Draw();
    check->SetCheck(true);
    check->Draw();
    // Setting the state from code posts nothing; only a press by the user notifies the window.
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(batch.calls, std::vector<orv::string>({"quad 2", "text abcd", "quad 3", "text abcd"}));
    ASSERT_EQ(batch.quads.size(), 2u);
    EXPECT_EQ(batch.quads[1].r, rectf(300, 100, 20, 20));

    // A press on a checked box unchecks it and says so.
    Press(310, 110);
    EXPECT_EQ(Delivered(), cJournal({Change(0)}));
}

TEST_F(CheckBoxTest, TheBoxStaysSquareAndTheCaptionFollowsIt)
{
    // The width 500 is ignored and the height 40 gives both sides of the box. The caption then
    // begins at 300 + 40 = 340 with a width of 0, and its text runs to the right from there.
    check->SetSize(500, 40, 0);
    EXPECT_EQ(check->GetUncheckedImage().GetRect(), rectf(300, 100, 40, 40));
    EXPECT_EQ(check->GetCheckedImage().GetRect(), rectf(300, 100, 40, 40));
    EXPECT_EQ(check->GetCaption().GetRect(), rectf(340, 100, 0, 40));
    check->OffsetPos(-100, 50, 0);
    EXPECT_EQ(check->GetCheckedImage().GetRect(), rectf(200, 150, 40, 40));
    // The move takes the caption to x 240, y 150, and centring in the height gives 150 + (40 - 8)
    // / 2 = 166.
    EXPECT_EQ(check->GetCaption().GetTextRect(), rectf(240, 166, 32, 8));
    check->SetAlign(orv::cAlign::e_Left | orv::cAlign::e_Top);
    // y grows upward, so text aligned to the top starts at 150 + 40 - 8 = 182.
    EXPECT_EQ(check->GetCaption().GetTextRect(), rectf(240, 182, 32, 8));

    // e_cbPush selects the checked image alone, so the unchecked one keeps its origin at 0 while
    // both take the new size.
    check->SetUVPos(0.5f, 0, cCtrl::e_cbPush);
    check->SetUVSize(0.5f, 1, cCtrl::e_cbNormal | cCtrl::e_cbPush);
    EXPECT_EQ(check->GetUncheckedImage().GetUVRect(), rectf(0, 0, 0.5f, 1));
    EXPECT_EQ(check->GetCheckedImage().GetUVRect(), rectf(0.5f, 0, 0.5f, 1));
}

} // namespace
} // namespace orv_test
