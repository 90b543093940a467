/*
 * Builds a list of text rows that all take their look from one template row and share one
 * selection frame. The style setters change the template first, and ApplyItemStyle then copies it
 * into the rows; InsertItem copies the same template into a new row. Rows reach back through
 * m_pOwner for the frame, its border width and the two colours, so a row needs its owner before
 * its layout can leave room for the border.
 */
#include "gui/list_sys_ctrl.h"

#include "core/color.h"
#include "gui/gui.h"

namespace orv
{

cListItemSysCtrl::cListItemSysCtrl() : cLabelSysCtrl(nullptr, string())
{
    m_nAlign = cAlign::e_Left | cAlign::e_Middle;
    UpdateLayout();
}

void cListItemSysCtrl::Draw()
{
    // The rows share one frame, so it is moved to this row just before it is drawn, and drawn
    // before the label so that the text lies on top.
    if (m_pOwner && GetState(e_Ignorable))
    {
        cFrameCtrl& selection = m_pOwner->GetSelectionFrame();
        selection.SetPos(m_Rect.x, m_Rect.y, 0);
        selection.Draw();
    }
    cLabelSysCtrl::Draw();
}

int cListItemSysCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    // The colour is read from the owner when the mouse crosses the edge, so a new highlight colour
    // reaches a row already under the mouse only at its next entry.
    if (m_pOwner && msg == cGUI::e_wndMouseEnter) m_nColor = m_pOwner->GetHighlightColor();
    if (m_pOwner && msg == cGUI::e_wndMouseLeave) m_nColor = m_pOwner->GetNormalColor();
    return cLabelSysCtrl::OnMessage(msg, wparam, lparam);
}

bool cListItemSysCtrl::HitTest(float x, float y) const
{
    return m_Rect.Contains(x, y);
}

rectf cListItemSysCtrl::GetRect() const
{
    return m_Rect;
}

void cListItemSysCtrl::UpdateLayout()
{
    cLabelSysCtrl::UpdateLayout();
    const float pad = m_pOwner ? m_pOwner->GetSelectionFrame().GetBorderSize().x : 0.0f;
    // The negated test also stops a NaN border. Centred text needs no shift.
    if (!(pad > 0.0f) || (m_nAlign & cAlign::e_Center)) return;
    // With a border 4 wide, left-aligned text at x 10 moves to 14 and right-aligned text at 10
    // moves to 6.
    m_TextRect.x += (m_nAlign & cAlign::e_Right) ? -pad : pad;
}

const char* cListItemSysCtrl::GetTypeName() const
{
    return "cListItemSysCtrl";
}

void cListItemSysCtrl::CopyStyle(const cListItemSysCtrl& style)
{
    // Only the size is taken, not the position: where a row stands is not part of the style.
    m_Rect.w = style.m_Rect.w;
    m_Rect.h = style.m_Rect.h;
    m_nTexture = style.m_nTexture;
    m_nFont = style.m_nFont;
    m_fCharWidth = style.m_fCharWidth;
    m_fCharHeight = style.m_fCharHeight;
    m_fCharSpacing = style.m_fCharSpacing;
    m_nColor = style.m_nColor;
    m_nAlign = style.m_nAlign;
    UpdateLayout();
}

void cListItemSysCtrl::SetOwnerList(cListSysCtrl* list)
{
    // No layout here: the border padding of the new owner shows from the next UpdateLayout, which
    // CopyStyle runs.
    if (!list) return;
    m_pOwner = list;
    m_nColor = list->GetNormalColor();
}

cListSysCtrl::cListSysCtrl(cWindow* parent, const string& name)
    : cListCtrl(parent, name), m_Selection(nullptr, string())
{
    // The frame and the template have no parent window, so the list hands its own GUI to them.
    m_Selection.SetGUI(m_pGUI);
    m_Template.SetGUI(m_pGUI);
    m_Template.SetOwnerList(this);
}

