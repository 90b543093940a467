// Lists: rows, visible counts, scrolling, hover, selection sequences and what a selection handler
// may do to the list while it is told.
#include <cfloat>
#include <limits>

#include "gui/ctrl_input_test_util.h"
#include "gui/list_ctrl.h"

namespace orv_test
{
namespace
{

using orv::cListCtrl;

// Drives a list control with simulated mouse input and direct calls, then checks what it laid out,
// drew, reported and destroyed. The fixture puts one list at a fixed place, so a slot number
// converts straight to a mouse position, and fills it with probe rows whose texture numbers
// identify them in the draw batch. The rows share one journal and one destruction counter, while
// selection notices are read back through Delivered(). The last test hooks handlers into the
// window that change the list in the middle of a click.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The expected numbers rest on this geometry: the list covers x 100 to 300 and y 100 to 200 with y
// growing upwards, so the top row starts at 200 - 16 = 184. Six rows take 96 of the 100 units, and
// the lowest 4 stay empty.
class ListTest : public cCtrlInputTest
{
protected:
    void SetUp() override
    {
        cCtrlInputTest::SetUp();
        list = new cListCtrl(w, "lstProfile");
        list->SetPos(100, 100, 0);
        list->SetSize(200, 100, 0); // six rows of 16
        Watch({cGUI::e_lstSelChange});
    }

public: // for the handlers of the table below
    cRowProbe* Row(unsigned n)
    {
        // Inserting the row hands it to the list; the tests count the list's deletions through
        // destroyed.
        cRowProbe* row = new cRowProbe("i" + std::to_string(n), &items);
        row->texture = n;
        row->destroyed = &destroyed;
        return row;
    }
    void Fill(unsigned count)
    {
        // The count is read afresh for each row, so a second Fill continues the numbering and one
        // after DeleteAllItems starts at 0 again. Row 3 gets the name i3, texture 3 and data word
        // 103.
        for (unsigned i = 0; i < count; ++i)
            list->InsertCtrl(list->GetItemCount(), Row(list->GetItemCount()), 100 + list->GetItemCount());
    }
    // The virtual y of the middle of a visible row, the top row being 0.
    static int RowY(unsigned slot) { return 184 - 16 * static_cast<int>(slot) + 8; }
    // Slots 0 to 5 lie inside the list at its initial size: slot 5 gives 184 - 80 + 8 = 112, while
    // slot 6 would give 96, below the bottom edge.
    void ClickRow(unsigned slot) { Press(150, RowY(slot)); }
    orv::string Sel(unsigned index) const { return Line("w", cGUI::e_lstSelChange, index, list->GetID()); }
    std::vector<unsigned> Drawn()
    {
        // Quads of an earlier draw would otherwise be counted again.
        batch.Clear();
        list->Draw();
        std::vector<unsigned> drawn;
        for (const cQuad& q : batch.quads)
            drawn.push_back(q.texture);
        return drawn;
    }
    std::vector<unsigned> Selected() const
    {
        std::vector<unsigned> selected;
        // GetSelectedItem(i) finds the first selected index from i on and returns the item count
        // when there is none, which ends the loop. With 0 and 3 selected out of five it yields 0,
        // then 3, then 5.
        for (unsigned i = list->GetSelectedItem(0); i < list->GetItemCount();
             i = list->GetSelectedItem(i + 1))
            selected.push_back(i);
        return selected;
    }

