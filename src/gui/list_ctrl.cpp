/*
 * Runs a scrolling list of owned item controls. Mouse messages first settle m_nHovered through
 * SetHovered; a press then acts on that hovered item through SelectItem, and the wheel moves
 * m_nFirstVisible. Layout, drawing and hit testing all walk from m_nFirstVisible to GetVisibleEnd,
 * so scrolling is a change of that index followed by UpdateLayout. Messages to items and to the
 * window can re-enter the list, which is why code that goes on after one compares m_nRevision with
 * the value it saved before.
 */
#include "gui/list_ctrl.h"

#include <algorithm>

#include "core/log.h"
#include "gui/gui.h"
#include "gui/window.h"

namespace orv
{

// Divides in double and drops the fraction: extent 100 and size 16 give 6.25, so 6. The negated
// comparisons also catch NaN, and a quotient of 2^32 or more, infinity included, is turned into 0
// before the cast, which would be undefined for it.
unsigned FitCount(float extent, float size)
{
    if (!(size > 0.0f) || !(extent >= 0.0f)) return 0;
    const double q = static_cast<double>(extent) / size;
    if (!(q < 4294967296.0)) return 0;
    return static_cast<unsigned>(q);
}

cListCtrl::cListCtrl(cWindow* parent, const string& name) : cCtrl(parent, name)
{
    m_Items.reserve(30);
}

cListCtrl::~cListCtrl()
{
    // In a destructor virtual calls stay in this class, so overrides of DeleteAllItems or
    // UpdateLayout in derived lists do not run here. The closing layout finds no items and places
    // nothing.
    DeleteAllItems();
}

unsigned cListCtrl::GetVisibleEnd() const
{
    // Summed in 64 bits so a large first index cannot wrap. With first 8, 5 visible and 10 items
    // the end is 10; when deletions leave the first index past the count, the end lies below it
    // and loops over the range do nothing.
    const std::uint64_t end = static_cast<std::uint64_t>(m_nFirstVisible) + GetVisibleCount();
    return static_cast<unsigned>(std::min<std::uint64_t>(end, m_Items.size()));
}

void cListCtrl::Draw()
{
    // The count is read each time: nothing may shorten the list while it draws, but nothing is
    // read past its end if something does.
    for (unsigned i = m_nFirstVisible; i < GetVisibleEnd(); ++i)
        m_Items[i].ctrl->Draw();
}

bool cListCtrl::SetHovered(int index)
{
    if (index == m_nHovered) return true;
    const std::uint64_t revision = m_nRevision;
    const int old = m_nHovered;
    // Stored before the leave message, so a handler that calls back into the list already sees the
    // new hover.
    m_nHovered = index;
    if (old >= 0 && static_cast<unsigned>(old) < m_Items.size())
        m_Items[old].ctrl->OnMessage(cGUI::e_wndMouseLeave, 0, 0);
    // After a change to the list, `index` may name another item or none, so no enter message is
    // sent.
    if (revision != m_nRevision) return false;
    // The leave handler may have moved the hover without changing the list; the enter message is
    // sent only if the hover is still this one.
    if (index >= 0 && m_nHovered == index && IsHoveredValid())
        m_Items[index].ctrl->OnMessage(cGUI::e_wndMouseEnter, 0, 0);
    return revision == m_nRevision;
}

int cListCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    switch (msg)
    {
    case cGUI::e_wndMouseMove:
    {
        const float x = static_cast<float>(GUIPositionX(lparam));
        const float y = static_cast<float>(GUIPositionY(lparam));
        int hit = -1;
        // No early exit: where items overlap, the last one hit wins.
        for (unsigned i = m_nFirstVisible; i < GetVisibleEnd(); ++i)
            if (m_Items[i].ctrl->HitTest(x, y)) hit = static_cast<int>(i);
        // The move is forwarded only if no handler changed the list while the hover moved.
        if (SetHovered(hit) && IsHoveredValid()) m_Items[m_nHovered].ctrl->OnMessage(msg, wparam, lparam);
        break;
    }
    case cGUI::e_wndLButtonDown:
        // A press does no hit test of its own; it relies on the hover left by the last mouse move
        // or layout.
        if (IsHoveredValid() && static_cast<unsigned>(m_nHovered) < GetVisibleEnd())
        {
            const unsigned hovered = static_cast<unsigned>(m_nHovered);
            const bool selected = IsSelectedItem(hovered);
            // With multiselect a click toggles the item. Without it a click on the selected item
            // does nothing, so a click cannot leave a single-selection list empty.
            if (m_bMultiselect || !selected) SelectItem(hovered, !selected, true);
        }
        break;
    case cGUI::e_wndMouseLeave:
        SetHovered(-1);
        break;
    case cGUI::e_wndMouseWheel:
        Scroll(static_cast<int>(wparam));
        // The wheel message ends here; cCtrl does not see it.
        return 0;
    default:
        break;
    }
    return cCtrl::OnMessage(msg, wparam, lparam);
}

