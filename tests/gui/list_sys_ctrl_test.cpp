// Text lists: rows styled from the template, hover colours, the selection frame, texts by index.
#include "core/align.h"
#include "gui/ctrl_input_test_util.h"
#include "gui/list_sys_ctrl.h"

namespace orv_test
{
namespace
{

using orv::cAlign;
using orv::cListItemSysCtrl;
using orv::cListSysCtrl;

// Checks how a text list styles and draws its rows: text placement, normal and highlight colours,
// the selection frame and its border, and lookups by index. The fixture sets the font size before
// inserting three rows, because new rows take their style from the list's template, and registers
// two texture names so that numbers can be compared. Tests then change the template, move or click
// the mouse, and read the result from the row itself or from the draw batch. The last test refills
// the list from within a selection notice.
class TextListTest : public cCtrlInputTest
{
protected:
    void SetUp() override
    {
        cCtrlInputTest::SetUp();
        m_Textures.emplace(std::map<orv::string, unsigned>{{"font", 5}, {"select", 6}});
        list = new cListSysCtrl(w, "lstName");
        list->SetSizePrt(8, 8, 0);
        list->SetPos(100, 100, 0);
        list->SetSize(200, 100, 0);
        // Index 99 is past the end, so each row is appended and the order stays as written.
        for (const char* text : {"alpha", "beta", "gamma"})
            list->InsertItem(99, text, 0);
        Watch({cGUI::e_lstSelChange});
    }
    void TearDown() override
    {
        // Reset by hand so that the textures go before the base fixture is torn down; left to the
        // destructor, they would go after it.
        m_Textures.reset();
        cCtrlInputTest::TearDown();
    }
    static int RowY(unsigned slot) { return 184 - 16 * static_cast<int>(slot) + 8; }
    // The cast relies on the list having created its rows itself through InsertItem.
    cListItemSysCtrl* Item(unsigned i) const { return static_cast<cListItemSysCtrl*>(list->GetItem(i)); }
    // The texts drawn, each with the colour it started in.
    std::vector<std::pair<orv::string, unsigned>> DrawnTexts()
    {
        batch.Clear();
        list->Draw();
        std::vector<std::pair<orv::string, unsigned>> drawn;
        for (const cText& t : batch.texts)
            drawn.emplace_back(t.text, t.color);
        return drawn;
    }

