// Image lists and the toolbar: the grid, hover taken at layout time, toolbar clicks.
#include <cfloat>
#include <limits>

#include "gui/ctrl_input_test_util.h"
#include "gui/image_ctrl.h"
#include "gui/image_list_ctrl.h"

namespace orv_test
{
namespace
{

using orv::cImageListSysCtrl;
using orv::cToolbarSysCtrl;

// The list is a 64 x 64 square at (100, 100) with cells of 32 x 32, so its grid is two by two.
// Item 0 lies top left, item 1 top right, item 2 bottom left and item 3 bottom right.
class ImageListTest : public cCtrlInputTest
{
protected:
    void SetUp() override
    {
        cCtrlInputTest::SetUp();
        images = new cImageListSysCtrl(w, "ilLevels");
        images->SetPos(100, 100, 0);
        images->SetSize(64, 64, 0);
        // With this part flag the size is that of one cell, not of the list.
        images->SetSize(32, 32, cCtrl::e_lstItems);
    }
    // Index 99 lies past the end, which appends, so the probes keep the order of i. They write to
    // their own journal, apart from the window's messages.
    void FillProbes(unsigned count)
    {
        for (unsigned i = 0; i < count; ++i)
            images->InsertCtrl(99, new cRowProbe("i" + std::to_string(i), &items), i);
    }
    std::vector<rectf> Rects() const
    {
        std::vector<rectf> rects;
        for (unsigned i = 0; i < images->GetItemCount(); ++i)
            rects.push_back(images->GetItem(i)->GetRect());
        return rects;
    }
    // This moves only the injected position and sends no mouse message, so a change of hover
    // afterwards can come only from a layout.
    void PutCursor(int x, int y)
    {
        cInjectedCursor::x = PixelX(x);
        cInjectedCursor::y = PixelY(y);
    }