unsigned cListCtrl::GetRowLength() const
{
    return 1;
}

unsigned cListCtrl::GetLastPageStart() const
{
    // At least 1, because the row length is a divisor below. The start is rounded up to a whole
    // row: 10 items, 6 visible and rows of 3 leave 4 hidden, which becomes 6, so the last page
    // shows items 6 to 9.
    const std::uint64_t row = std::max(1u, GetRowLength());
    const std::uint64_t count = m_Items.size();
    const std::uint64_t visible = GetVisibleCount();
    // On a row, so the grid keeps its columns.
    return count > visible ? static_cast<unsigned>((count - visible + row - 1) / row * row) : 0u;
}

void cListCtrl::Scroll(int delta)
{
    // A part of a notch still moves a row; away from the user shows the rows above.
    const int notches = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : (delta < 0 ? -1 : 0));
    const long long row = std::max(1u, GetRowLength());
    const long long last = GetLastPageStart();
    // A delta of -240 is -2 notches, so with rows of 3 the first index goes from 0 to 6, or to the
    // last page's start if that is lower. Signed 64-bit arithmetic lets the value drop below 0
    // before it is clamped.
    const long long first = std::clamp(static_cast<long long>(m_nFirstVisible) - notches * row, 0LL, last);
    if (first == static_cast<long long>(m_nFirstVisible)) return;
    m_nFirstVisible = static_cast<unsigned>(first);
    UpdateLayout();
}

void cListCtrl::UpdateLayout()
{
    // y grows upwards, so the top row starts one item height below the upper edge: y 0, height 64
    // and items of 16 give rows at 48, 32, 16 and 0.
    float y = m_Rect.y + m_Rect.h - m_ItemSize.y;
    for (unsigned i = m_nFirstVisible; i < GetVisibleEnd(); ++i)
    {
        m_Items[i].ctrl->SetPos(m_Rect.x, y, 0);
        // An item's own layout may reach a window handler that shortens the list.
        if (i < m_Items.size()) m_Items[i].ctrl->SetSize(m_Rect.w, m_ItemSize.y, 0);
        y -= m_ItemSize.y;
    }
}

void cListCtrl::SetPos(float x, float y, int)
{
    m_Rect.x = x;
    m_Rect.y = y;
    UpdateLayout();
}

void cListCtrl::OffsetPos(float dx, float dy, int)
{
    m_Rect.x += dx;
    m_Rect.y += dy;
    UpdateLayout();
}

void cListCtrl::SetSize(float w, float h, int part)
{
    if (part & e_lstItems)
        m_ItemSize = vec2(w, h);
    else
    {
        m_Rect.w = w;
        m_Rect.h = h;
    }
    UpdateLayout();
}

bool cListCtrl::HitTest(float x, float y) const
{
    return m_Rect.Contains(x, y);
}

rectf cListCtrl::GetRect() const
{
    return m_Rect;
}

const char* cListCtrl::GetTypeName() const
{
    return "cListCtrl";
}

void cListCtrl::InsertCtrl(unsigned index, cCtrl* item, unsigned data)
{
    if (!item) return;
    // Join is what claims the item. If it refuses, the list neither keeps nor deletes the item,
    // since it has another owner.
    if (!item->Join())
    {
        LogWarn("cListCtrl", "Item '%s' already belongs to a window or list\n", item->GetName());
        return;
    }
    // An item made without a window gets its GUI from the list, and needs it to draw.
    item->SetGUI(m_pGUI);
    const size_t at = std::min<size_t>(index, m_Items.size());
    m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(at),
                   cItem{std::unique_ptr<cCtrl>(item), data});
    // The hovered item keeps its index meaning the same item.
    if (m_nHovered >= 0 && static_cast<size_t>(m_nHovered) >= at) ++m_nHovered;
    // Callers further up the stack that saved the old value, such as SetHovered, learn from this
    // that their index may be stale.
    ++m_nRevision;
    UpdateLayout();
}

void cListCtrl::DeleteItem(unsigned index)
{
    if (index >= m_Items.size()) return;
    // Deleting the hovered item clears the hover without a leave message. Deleting one before it
    // shifts the index, so hover 5 becomes 4 when item 2 goes.
    if (m_nHovered == static_cast<int>(index))
        m_nHovered = -1;
    else if (m_nHovered > static_cast<int>(index))
        --m_nHovered;
    // Out of the list before it is destroyed.
    std::unique_ptr<cCtrl> gone = std::move(m_Items[index].ctrl);
    m_Items.erase(m_Items.begin() + index);
    ++m_nRevision;
    gone.reset();
    UpdateLayout();
}