    cListCtrl* list = nullptr;
    cJournal items;
    int destroyed = 0;
};

TEST_F(ListTest, RowsRunDownFromTheTopAndOnlyTheVisibleOnesAreLaidOutAndDrawn)
{
    Fill(20);
    EXPECT_EQ(list->GetVisibleCount(), 6u);
    EXPECT_EQ(list->GetItem(0)->GetRect(), rectf(100, 184, 200, 16));
    EXPECT_EQ(list->GetItem(5)->GetRect(), rectf(100, 104, 200, 16));
    EXPECT_EQ(list->GetItem(6)->GetRect(), rectf()) << "never laid out";
    EXPECT_EQ(Drawn(), std::vector<unsigned>({0, 1, 2, 3, 4, 5}));

    list->SetFirstVisible(5);
    EXPECT_EQ(list->GetItem(5)->GetRect(), rectf(100, 184, 200, 16));
    EXPECT_EQ(list->GetItem(10)->GetRect(), rectf(100, 104, 200, 16));
    // Item 4 was last laid out in slot 4, at 184 - 64 = 120; scrolling it out of view does not
    // touch its rectangle.
    EXPECT_EQ(list->GetItem(4)->GetRect(), rectf(100, 120, 200, 16)) << "keeps where it was";
    EXPECT_EQ(Drawn(), std::vector<unsigned>({5, 6, 7, 8, 9, 10}));
    list->SetFirstVisible(20); // not below the count: nothing
    EXPECT_EQ(list->GetFirstVisible(), 5u);
    // The last item may be scrolled to the top, which leaves the five slots under it empty.
    list->SetFirstVisible(19);
    EXPECT_EQ(Drawn(), std::vector<unsigned>({19}));

    // With e_lstItems the size applies to the rows, not the list. The height gives 100 / 20 = 5
    // rows, but the width of 32 does not show: rows stay as wide as the list.
    list->SetSize(32, 20, cCtrl::e_lstItems);
    EXPECT_EQ(list->GetVisibleCount(), 5u);
    EXPECT_EQ(list->GetItem(19)->GetRect(), rectf(100, 180, 200, 20));
    list->OffsetPos(0, 10, 0);
    EXPECT_EQ(list->GetItem(19)->GetRect(), rectf(100, 190, 200, 20));
}

TEST_F(ListTest, InsertingBeforeAnIndexAppendingPastTheEndAndDataWords)
{
    Fill(3);
    list->InsertCtrl(1, Row(7), 70);
    list->InsertCtrl(99, Row(8), 80);
    // Item 7 went in before index 1, and index 99 was taken as the end.
    EXPECT_EQ(Drawn(), std::vector<unsigned>({0, 7, 1, 2, 8}));
    EXPECT_EQ(list->GetItemData(1), 70u);
    EXPECT_EQ(list->GetItemData(4), 80u);
    list->SetItemData(4, 81);
    list->SetItemData(5, 90); // out of range: nothing
    EXPECT_EQ(list->GetItemData(4), 81u);
    // Reading past the end gives 0, so a stored 0 and a missing item look alike.
    EXPECT_EQ(list->GetItemData(5), 0u);
    EXPECT_EQ(list->GetItem(5), nullptr);

    // A control some window or list holds already is refused, not owned twice.
    cProbeCtrl* owned = MakeCtrl(w, "owned", rectf());
    list->InsertCtrl(0, owned, 1);
    list->InsertCtrl(0, nullptr, 1);
    EXPECT_EQ(list->GetItemCount(), 5u);
    EXPECT_NE(m_Log.All().find("already belongs"), orv::string::npos);

    // Index 1 is the inserted row 7. Index 99 does nothing, hence a single destruction below.
    list->DeleteItem(1);
    list->DeleteItem(99);
    EXPECT_EQ(Drawn(), std::vector<unsigned>({0, 1, 2, 8}));
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ListTest, VisibleCountsOfDegenerateSizesAreZero)
{
    // Zero is expected whenever either size is not a positive finite number, or the quotient does
    // not fit an unsigned. So -100 / -16 gives 0 although the quotient is positive, FLT_MAX /
    // FLT_MIN overflows to infinity, and 5e9 exceeds 4294967295 while 1e9 still fits.
    struct
    {
        float h, itemH;
        unsigned visible;
    } cases[] = {
        {100, 16, 6},           {16, 16, 1},           {15.9f, 16, 0}, {0, 16, 0},
        {-100, 16, 0},          {100, 0, 0},           {0, 0, 0},      {-100, -16, 0},
        {kNaN, 16, 0},          {100, kNaN, 0},        {kInf, 16, 0},  {100, kInf, 0},
        {1e9f, 1, 1000000000u}, {FLT_MAX, FLT_MIN, 0}, {5e9f, 1, 0},
    };
    Fill(3);
    for (const auto& c : cases)
    {
        list->SetSize(200, c.h, 0);
        list->SetSize(200, c.itemH, cCtrl::e_lstItems);
        EXPECT_EQ(list->GetVisibleCount(), c.visible) << c.h << " / " << c.itemH;
        // A billion visible rows must not make drawing run past the three items there are.
        EXPECT_LE(Drawn().size(), 3u);
        list->EnsureVisible(2);
        // One visible row is enough, since the list then scrolls until item 2 is the top row. With
        // none, no scroll position can show it.
        EXPECT_EQ(list->IsVisible(2), c.visible > 0) << c.h << " / " << c.itemH;
        // The scroll position survives size changes, so it is put back for the next case.
        list->SetFirstVisible(0);
    }
}

TEST_F(ListTest, EnsureVisibleScrollsTheLeastThatShowsTheItem)
{
    Fill(20);
    // An item below the view gives first = index - 6 + 1: index 10 scrolls to 5, and index 11 to
    // 6. For index 20 that is 15, which shows items 15 to 19 and one empty slot at the end.
    struct
    {
        unsigned first, index, after;
    } cases[] = {
        {0, 10, 5},  // below the last row: it becomes the last row
        {0, 3, 0},   // already shown
        {8, 3, 3},   // above the first row: it becomes the first row
        {0, 20, 15}, // the count itself is accepted
        {4, 21, 4},  // past it: ignored
        {5, 5, 5},   {5, 10, 5}, {5, 11, 6},
    };
    for (const auto& c : cases)
    {
        list->SetFirstVisible(c.first);
        list->EnsureVisible(c.index);
        EXPECT_EQ(list->GetFirstVisible(), c.after) << c.first << " " << c.index;
        // IsVisible goes by slots, not by items: index 20 counts as visible from 15 on, although
        // only 20 items exist.
        EXPECT_EQ(list->IsVisible(c.index), c.after <= c.index && c.index < c.after + 6)
            << c.first << " " << c.index;
    }
    // The largest 32-bit index, where adding 1 would wrap round to 0.
    EXPECT_FALSE(list->IsVisible(4294967295u));
}

TEST_F(ListTest, DeletingEverythingKeepsTheScrollSoNewItemsStayHiddenUntilScrolledBack)
{
    Fill(20);
    list->SetFirstVisible(5);
    list->DeleteAllItems();
    EXPECT_EQ(destroyed, 20);
    EXPECT_EQ(list->GetFirstVisible(), 5u);
    // The new items get indices 0 to 2, all above the first visible index 5.
    Fill(3);
    EXPECT_TRUE(Drawn().empty());
    list->SetFirstVisible(0);
    EXPECT_EQ(Drawn(), std::vector<unsigned>({0, 1, 2}));
}

TEST_F(ListTest, TheHoveredItemFollowsTheMouseAndHearsEntryMovesAndExit)
{
    Fill(4);
    for (unsigned i = 0; i < 4; ++i)
        static_cast<cRowProbe*>(list->GetItem(i))->journalMoves = true;
    MoveTo(150, RowY(1));
    MoveTo(151, RowY(1));
    MoveTo(150, RowY(2));
    MoveTo(150, RowY(5)); // inside the list, below the items
    EXPECT_EQ(list->GetHoveredItem(), -1);
    MoveTo(150, RowY(3));
    MoveTo(350, RowY(3)); // off the list
    // A row hears its entry before its first move, and its exit before the next row hears an
    // entry. The move to the empty slot 5 is told to no row.
    EXPECT_EQ(items,
              cJournal({"i1: 32 0 0", Line("i1", 5, 0, At(150, RowY(1))), Line("i1", 5, 0, At(151, RowY(1))),
                        "i1: 33 0 0", "i2: 32 0 0", Line("i2", 5, 0, At(150, RowY(2))), "i2: 33 0 0",
                        "i3: 32 0 0", Line("i3", 5, 0, At(150, RowY(3))), "i3: 33 0 0"}));
    EXPECT_EQ(list->GetHoveredItem(), -1);
}

TEST_F(ListTest, TheHoveredIndexKeepsMeaningTheSameItemAcrossInsertionsAndDeletions)
{
    Fill(6);
    MoveTo(150, RowY(3));
    ASSERT_EQ(list->GetHoveredItem(), 3);
    list->DeleteItem(0);
    EXPECT_EQ(list->GetHoveredItem(), 2);
    // This removes an item after the hovered one, so the index stays; the deletion before it had
    // shifted it from 3 to 2.
    list->DeleteItem(4);
    EXPECT_EQ(list->GetHoveredItem(), 2);
    list->InsertCtrl(0, Row(10), 0);
    list->InsertCtrl(0, Row(11), 0);
    EXPECT_EQ(list->GetHoveredItem(), 4);
    EXPECT_EQ(list->GetItem(4)->GetName(), "i3");

    // A press before the next move selects the item under the mouse as it was.
    gui.OnMouseButton(0, 0, PixelX(150), PixelY(RowY(3)));
    // The rows now run 11, 10, 1, 2, 3, 4, so slot 3 shows i2. The press still goes by the hovered
    // index, 4, and selects i3, because no move came in between.
    EXPECT_EQ(Delivered(), cJournal({Sel(4)}));
    EXPECT_EQ(Selected(), std::vector<unsigned>({4}));

    list->DeleteItem(4);
    EXPECT_EQ(list->GetHoveredItem(), -1);
    MoveTo(150, RowY(1));
    list->DeleteAllItems();
    EXPECT_EQ(list->GetHoveredItem(), -1);
    gui.OnMouseButton(0, 0, PixelX(150), PixelY(RowY(1)));
    // With the hovered item gone there is nothing to select, so the press sends no notice.
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(ListTest, SingleSelectionTellsTheDeselectedItemFirstAndAClickOnTheSelectedOneNothing)
{
    Fill(5);
    list->SelectItem(0, true, false);
    EXPECT_TRUE(Delivered().empty()) << "no notification asked";
    ClickRow(2);
    // Delivered() also empties what it returns, so each check sees only the notices since the last
    // one.
    EXPECT_EQ(Delivered(), cJournal({Sel(0), Sel(2)}));
    ClickRow(2);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(Selected(), std::vector<unsigned>({2}));

    list->SelectItem(2, false, true);
    list->SelectItem(2, false, true); // not selected: nothing
    list->SelectItem(9, true, true);  // out of range: nothing
    EXPECT_EQ(Delivered(), cJournal({Sel(2)}));
    // The item count, here 5, stands for no selection.
    EXPECT_EQ(list->GetSelectedItem(0), 5u);
    EXPECT_FALSE(list->IsSelectedItem(9));

    // A disabled item refuses both the click and the direct call.
    list->GetItem(3)->EnableState(cCtrl::e_Disabled);
    ClickRow(3);
    list->SelectItem(3, true, true);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ListTest, MultiselectClicksToggleAndKeepTheOthers)
{
    Fill(5);
    list->SelectItem(0, true, false);
    list->SetMultiselect(true);
    EXPECT_TRUE(list->IsMultiselect());
    ClickRow(1);
    ClickRow(3);
    ClickRow(1);
    list->SelectItem(3, true, true); // already: nothing
    // A notice carries the index but not the new state, so switching item 1 on and off reads the
    // same.
    EXPECT_EQ(Delivered(), cJournal({Sel(1), Sel(3), Sel(1)}));
    EXPECT_EQ(Selected(), std::vector<unsigned>({0, 3}));
    EXPECT_EQ(list->GetSelectedItem(1), 3u);
    // Back to single selection, the selections made stay.
    list->SetMultiselect(false);
    EXPECT_EQ(Selected(), std::vector<unsigned>({0, 3}));
}

// The window function runs inside SelectItem; whatever it does to the list, SelectItem must neither
// touch a destroyed item nor go on with indices that mean other items now.
TEST_F(ListTest, ASelectionHandlerMayDeleteOrRebuildTheList)
{
    // Here told lists the indices the handler is expected to hear, and count the items left after
    // the click. Item 0 starts selected and row 2 is clicked, so an undisturbed single selection
    // would tell 0 and then 2.
    struct
    {
        const char* what;
        bool multiselect;
        std::function<void(cListCtrl*, ListTest*, unsigned)> handler;
        cJournal told;
        unsigned count;
    } cases[] = {
        {"delete everything on the first notice",
         false,
         [](cListCtrl* l, ListTest*, unsigned) { l->DeleteAllItems(); },
         {"0"},
         0},
        {"delete the deselected item",
         false,
         [](cListCtrl* l, ListTest*, unsigned index)
         {
             // Item 2 becomes item 1 here; going on to select index 2 would hit the wrong row, so
             // no second notice may follow.
             if (index == 0) l->DeleteItem(0);
         },
         {"0"},
         4},
        {"delete the newly selected item",
         false,
         [](cListCtrl* l, ListTest*, unsigned index)
         {
             if (index == 2) l->DeleteItem(2);
         },
         {"0", "2"},
         4},
        {"rebuild the list",
         false,
         [](cListCtrl* l, ListTest* t, unsigned)
         {
             if (l->GetItemCount() != 5) return;
             l->DeleteAllItems();
             t->Fill(5);
         },
         {"0"},
         5},
        {"delete the toggled item",
         true,
         [](cListCtrl* l, ListTest*, unsigned index) { l->DeleteItem(index); },
         {"2"},
         4},
    };
    for (const auto& c : cases)
    {
        list->DeleteAllItems();
        list->SetMultiselect(c.multiselect);
        Fill(5);
        // Selected without a notice, so that told begins with the click.
        list->SelectItem(0, true, false);
        cJournal told;
        // The hook holds references to told and c, which end with this round of the loop, so it
        // must be cleared before then.
        WF(w)->hooks[cGUI::e_lstSelChange] = [&](cWindow*, unsigned index, unsigned)
        {
            told.push_back(std::to_string(index));
            c.handler(list, this, index);
        };
        // A point off the list, so the click starts with no row hovered.
        MoveTo(10, 10);
        ClickRow(2);
        WF(w)->hooks.clear();
        EXPECT_EQ(told, c.told) << c.what;
        EXPECT_EQ(list->GetItemCount(), c.count) << c.what;
        if (c.count == 5 && !c.multiselect)
        {
            // Only the rebuild case gets here. The fresh row at index 2 must not take over the
            // selection meant for the destroyed one.
            EXPECT_TRUE(Selected().empty()) << c.what << ": new items unselected";
        }
        Delivered();
        // The list goes on working.
        MoveTo(150, RowY(1));
        // The hover and draw passes walk the rows again, and would meet any destroyed row still
        // referred to.
        list->Draw();
    }
}

} // namespace
} // namespace orv_test
