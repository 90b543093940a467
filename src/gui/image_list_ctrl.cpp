/*
 * Places picture items in a grid and keeps the hover in step with the mouse while doing so.
 * UpdateLayout fills cells from m_nFirstVisible on, and its wrapping has to agree with
 * GetVisibleCount and GetRowLength, which the base list uses for drawing and scrolling.
 * InsertImage passes new items to InsertCtrl, which triggers that layout. The toolbar reuses the
 * grid but intercepts presses on a visible hovered item.
 */
#include "gui/image_list_ctrl.h"

#include <algorithm>
#include <cstdint>

#include "gui/gui.h"
#include "gui/image_ctrl.h"

namespace orv
{

cImageListSysCtrl::cImageListSysCtrl(cWindow* parent, const string& name) : cListCtrl(parent, name) {}

void cImageListSysCtrl::UpdateLayout()
{
    int mx = 0, my = 0;
    const bool mouse = m_pGUI && m_pGUI->ReadCursor(&mx, &my);
    if (mouse) m_pGUI->ClientToGUI(mx, my);
    const float vx = static_cast<float>(mx), vy = static_cast<float>(my);

    float x = m_Rect.x;
    float y = m_Rect.y + m_Rect.h - m_ItemSize.y;
    const std::uint64_t revision = m_nRevision;
    for (unsigned i = m_nFirstVisible; i < GetVisibleEnd(); ++i)
    {
        cCtrl* item = m_Items[i].ctrl.get();
        item->SetPos(x, y, 0);
        item->SetSize(m_ItemSize.x, m_ItemSize.y, 0);
        x += m_ItemSize.x;
        // Wraps when the next cell would cross the right edge: from x 0, width 100 and cells of 32
        // put items at 0, 32 and 64, then a new row starts.
        if (x + m_ItemSize.x > m_Rect.x + m_Rect.w)
        {
            y -= m_ItemSize.y;
            x = m_Rect.x;
        }
        if (!mouse) continue;
        const int index = static_cast<int>(i);
        const bool hit = item->HitTest(vx, vy);
        if (hit && m_nHovered != index)
            SetHovered(index);
        else if (!hit && m_nHovered == index)
            SetHovered(-1);
        // An item's handler changed the list: what is left to place is placed by the next layout.
        if (revision != m_nRevision) return;
    }
}

const char* cImageListSysCtrl::GetTypeName() const
{
    return "cImageListSysCtrl";
}

unsigned cImageListSysCtrl::GetVisibleCount() const
{
    const std::uint64_t cells =
        static_cast<std::uint64_t>(FitCount(m_Rect.h, m_ItemSize.y)) * FitCount(m_Rect.w, m_ItemSize.x);
    // Both factors fit in 32 bits, so the 64-bit product cannot wrap; 65536 rows of 65536 give
    // 4294967296, one too many, and yield 0.
    return cells > UINT32_MAX ? 0 : static_cast<unsigned>(cells);
}

unsigned cImageListSysCtrl::GetRowLength() const
{
    return std::max(1u, FitCount(m_Rect.w, m_ItemSize.x));
}

void cImageListSysCtrl::InsertImage(unsigned index, const string& texture, const rectf& uv, unsigned data)
{
    // Made without a window because InsertCtrl takes ownership and turns away an item that already
    // belongs to one.
    cImageCtrl* image = new cImageCtrl(nullptr, string());
    image->SetTexture(texture);
    image->SetUVPos(uv.x, uv.y, 0);
    image->SetUVSize(uv.w, uv.h, 0);
    InsertCtrl(index, image, data);
}

cToolbarSysCtrl::cToolbarSysCtrl(cWindow* parent, const string& name) : cImageListSysCtrl(parent, name) {}

int cToolbarSysCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg != cGUI::e_wndLButtonDown || !IsHoveredValid() ||
        static_cast<unsigned>(m_nHovered) >= GetVisibleEnd())
        return cImageListSysCtrl::OnMessage(msg, wparam, lparam);
    if (!m_Items[m_nHovered].ctrl->GetState(e_Disabled)) SendSelChange(static_cast<unsigned>(m_nHovered));
    // Goes straight to cCtrl, past the list's press handling, which would select the item. A press
    // on a disabled item ends here too, without a notification.
    return cCtrl::OnMessage(msg, wparam, lparam);
}

const char* cToolbarSysCtrl::GetTypeName() const
{
    return "cToolbarSysCtrl";
}

} // namespace orv