void cListCtrl::DeleteAllItems()
{
    m_nHovered = -1;
    std::vector<cItem> gone;
    // The swap empties the list before any item is destroyed, so a destructor that reaches back
    // finds no half-deleted entries.
    gone.swap(m_Items);
    // The swap gave the old storage away, so the capacity is reserved afresh.
    m_Items.reserve(30);
    ++m_nRevision;
    gone.clear();
    UpdateLayout();
}

unsigned cListCtrl::GetItemCount() const
{
    return static_cast<unsigned>(m_Items.size());
}

cCtrl* cListCtrl::GetItem(unsigned index) const
{
    return index < m_Items.size() ? m_Items[index].ctrl.get() : nullptr;
}

void cListCtrl::SetItemData(unsigned index, unsigned data)
{
    if (index < m_Items.size()) m_Items[index].data = data;
}

unsigned cListCtrl::GetItemData(unsigned index) const
{
    return index < m_Items.size() ? m_Items[index].data : 0;
}

unsigned cListCtrl::GetSelectedItem(unsigned start) const
{
    // Passing the last result plus one walks the whole selection: with 1 and 4 selected out of 6,
    // starts 0, 2 and 5 return 1, 4 and 6, the last meaning no more.
    for (size_t i = start; i < m_Items.size(); ++i)
        if (m_Items[i].ctrl->GetState(e_Ignorable)) return static_cast<unsigned>(i);
    return GetItemCount();
}

bool cListCtrl::IsSelectedItem(unsigned index) const
{
    return index < m_Items.size() && m_Items[index].ctrl->GetState(e_Ignorable);
}

void cListCtrl::SendSelChange(unsigned index)
{
    // Addressed to the parent window's ID, with the item index and this list's ID as parameters. A
    // list without a parent or GUI sends nothing.
    if (m_pParent && m_pGUI) m_pGUI->SendMessage(m_pParent->GetID(), cGUI::e_lstSelChange, index, GetID());
}

// The window function runs inside each notification and may delete or rebuild the list: after one,
// nothing read before it is trusted again.
void cListCtrl::SelectItem(unsigned index, bool select, bool notify)
{
    if (index >= m_Items.size()) return;
    cCtrl* item = m_Items[index].ctrl.get();
    // A disabled item can be neither selected nor deselected, by a click or from code.
    if (item->GetState(e_Disabled)) return;
    if (m_bMultiselect || !select)
    {
        // An unchanged state sends no notification.
        if (item->GetState(e_Ignorable) == select) return;
        if (select)
            item->EnableState(e_Ignorable);
        else
            item->DisableState(e_Ignorable);
        if (notify) SendSelChange(index);
        return;
    }
    const unsigned current = GetSelectedItem(0);
    if (current == index) return;
    // `current` equals the count when nothing was selected. Otherwise the old item is cleared and
    // reported first: moving from 2 to 5 notifies 2, then 5.
    if (current < m_Items.size())
    {
        m_Items[current].ctrl->DisableState(e_Ignorable);
        if (notify)
        {
            const std::uint64_t revision = m_nRevision;
            SendSelChange(current);
            // The handler changed the list, so `index` may now mean another item; the new
            // selection is dropped.
            if (revision != m_nRevision) return;
        }
    }
    m_Items[index].ctrl->EnableState(e_Ignorable);
    if (notify) SendSelChange(index);
}

void cListCtrl::SetMultiselect(bool multiselect)
{
    m_bMultiselect = multiselect;
}

bool cListCtrl::IsMultiselect() const
{
    return m_bMultiselect;
}

unsigned cListCtrl::GetVisibleCount() const
{
    return FitCount(m_Rect.h, m_ItemSize.y);
}

void cListCtrl::SetFirstVisible(unsigned index)
{
    if (index >= m_Items.size()) return;
    // Unlike Scroll, this does not stop at the last page: even the last item can become the top
    // row.
    m_nFirstVisible = index;
    UpdateLayout();
}

unsigned cListCtrl::GetFirstVisible() const
{
    return m_nFirstVisible;
}

void cListCtrl::EnsureVisible(unsigned index)
{
    if (index > m_Items.size()) return;
    if (index < m_nFirstVisible)
    {
        m_nFirstVisible = index;
        UpdateLayout();
    }
    const unsigned visible = GetVisibleCount();
    if (static_cast<std::uint64_t>(index) >= static_cast<std::uint64_t>(m_nFirstVisible) + visible)
    {
        // Makes the item the last visible one: with 5 visible from 0, index 7 gives 3, so 3 to 7
        // show.
        m_nFirstVisible = index - visible + 1;
        UpdateLayout();
    }
}

bool cListCtrl::IsVisible(unsigned index) const
{
    // Widened to 64 bits so the sum cannot wrap; first 3 with 5 visible covers indices 3 to 7.
    return index >= m_nFirstVisible && static_cast<std::uint64_t>(index) <
                                           static_cast<std::uint64_t>(m_nFirstVisible) + GetVisibleCount();
}

} // namespace orv
