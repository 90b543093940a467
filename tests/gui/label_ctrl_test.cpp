// Labels: measuring with the font table, alignment on whole units, the text-only hit test, drawing,
// colours; and the typed lookup of controls by name.
#include "core/engine_managers.h"
#include "graphics/font.h"
#include "gui/check_box_ctrl.h"
#include "gui/gui_test_util.h"
#include "gui/image_ctrl.h"
#include "gui/label_ctrl.h"

namespace orv_test
{
namespace
{

using orv::cAlign;
using orv::cLabelCtrl;
using orv::cLabelSysCtrl;

// A font manager holding "thin", whose "i" and space are half wide and "W" twice.
class LabelTest : public cGUITest
{
protected:
    void SetUp() override
    {
        cGUITest::SetUp();
        // The manager must exist before the font is made, and a failure here ends the setup at
        // once.
        ASSERT_TRUE(orv::CreateFontManager());
        // No further call registers the font: making it is enough for labels to find it by the
        // name "thin".
        orv::cFont* thin = new orv::cFont("thin");
        thin->SetWidth('i', 0.5f);
        thin->SetWidth(' ', 0.5f);
        thin->SetWidth('W', 2.0f);
        w = MakeWindow("w");
        // Whatever the setup logged is dropped, so a test that expects an empty log judges only
        // its own steps.
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        // The GUI is a member of the fixture and is still alive here; it is destroyed only after
        // TearDown, when the font manager is already gone.
        orv::DestroyFontManager();
        cGUITest::TearDown();
    }

