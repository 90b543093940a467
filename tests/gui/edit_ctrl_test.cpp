// Edit controls: which characters change the text, the maximum length, the notifications, the focus
// and the blinking caret.
#include "gui/ctrl_input_test_util.h"
#include "gui/edit_ctrl.h"

namespace orv_test
{
namespace
{

using orv::cEditCtrl;
using orv::cEditSysCtrl;

// One edit field is under test, with a probe beside it that can take the focus away. Tests click
// and type through the GUI, then compare what Delivered returns with lines built by Note, which
// name the field by its id.
class EditTest : public cCtrlInputTest
{
protected:
    void SetUp() override
    {
        cCtrlInputTest::SetUp();
        // The null journal keeps the probe's own events out of the lines the tests compare.
        other = new cProbeCtrl(w, "other", rectf(400, 100, 100, 30), nullptr);
        edit = new cEditSysCtrl(w, "edName");
        edit->SetSizePrt(10, 10, 2);
        edit->SetPos(100, 100, 0);
        edit->SetSize(200, 30, 0);
        Watch({cGUI::e_edtChange, cGUI::e_edtEnter, cGUI::e_edtKillFocus});
        journal.clear();
    }
    void Focus() { Press(150, 115); }
    orv::string Note(unsigned msg) const { return Line("w", msg, 0, edit->GetID()); }
    // Going through unsigned char makes bytes above 127 arrive as 128 to 255 and not as negative
    // codes.
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            gui.OnChar(static_cast<unsigned char>(*c));
    }