void cListSysCtrl::UpdateLayout()
{
    m_Selection.SetSize(m_Rect.w, m_ItemSize.y, 0);
    // Rows copy their size with the style: a style change must not shrink them to a template that
    // was never laid out.
    m_Template.SetSize(m_Rect.w, m_ItemSize.y, 0);
    cListCtrl::UpdateLayout();
}

void cListSysCtrl::SetSize(float w, float h, int part)
{
    // Both bits are needed; e_lstSelection alone changes the list's own size.
    if ((part & e_lstSelection) && (part & e_frmBorder))
    {
        m_Selection.SetSize(w, h, part);
        // The rows' text keeps clear of the new border.
        ApplyItemStyle();
    }
    else
        cListCtrl::SetSize(w, h, part);
}

void cListSysCtrl::SetUVPos(float u, float v, int part)
{
    m_Selection.SetUVPos(u, v, part);
}

void cListSysCtrl::SetUVSize(float w, float h, int part)
{
    m_Selection.SetUVSize(w, h, part);
}

const char* cListSysCtrl::GetTypeName() const
{
    return "cListSysCtrl";
}

cListItemSysCtrl* cListSysCtrl::GetTextItem(unsigned index) const
{
    // A row of another class gives null, so callers test the result before they use it.
    return dynamic_cast<cListItemSysCtrl*>(GetItem(index));
}

void cListSysCtrl::ApplyItemStyle()
{
    // The copy includes the colour, so a row under the mouse falls back to the template's colour
    // until the mouse enters it again.
    for (unsigned i = 0; i < GetItemCount(); ++i)
        if (cListItemSysCtrl* item = GetTextItem(i)) item->CopyStyle(m_Template);
}

void cListSysCtrl::SetTexture(const string& name, int part)
{
    // With both bits set only the rows' font texture changes.
    if (part & e_lstItems)
    {
        m_Template.SetTexture(name);
        ApplyItemStyle();
    }
    else if (part & e_lstSelection)
        m_Selection.SetTexture(name);
}

void cListSysCtrl::SetSizePrt(float charWidth, float charHeight, float spacing)
{
    m_Template.SetSizePrt(charWidth, charHeight, spacing);
    ApplyItemStyle();
}

void cListSysCtrl::SetFontPrt(const string& font)
{
    m_Template.SetFontPrt(font);
    ApplyItemStyle();
}

void cListSysCtrl::SetAlign(int align)
{
    m_Template.SetAlign(align);
    ApplyItemStyle();
}

void cListSysCtrl::SetColor(float r, float g, float b, int part)
{
    // Unlike in SetTexture the two bits are independent, and one call can set both colours. Rows
    // already in the list are not restyled here.
    if (part & e_lstNormal)
    {
        m_nNormalColor = PackColor(r, g, b, 1.0f);
        m_Template.SetColor(r, g, b);
    }
    if (part & e_lstHighlight) m_nHighlightColor = PackColor(r, g, b, 1.0f);
}

void cListSysCtrl::InsertItem(unsigned index, const string& text, unsigned data)
{
    cListItemSysCtrl* item = new cListItemSysCtrl;
    item->SetGUI(m_pGUI);
    // The owner comes before the style so that the layout in CopyStyle already sees the frame's
    // border.
    item->SetOwnerList(this);
    item->CopyStyle(m_Template);
    item->SetText(text);
    InsertCtrl(index, item, data);
}

void cListSysCtrl::SetItemText(unsigned index, const string& text)
{
    if (cListItemSysCtrl* item = GetTextItem(index)) item->SetText(text);
}

const string& cListSysCtrl::GetItemText(unsigned index) const
{
    // The result is a reference, so the fallback has to outlive the call.
    static const string empty;
    const cListItemSysCtrl* item = GetTextItem(index);
    return item ? item->GetText() : empty;
}

} // namespace orv