    cWindow* w = nullptr;
};

// Width is the sum of the relative character widths times the character width, plus spacing
// between characters. For "iWi" in "thin" that is (0.5 + 2 + 0.5) * 10 + 2 * 1 = 32. Alignment
// then shares out the room left: a text of 20 centred in 100 starts at 40.
TEST_F(LabelTest, TheTextIsMeasuredAndAlignedOnWholeUnits)
{
    struct
    {
        const char* what;
        const char* text;
        const char* font;
        float cw, ch, sp;
        // A negative value means that no alignment is set, so the label's default applies.
        int align;
        rectf r, expected;
    } cases[] = {
        {"default bottom left", "abc", "", 8, 8, 0, -1, {10, 20, 100, 50}, {10, 20, 24, 8}},
        {"spacing after all but the last", "abc", "", 8, 8, 2, -1, {10, 20, 100, 50}, {10, 20, 28, 8}},
        {"centred and truncated",
         "ab",
         "",
         10,
         10,
         0,
         cAlign::e_Center | cAlign::e_Middle,
         {10.7f, 0, 20, 10},
         {10, 0, 20, 10}},
        {"centre, middle",
         "ab",
         "",
         10,
         10,
         0,
         cAlign::e_Center | cAlign::e_Middle,
         {0, 0, 100, 50},
         {40, 20, 20, 10}},
        {"right wins over centre, top over middle",
         "ab",
         "",
         10,
         10,
         0,
         cAlign::e_Right | cAlign::e_Center | cAlign::e_Top | cAlign::e_Middle,
         {0, 0, 100, 50},
         {80, 40, 20, 10}},
        {"font widths", "iWi", "thin", 10, 10, 1, -1, {0, 0, 100, 50}, {0, 0, 32, 10}},
        {"unknown font: every width 1", "iWi", "wide", 10, 10, 0, -1, {0, 0, 100, 50}, {0, 0, 30, 10}},
        {"colour code takes no room", "a^FF0000FFb", "", 10, 10, 0, -1, {0, 0, 100, 50}, {0, 0, 20, 10}},
        {"restore code takes no room", "a^^b", "", 10, 10, 0, -1, {0, 0, 100, 50}, {0, 0, 20, 10}},
        {"a code cut short by the end is drawn, so measured",
         "ab^FF00",
         "",
         10,
         10,
         0,
         -1,
         {0, 0, 100, 50},
         {0, 0, 70, 10}},
        {"a code just fitting before the end",
         "ab^FF0000FF",
         "",
         10,
         10,
         0,
         -1,
         {0, 0, 100, 50},
         {0, 0, 20, 10}},
        {"empty text", "", "", 10, 10, 3, cAlign::e_Right, {0, 0, 100, 50}, {100, 0, 0, 10}},
    };
    // A colour code is nine characters, '^' and eight digits. "ab^FF0000FF" has exactly nine after
    // "ab" and measures 20, while "ab^FF00" has only five and counts all seven characters as text,
    // 70. An empty text has width 0 and not minus one spacing, so right alignment puts it at 100.
    for (const auto& c : cases)
    {
        cLabelCtrl label(nullptr, "lb"); // layout needs no window
        label.SetFontPrt(c.font);
        label.SetSizePrt(c.cw, c.ch, c.sp);
        if (c.align >= 0) label.SetAlign(c.align);
        label.SetPos(c.r.x, c.r.y, 0);
        label.SetSize(c.r.w, c.r.h, 0);
        label.SetText(c.text);
        EXPECT_EQ(label.GetTextRect(), c.expected) << c.what;
        // Only the text rectangle is rounded down and aligned. The label's own keeps its fraction,
        // such as the x of 10.7 in the truncated case.
        EXPECT_EQ(label.GetRect(), c.r) << c.what;
    }
}

TEST_F(LabelTest, OnlyTheLaidOutTextIsHitAndTheTextureLeavesTheLayout)
{
    cLabelSysCtrl* label = new cLabelSysCtrl(w, "lbName");
    EXPECT_EQ(label->GetTextRect(), rectf()); // nothing laid out yet
    EXPECT_EQ(label->GetCharWidth(), 8.0f);
    EXPECT_EQ(label->GetCharHeight(), 8.0f);
    EXPECT_EQ(label->GetCharSpacing(), 0.0f);
    EXPECT_EQ(label->GetAlign(), cAlign::e_Left | cAlign::e_Bottom);
    label->SetPos(100, 100, 0);
    label->SetSize(200, 40, 0);
    label->SetText("abcd"); // 32 x 8 at (100, 100)
    // The text covers 100 to 132 across and 100 to 108 upwards, while the label's rectangle
    // reaches to 300 and 140. The two misses that follow lie inside that rectangle.
    EXPECT_TRUE(label->HitTest(120, 104));
    EXPECT_FALSE(label->HitTest(150, 104)); // in the rectangle, right of the text
    EXPECT_FALSE(label->HitTest(120, 120)); // above the text

    // The rectangle is kept from before the texture change, to show that a texture has no part in
    // measuring.
    const rectf before = label->GetTextRect();
    label->SetTexture("font");
    EXPECT_EQ(label->GetTextRect(), before);
    label->OffsetPos(-50, 10, 0);
    // The move carries the laid out text along: 100 - 50 and 100 + 10, with the size still 32 x 8.
    EXPECT_EQ(label->GetTextRect(), rectf(50, 110, 32, 8));
}

TEST_F(LabelTest, DrawingStartsWithACopyOfTheLabelsColour)
{
    cLabelSysCtrl* label = new cLabelSysCtrl(w, "lbName");
    label->SetFontPrt("thin");
    label->SetSizePrt(12, 16, 1);
    label->SetPos(10, 20, 0);
    label->SetText("^FF00FF00hi");
    label->SetColor(1, 0, 0);
    // The recorder keeps only the address of this value and reads it at each draw, so it must live
    // as long as the drawing goes on.
    const unsigned green = 0xFF00FF00u;
    batch.textColorOut = &green;
    label->Draw();
    // The recorder writes green through the colour pointer during the first draw. The second
    // starts red again only because the label passes the address of a copy.
    label->Draw();
    ASSERT_EQ(batch.texts.size(), 2u);
    for (const cText& t : batch.texts)
    {
        EXPECT_EQ(t.color, 0xFFFF0000u); // what the last draw left is not kept
        // The code goes to the batch as part of the text; the label neither strips it nor applies
        // it.
        EXPECT_EQ(t.text, "^FF00FF00hi");
        EXPECT_EQ(t.pos, vec2(10, 20));
        // The label resolves the font name to the manager's index, and the batch is given that
        // number.
        EXPECT_EQ(t.font, 1u);
        EXPECT_EQ(t.glyphWidth, 12.0f);
        EXPECT_EQ(t.glyphHeight, 16.0f);
        EXPECT_EQ(t.spacing, 1.0f);
        EXPECT_FALSE(t.plain);
    }
}

TEST_F(LabelTest, ColoursArePackedWithOpaqueAlphaAndReadBackBlueFirst)
{
    cLabelSysCtrl* label = new cLabelSysCtrl(w, "lb");
    EXPECT_EQ(label->GetColor(), 0xFFFFFFFFu);
    label->SetColor(1, 0, 0);
    EXPECT_EQ(label->GetColor(), 0xFFFF0000u);
    // Red comes back in the third component, since the order here is blue, green, red, alpha. A
    // caller that feeds this value to SetColor would swap red and blue.
    EXPECT_EQ(label->GetColorRGBA(), color4(0, 0, 1, 1));
    label->SetColorVec(vec3(0, 0.5f, 1));
    // The vector is taken as red, green, blue, and 0.5 is truncated to 7F as in the separate form.
    EXPECT_EQ(label->GetColor(), 0xFF007FFFu);
    // Broken script values give a defined colour, not undefined behaviour.
    label->SetColor(std::nanf(""), 1e30f, -2.0f);
    // Only the alpha byte is checked, so the test does not fix which colour such values give.
    EXPECT_EQ(label->GetColor() >> 24, 0xFFu);
}

// The lookup must find the name and also match the class. A control of another class gives null
// just as a missing name does, so callers have a single case to handle.
TEST_F(LabelTest, TypedLookupGivesTheControlOnlyWhenItIsOfTheAskedClass)
{
    cLabelSysCtrl* label = new cLabelSysCtrl(w, "label");
    new orv::cImageCtrl(w, "cbWindowed"); // a GUI file gave the check box's name to an image
    orv::cCheckBoxSysCtrl* check = new orv::cCheckBoxSysCtrl(w, "cbSound");

    EXPECT_EQ(w->FindControlAs<cLabelCtrl>("label"), label); // a derived class is one too
    EXPECT_EQ(w->FindControlAs<cLabelSysCtrl>("label"), label);
    EXPECT_EQ(w->FindControlAs<orv::cCheckBoxSysCtrl>("cbWindowed"), nullptr);
    EXPECT_EQ(w->FindControlAs<orv::cCheckBoxSysCtrl>("cbSound"), check);
    EXPECT_EQ(w->FindControlAs<cLabelCtrl>("missing"), nullptr);
    EXPECT_EQ(w->FindControlAs<cLabelCtrl>("unnamed"), nullptr); // the placeholder is a plain control

    // The GUI's form finds the window by name first and then asks it, with the same answers; a
    // missing window is one more way to get null.
    EXPECT_EQ(gui.FindControlAs<orv::cCheckBoxSysCtrl>("w", "cbSound"), check);
    EXPECT_EQ(gui.FindControlAs<orv::cCheckBoxSysCtrl>("w", "label"), nullptr);
    EXPECT_EQ(gui.FindControlAs<cLabelCtrl>("no window", "label"), nullptr);
    // The untyped lookup returns the image that the typed one refused. It was added second and so
    // has ID 2.
    EXPECT_EQ(gui.FindControlByName("w", "cbWindowed"), w->GetControl(2));
    // None of the misses above, by name, class or window, writes to the log.
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

} // namespace
} // namespace orv_test