    cImageListSysCtrl* images = nullptr;
    cJournal items;
};

TEST_F(ImageListTest, CellsFillRowsFromTheTopLeftAsManyAsFitEntirely)
{
    for (unsigned i = 0; i < 6; ++i)
        images->InsertImage(99, "level", rectf(0.5f, 0.25f, 0.5f, 0.75f), 10 + i);
    EXPECT_EQ(images->GetVisibleCount(), 4u);
    // Y grows upwards, so the top row is the one at 132. Items 4 and 5 find no cell and get an
    // empty rectangle, which also keeps them from being drawn below.
    EXPECT_EQ(Rects(),
              std::vector<rectf>({rectf(100, 132, 32, 32), rectf(132, 132, 32, 32), rectf(100, 100, 32, 32),
                                  rectf(132, 100, 32, 32), rectf(), rectf()}));
    EXPECT_EQ(static_cast<orv::cImageCtrl*>(images->GetItem(0))->GetUVRect(),
              rectf(0.5f, 0.25f, 0.5f, 0.75f));
    EXPECT_EQ(images->GetItemData(5), 15u);
    batch.Clear();
    images->Draw();
    EXPECT_EQ(batch.quads.size(), 4u);

    images->SetSize(48, 32, cCtrl::e_lstItems);
    // Only one cell of width 48 fits into 64, while two rows of 32 still do. The remaining 16
    // units stay empty.
    EXPECT_EQ(images->GetVisibleCount(), 2u);
    EXPECT_EQ(Rects()[0], rectf(100, 132, 48, 32));
    EXPECT_EQ(Rects()[1], rectf(100, 100, 48, 32));
    // Scrolled, the first visible item takes the top-left cell.
    images->SetSize(32, 32, cCtrl::e_lstItems);
    // The first visible item need not begin a row: 3 takes the top left cell, 4 the top right and
    // 5 the bottom left.
    images->SetFirstVisible(3);
    EXPECT_EQ(Rects()[3], rectf(100, 132, 32, 32));
    EXPECT_EQ(Rects()[5], rectf(100, 100, 32, 32));
    EXPECT_STREQ(images->GetTypeName(), "cImageListSysCtrl");
}

TEST_F(ImageListTest, GridsOfDegenerateOrHugeSizesShowNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The largest grid that counts is 65535 x 65535 = 4294836225 cells, just below 2^32 =
    // 4294967296. 70000 x 70000 = 4900000000 lies above it and must give 0, not a wrapped count.
    struct
    {
        float w, h, itemW, itemH;
        unsigned visible;
    } cases[] = {
        {64, 64, 32, 32, 4},     {64, 64, 48, 32, 2},
        {64, 64, 0, 32, 0},      {64, 64, 32, 0, 0},
        {-64, 64, 32, 32, 0},    {64, 64, 100, 32, 0},
        {64, nan, 32, 32, 0},    {65535, 65535, 1, 1, 4294836225u},
        {70000, 70000, 1, 1, 0}, {1e6f, 1e6f, 1e-3f, 1e-3f, 0},
        {FLT_MAX, 64, 1, 32, 0},
    };
    // Three items against four expected cells in the first case show that the visible count is the
    // grid's capacity, not the number of items on show.
    FillProbes(3);
    for (const auto& c : cases)
    {
        images->SetSize(c.w, c.h, 0);
        images->SetSize(c.itemW, c.itemH, cCtrl::e_lstItems);
        EXPECT_EQ(images->GetVisibleCount(), c.visible)
            << c.w << " " << c.h << " " << c.itemW << " " << c.itemH;
    }
}

TEST_F(ImageListTest, EachLayoutHoversTheItemUnderTheMouseUnlessTheMouseCannotBeRead)
{
    FillProbes(4);
    PutCursor(148, 148); // item 1
    images->UpdateLayout();
    EXPECT_EQ(images->GetHoveredItem(), 1);
    EXPECT_EQ(items, cJournal({"i1: 32 0 0"}));

    cInjectedCursor::valid = false;
    PutCursor(116, 116);
    // A move by nothing leaves the cells in place but still runs the layout, which is what reads
    // the mouse.
    images->OffsetPos(0, 0, 0);
    EXPECT_EQ(images->GetHoveredItem(), 1) << "kept while the mouse cannot be read";

    cInjectedCursor::valid = true;
    images->OffsetPos(0, 0, 0);
    EXPECT_EQ(images->GetHoveredItem(), 2);
    PutCursor(500, 500);
    images->OffsetPos(0, 0, 0);
    EXPECT_EQ(images->GetHoveredItem(), -1);
    // The journal was not cleared in between, so it holds the whole path: the old item gets its
    // leave (33) before the new one gets its enter (32), and the unreadable step added nothing.
    EXPECT_EQ(items, cJournal({"i1: 32 0 0", "i1: 33 0 0", "i2: 32 0 0", "i2: 33 0 0"}));
}

TEST_F(ImageListTest, TheWheelOverTheListScrollsItByRowsWithinItsPages)
{
    // Two columns of two rows: seven items make four pages of rows, the last one from item 4.
    FillProbes(7);
    EXPECT_EQ(images->GetRowLength(), 2u);
    EXPECT_EQ(images->GetLastPageStart(), 4u);
    struct cCase
    {
        int delta;
        bool over; // the cursor over the list
        bool consumed;
        unsigned first;
    };
    // The cases build on each other: 0 goes to 2, then to 4, and stays there at the last page.
    // Then 240, two notches, goes back two rows to 0. A wheel turn at either end is still
    // consumed; one beside the list is not.
    const cCase cases[] = {
        {-120, true, true, 2},  {-60, true, true, 4},  {-120, true, true, 4}, // a part of a notch is a row
        {240, true, true, 0},   {120, true, true, 0},  {-120, false, false, 0},
    };
    for (const cCase& c : cases)
    {
        const int x = c.over ? 110 : 400, y = c.over ? 150 : 400;
        MoveTo(x, y);
        EXPECT_EQ(gui.OnMouseWheel(c.delta, PixelX(x), PixelY(y)), c.consumed) << c.delta;
        EXPECT_EQ(images->GetFirstVisible(), c.first) << c.delta;
    }
}

class ToolbarTest : public cCtrlInputTest
{
protected:
    void SetUp() override
    {
        cCtrlInputTest::SetUp();
        toolbar = new cToolbarSysCtrl(w, "tbTools");
        toolbar->SetPos(100, 100, 0);
        toolbar->SetSize(128, 32, 0);
        toolbar->SetSize(32, 32, cCtrl::e_lstItems);
        for (unsigned i = 0; i < 3; ++i)
            toolbar->InsertImage(99, "tool", rectf(0, 0, 1, 1), i);
        Watch({cGUI::e_lstSelChange});
    }
    // Y 116 is the middle of the single row, which runs from 100 to 132, so only x decides which
    // item is hit.
    void Click(int x) { Press(x, 116); }

    cToolbarSysCtrl* toolbar = nullptr;
};

TEST_F(ToolbarTest, AClickOnAnEnabledItemNotifiesItsIndexAndSelectsNothing)
{
    Click(148);
    Click(148);
    // X 148 lies 48 into the bar, in the cell of index 1. The second click on the same item
    // notifies again, unlike a selection that would see no change.
    EXPECT_EQ(Delivered(), cJournal(2, Line("w", cGUI::e_lstSelChange, 1, toolbar->GetID())));
    // The answer for no selection is the item count, here 3.
    EXPECT_EQ(toolbar->GetSelectedItem(0), 3u);

    toolbar->GetItem(2)->EnableState(cCtrl::e_Disabled);
    // Item 2 covers 164 to 196, so 180 hits it while it is disabled. 220 falls into the fourth
    // cell, which has room but no item.
    Click(180);
    Click(220); // beside the items
    EXPECT_TRUE(Delivered().empty());
    // A last click on an enabled item shows that the silence came from the two targets and not
    // from a toolbar that had stopped answering.
    Click(116);
    EXPECT_EQ(Delivered(), cJournal({Line("w", cGUI::e_lstSelChange, 0, toolbar->GetID())}));
    EXPECT_STREQ(toolbar->GetTypeName(), "cToolbarSysCtrl");
}

} // namespace
} // namespace orv_test