    cProbeCtrl* other = nullptr;
    cEditSysCtrl* edit = nullptr;
};

TEST_F(EditTest, EachCharacterCodeChangesTheTextOrNotAndEveryOneIsConsumed)
{
    Focus();
    // Below 32 just backspace (8) and Enter (13) have an effect, and Enter posts without changing
    // the text. The four refused codes from 96 to 184 are single exceptions: their range is
    // otherwise open, as 127 and 200 show.
    struct
    {
        int code;
        const char* after; // from "ab"
        unsigned note;     // 0: nothing posted
    } cases[] = {
        {'c', "abc", cGUI::e_edtChange},
        {' ', "ab ", cGUI::e_edtChange},
        {8, "a", cGUI::e_edtChange},
        {13, "ab", cGUI::e_edtEnter},
        {9, "ab", 0},
        {27, "ab", 0},
        {0, "ab", 0},
        {31, "ab", 0},
        {96, "ab", 0},
        {126, "ab", 0},
        {168, "ab", 0},
        {184, "ab", 0},
        {127, "ab\x7f", cGUI::e_edtChange},
        {200, "ab\xc8", cGUI::e_edtChange},
        {255, "ab\xff", cGUI::e_edtChange},
        {256, "ab", 0},       // wider than a byte: not truncated to 0
        {256 + 'c', "ab", 0}, // nor to 'c'
        {-1, "ab", 0},
    };
    for (const auto& c : cases)
    {
        edit->SetText("ab");
        // Throws away whatever is pending, so that the journal checked below belongs to this one
        // character.
        Delivered();
        EXPECT_TRUE(gui.OnChar(c.code)) << c.code;
        EXPECT_EQ(edit->GetText(), c.after) << c.code;
        EXPECT_EQ(Delivered(), c.note ? cJournal({Note(c.note)}) : cJournal()) << c.code;
    }
}

TEST_F(EditTest, TheMaximumLengthStopsTypingButNotSetTextOrBackspace)
{
    Focus();
    EXPECT_EQ(edit->GetMaxLength(), 256u);
    edit->SetMaxLength(3);
    // The fourth character is consumed but neither added nor posted, so three notifications are
    // expected.
    Type("abcd");
    EXPECT_EQ(edit->GetText(), "abc");
    EXPECT_EQ(Delivered(), cJournal(3, Note(cGUI::e_edtChange)));

    edit->SetText("abcdef"); // a script may go beyond it
    Type("x");
    EXPECT_EQ(edit->GetText(), "abcdef");
    EXPECT_TRUE(Delivered().empty());
    // Three backspaces bring six characters down to three, which is again the limit, so the x is
    // refused.
    Type("\b\b\bx");
    EXPECT_EQ(edit->GetText(), "abc");
    // Three of these four remove a character. With the three before them that makes the six
    // notifications expected below.
    Type("\b\b\b\b");
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(Delivered(), cJournal(6, Note(cGUI::e_edtChange))) << "backspace on empty posts nothing";
}

TEST_F(EditTest, OnlyTheActiveFieldTakesCharactersAndLosingTheFocusIsPosted)
{
    // With no active field the character is not consumed, and OnChar says so.
    EXPECT_FALSE(gui.OnChar('a'));
    EXPECT_EQ(edit->GetText(), "");
    Focus();
    Type("a");
    Press(450, 115);
    EXPECT_EQ(w->m_pActiveCtrl, other);
    // Delivery keeps the order of posting: the change first, then the loss of focus.
    EXPECT_EQ(Delivered(), cJournal({Note(cGUI::e_edtChange), Note(cGUI::e_edtKillFocus)}));
    Type("b");
    EXPECT_EQ(edit->GetText(), "a");
    // Deactivating the window takes the focus too.
    Focus();
    Delivered();
    // The new window's function is silenced and the journal cleared before it is shown, so the one
    // line left comes from the field losing its focus.
    cWindow* top = MakeWindow("top", true, true);
    WF(top)->Only({0xFFFF});
    journal.clear();
    gui.ShowWindow("top");
    EXPECT_EQ(Delivered(), cJournal({Note(cGUI::e_edtKillFocus)}));
}

TEST_F(EditTest, TheCaretFollowsTheTextOnlyInTheFocusedFieldInEveryOtherHalfSecond)
{
    edit->SetSize(4, 5, cCtrl::e_frmBorder);
    edit->SetText("ab");
    edit->SetColor(1, 0, 0);
    edit->SetTexture("font", cCtrl::e_edtFont);
    // This field stays without the focus throughout; a caret drawn for it would raise the count
    // above one.
    cEditSysCtrl* second = new cEditSysCtrl(w, "edOther");
    second->SetPos(100, 300, 0);
    second->SetSize(200, 30, 0);

    int shown = 0, hidden = 0;
    for (int step = 0; step < 70; ++step)
    {
        // The first 35 steps last longer than a second, so both blink phases pass without focus
        // and no caret may appear in either. The click then starts the second half.
        if (step == 35) Focus();
        gui.Update(1.0f / 30.0f);
        batch.Clear();
        gui.Render();
        const bool blink = gui.GetCaretBlink();
        if (step < 35)
        {
            EXPECT_TRUE(batch.cursors.empty()) << step;
            continue;
        }
        ASSERT_EQ(batch.cursors.size(), blink ? 1u : 0u) << step;
        (blink ? shown : hidden)++;
        if (!blink) continue;
        // Two glyphs of 10 with a spacing of 2 are 22 wide, so the caret stands at 104 + 22 + 2 =
        // 128. Its y is 110 because the text, 10 high, is centred in the inner height of 20 that
        // starts at 105.
        const cText& caret = batch.cursors[0];
        // Text "ab" at (104, 110) inside the border, 22 wide; the caret one spacing after it.
        EXPECT_EQ(caret.pos, vec2(128, 110));
        EXPECT_EQ(caret.color, 0xFFFF0000u);
        EXPECT_EQ(caret.texture, orv::GUIBatchTexture(edit->GetLabel().GetTexture()));
        EXPECT_EQ(caret.glyphWidth, 10.0f);
        EXPECT_EQ(caret.glyphHeight, 10.0f);
    }
    // The phase changes every 16 steps, so the 35 focused steps hold more than ten of each.
    EXPECT_GT(shown, 10);
    EXPECT_GT(hidden, 10);
}

TEST_F(EditTest, TheTextFillsTheFrameInsideItsBorderAndPartsRouteToFrameOrFont)
{
    edit->SetSize(4, 5, cCtrl::e_frmBorder);
    EXPECT_EQ(edit->GetRect(), rectf(100, 100, 200, 30));
    // The border is taken off on both sides: 200 - 2 * 4 = 192 and 30 - 2 * 5 = 20.
    EXPECT_EQ(edit->GetLabel().GetRect(), rectf(104, 105, 192, 20));
    EXPECT_TRUE(edit->HitTest(101, 101)) << "the whole frame, not only the text";
    edit->OffsetPos(10, 10, 0);
    EXPECT_EQ(edit->GetLabel().GetRect(), rectf(114, 115, 192, 20));
    edit->SetUVSize(0.25f, 0.25f, cCtrl::e_frmBorder);
    EXPECT_EQ(edit->GetFrame().GetBorderUVSize(), vec2(0.25f, 0.25f));
    // Part 0 goes to the frame and e_edtFont to the text. The calls recorded below also fix the
    // drawing order, with the frame behind the text.
    edit->SetTexture("frame", 0);
    edit->SetTexture("font", cCtrl::e_edtFont);
    batch.Clear();
    edit->SetText("x");
    edit->Draw();
    EXPECT_EQ(batch.calls, std::vector<orv::string>({"frame default", "text x"}));
    EXPECT_STREQ(edit->GetTypeName(), "cEditSysCtrl");
}

TEST_F(EditTest, APlainEditNotifiesEveryCharacterButKeepsNoText)
{
    cEditCtrl* plain = new cEditCtrl(w, "edPlain");
    // No rectangle was set for this control, so it is made active directly instead of by a click.
    w->SetActiveControl(plain);
    Type("ab\b");
    EXPECT_EQ(plain->GetText(), "");
    EXPECT_EQ(&plain->GetText(), &plain->GetText()) << "one lasting empty string";
    // Three characters but two notifications: with no stored text, the backspace has nothing to
    // remove and posts nothing.
    EXPECT_EQ(Delivered(), cJournal(2, Line("w", cGUI::e_edtChange, 0, plain->GetID())));
    EXPECT_STREQ(plain->GetTypeName(), "cEditCtrl");
}

} // namespace
} // namespace orv_test