    cListSysCtrl* list = nullptr;
    std::optional<orv_test::cTestTextures> m_Textures;
};

TEST_F(TextListTest, RowsAreWholeRowLabelsWithTheTemplatesStyle)
{
    EXPECT_EQ(list->GetItemCount(), 3u);
    EXPECT_EQ(list->GetItemText(0), "alpha");
    EXPECT_EQ(Item(1)->GetRect(), rectf(100, 168, 200, 16));
    // Four characters of 8 make 32, and an 8 high text centred in the 16 high row starts at 168 +
    // 4 = 172.
    EXPECT_EQ(Item(1)->GetTextRect(), rectf(100, 172, 32, 8)) << "left and middle";
    EXPECT_TRUE(Item(1)->HitTest(290, 170)) << "the whole row, beyond the text";
    EXPECT_EQ(Item(1)->GetOwnerList(), list);
    EXPECT_STREQ(Item(1)->GetTypeName(), "cListItemSysCtrl");

    list->SetSizePrt(10, 12, 1);
    list->SetAlign(cAlign::e_Right | cAlign::e_Top);
    list->SetTexture("font", cCtrl::e_lstItems);
    // Four characters of 10 with three gaps of 1 make 43, set against the right edge at 300. At
    // the top of the row the text starts at 184 - 12 = 172, the same y as before by coincidence.
    EXPECT_EQ(Item(1)->GetTextRect(), rectf(300 - 43, 172, 43, 12));
    EXPECT_EQ(Item(1)->GetTexture(), 5u);
    EXPECT_EQ(Item(2)->GetCharSpacing(), 1.0f);
    EXPECT_EQ(Item(2)->GetRect(), rectf(100, 152, 200, 16)) << "restyled rows keep their size";

    list->SetItemText(1, "b");
    list->SetItemText(99, "nothing");
    EXPECT_EQ(list->GetItemText(1), "b");
    const orv::string& none = list->GetItemText(99);
    EXPECT_EQ(none, "");
    // Comparing addresses matters because the text is returned by reference. Index 3 is the first
    // one out of range.
    EXPECT_EQ(&none, &list->GetItemText(3)) << "one lasting empty string, never a temporary";
    EXPECT_STREQ(list->GetTypeName(), "cListSysCtrl");
}

TEST_F(TextListTest, TheRowUnderTheMouseTakesTheHighlightColourFromTheNextEntry)
{
    list->SetColor(1, 1, 0, cCtrl::e_lstHighlight);
    MoveTo(150, RowY(1));
    EXPECT_EQ(Item(1)->GetColor(), 0xFFFFFF00u);
    MoveTo(150, RowY(2));
    // Leaving a row puts the normal colour back, white by default.
    EXPECT_EQ(Item(1)->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(Item(2)->GetColor(), 0xFFFFFF00u);

    // A new normal colour styles rows inserted later and rows the mouse leaves; the others keep theirs.
    list->SetColor(1, 0, 0, cCtrl::e_lstNormal);
    list->InsertItem(99, "delta", 0);
    MoveTo(150, RowY(0));
    // The mouse came from gamma, so gamma takes the new red on being left, and delta had it from
    // insertion. Beta was left before the change and stays white; alpha is highlighted.
    EXPECT_EQ(
        DrawnTexts(),
        (std::vector<std::pair<orv::string, unsigned>>{
            {"alpha", 0xFFFFFF00u}, {"beta", 0xFFFFFFFFu}, {"gamma", 0xFFFF0000u}, {"delta", 0xFFFF0000u}}));
    // Both bits at once.
    list->SetColor(0, 0, 1, cCtrl::e_lstNormal | cCtrl::e_lstHighlight);
    EXPECT_EQ(list->GetNormalColor(), 0xFF0000FFu);
    EXPECT_EQ(list->GetHighlightColor(), 0xFF0000FFu);
}

TEST_F(TextListTest, SelectedRowsDrawTheSelectionFrameBehindTheirText)
{
    list->SetTexture("select", cCtrl::e_lstSelection);
    // With these two flags the size is that of the frame's border; the list's own rectangle must
    // not change, as checked next.
    list->SetSize(3, 4, cCtrl::e_lstSelection | cCtrl::e_frmBorder);
    EXPECT_EQ(list->GetRect(), rectf(100, 100, 200, 100));
    list->SetUVPos(0.5f, 0, 0);
    list->SetUVSize(0.25f, 0.25f, cCtrl::e_frmBorder);
    list->SetUVSize(0.5f, 1, 0);
    list->SelectItem(1, true, false);
    batch.Clear();
    list->Draw();
    // The frame comes directly before the text of its own row, not ahead of all rows; drawn after
    // it, it would cover the text.
    EXPECT_EQ(batch.calls, std::vector<orv::string>({"text alpha", "frame 6", "text beta", "text gamma"}));
    ASSERT_EQ(batch.frames.size(), 1u);
    const cFrame& f = batch.frames[0];
    EXPECT_EQ(f.r, rectf(100, 168, 200, 16));
    EXPECT_EQ(f.border, vec2(3, 4));
    EXPECT_EQ(f.uv, rectf(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(f.uvBorder, vec2(0.25f, 0.25f));
    // Clicking a row moves the selection and tells both rows.
    MoveTo(150, RowY(2));
    gui.OnMouseButton(0, 0, PixelX(150), PixelY(RowY(2)));
    // The deselected row 1 is told before the newly selected row 2.
    EXPECT_EQ(Delivered(), cJournal({Line("w", cGUI::e_lstSelChange, 1, list->GetID()),
                                     Line("w", cGUI::e_lstSelChange, 2, list->GetID())}));
    EXPECT_EQ(list->GetSelectedItem(0), 2u);
}

TEST_F(TextListTest, RowTextKeepsClearOfTheSelectionFramesBorder)
{
    struct cCase
    {
        int align;
        float border;
        // The -1 of the centred case is a placeholder, as that case compares the two side gaps
        // instead.
        float offset; // of the text from the row's side it is aligned to
    };
    const cCase cases[] = {
        {cAlign::e_Left | cAlign::e_Middle, 0, 0},  {cAlign::e_Left | cAlign::e_Middle, 6, 6},
        {cAlign::e_Right | cAlign::e_Middle, 6, 6}, {cAlign::e_Center | cAlign::e_Middle, 6, -1},
    };
    for (const cCase& c : cases)
    {
        list->SetAlign(c.align);
        // The rows exist already, so this also shows that a new border moves the text of present
        // rows. With a border of 6, beta starts at 106 when left aligned and ends at 294 when
        // right aligned.
        list->SetSize(c.border, c.border, cCtrl::e_lstSelection | cCtrl::e_frmBorder);
        for (unsigned i = 0; i < list->GetItemCount(); ++i)
        {
            const rectf row = Item(i)->GetRect(), text = Item(i)->GetTextRect();
            const float fromLeft = text.x - row.x, fromRight = row.x + row.w - (text.x + text.w);
            if (c.align & cAlign::e_Center)
                EXPECT_NEAR(fromLeft, fromRight, 1.0f) << "centred text stays centred";
            else
                EXPECT_EQ((c.align & cAlign::e_Right) ? fromRight : fromLeft, c.offset) << c.border;
        }
    }
}

TEST_F(TextListTest, AHandlerThatRefillsTheListInsideTheNotificationLeavesItUsable)
{
    // Row 0 is selected so that the click on row 2 has a row to deselect, and the handler runs
    // before the new selection is complete.
    list->SelectItem(0, true, false);
    WF(w)->hooks[cGUI::e_lstSelChange] = [this](cWindow*, unsigned, unsigned)
    {
        // This destroys the clicked row while its selection is still in progress.
        list->DeleteAllItems();
        list->InsertItem(0, "fresh", 0);
    };
    MoveTo(150, RowY(2));
    gui.OnMouseButton(0, 0, PixelX(150), PixelY(RowY(2)));
    WF(w)->hooks.clear();
    EXPECT_EQ(list->GetItemCount(), 1u);
    EXPECT_EQ(list->GetItemText(0), "fresh");
    // Equal to the item count, so nothing is selected: the choice of old row 2 did not pass to the
    // new row.
    EXPECT_EQ(list->GetSelectedItem(0), 1u);
    MoveTo(150, RowY(0));
    // The next move finds the new row by position, with no trace of the old hover.
    EXPECT_EQ(list->GetHoveredItem(), 0);
    EXPECT_EQ(DrawnTexts().size(), 1u);
}

} // namespace
} // namespace orv_test
