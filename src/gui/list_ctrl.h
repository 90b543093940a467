#pragma once
// The base of every list control: owns a sequence of item controls (made without a window), lays
// the visible ones out in rows from the top, tracks the item under the mouse, selects items on a
// click, singly or several, and tells its window e_lstSelChange at once for every item whose
// selection changed. On items the state bit e_Ignorable means "selected".
#include <cstdint>
#include <memory>
#include <vector>

#include "core/vec.h"
#include "gui/ctrl.h"

namespace orv
{

class cListCtrl : public cCtrl
{
public:
    cListCtrl(cWindow* parent, const string& name);
    ~cListCtrl() override;

    // The visible items; their states are not tested.
    void Draw() override;
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    // Rows: the first visible item is the top row; the others keep their positions.
    void UpdateLayout() override;
    void SetPos(float x, float y, int part) override;
    void OffsetPos(float dx, float dy, int part) override;
    // With e_lstItems the item size, else the list's size.
    void SetSize(float w, float h, int part) override;
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    // Takes ownership of the item (refused with a warning when a window or list holds it already);
    // an index at or past the count appends.
    virtual void InsertCtrl(unsigned index, cCtrl* item, unsigned data);
    // Index-taking operations ignore an index at or past the count.
    virtual void DeleteItem(unsigned index);
    // The first visible index stays.
    virtual void DeleteAllItems();
    virtual unsigned GetItemCount() const;
    virtual void SetItemData(unsigned index, unsigned data);
    virtual unsigned GetItemData(unsigned index) const;
    // The first selected index at or after `start`; the count when none.
    virtual unsigned GetSelectedItem(unsigned start) const;
    virtual bool IsSelectedItem(unsigned index) const;
    virtual void SelectItem(unsigned index, bool select, bool notify);
    virtual void SetMultiselect(bool multiselect);
    virtual bool IsMultiselect() const;
    // Rows that fit entirely; 0 for a degenerate rectangle or item size.
    virtual unsigned GetVisibleCount() const;
    virtual void SetFirstVisible(unsigned index);
    virtual unsigned GetFirstVisible() const;
    // Scrolls the least that shows the item; an index equal to the count is accepted.
    virtual void EnsureVisible(unsigned index);
    // Items a row holds: 1 for a list of lines.
    virtual unsigned GetRowLength() const;
    // Rows up (positive) or down by the wheel's turn, 120 a notch, never past the first row or the
    // last page.
    void Scroll(int delta);
    // The first visible item of the last page; 0 when every item fits.
    unsigned GetLastPageStart() const;
    virtual bool IsVisible(unsigned index) const;

    // The item control, null out of range.
    cCtrl* GetItem(unsigned index) const;
    // The item under the mouse, -1 for none; always below the count.
    int GetHoveredItem() const { return m_nHovered; }
    const vec2& GetItemSize() const { return m_ItemSize; }

protected:
    struct cItem
    {
        std::unique_ptr<cCtrl> ctrl;
        unsigned data;
    };

    // One past the last visible index, within the count.
    unsigned GetVisibleEnd() const;
    // Hover moves to `index` (-1 none): the old item gets e_wndMouseLeave, the new one
    // e_wndMouseEnter. False when a handler changed the list meanwhile.
    bool SetHovered(int index);
    bool IsHoveredValid() const
    {
        return m_nHovered >= 0 && static_cast<unsigned>(m_nHovered) < m_Items.size();
    }
    void SendSelChange(unsigned index);

    rectf m_Rect;
    vec2 m_ItemSize{16.0f, 16.0f};
    std::vector<cItem> m_Items;
    int m_nHovered = -1;
    bool m_bMultiselect = false;
    unsigned m_nFirstVisible = 0;
    // Counts insertions and deletions, so that code that let handlers run can tell that the items
    // it looked at may be gone.
    std::uint64_t m_nRevision = 0;
};

// How many whole `size`s fit in `extent`; 0 when the quotient is not a number in the unsigned range.
unsigned FitCount(float extent, float size);

} // namespace orv
