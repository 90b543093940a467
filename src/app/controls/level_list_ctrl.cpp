/*
 * Draws a list of numbered pictures that share one number label and one block picture. The list
 * gives each item a pointer back to itself, and an item that is drawn borrows the list's label for
 * its own number. Timer messages reach the visible items through the list and drive their
 * brightness fades. Whether an item is disabled is a state of the item, which the list sets and
 * reads by index.
 */
#include "app/controls/level_list_ctrl.h"

#include "app/screen_host.h"
#include "core/align.h"
#include "core/color.h"
#include "core/format.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"

cImageListItemCtrl::cImageListItemCtrl(cImageListCtrl* owner, int number)
    : orv::cImageCtrl(nullptr, orv::string()), m_pOwner(owner), m_Brightness(0.5f, 1.0f), m_nNumber(number)
{
    // The text is made once, from the index at insertion: index 0 gives "1". A later insertion in
    // front of this item does not change its number.
    const orv::cFormatArg n(number + 1);
    orv::FormatString(m_strNumber, "%i", &n);
}

void cImageListItemCtrl::Draw()
{
    const float b = m_Brightness.Get();
    // An item in the e_Ignorable state is drawn in full white whatever its fade says; the others
    // use the fade as a grey level, 0.5 at rest.
    const std::uint32_t color = GetState(e_Ignorable) ? 0xFFFFFFFFu : PackColor(b, b, b, 1.0f);
    orv::cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr;
    if (!batch) return;
    batch->AddQuad(orv::GUIBatchTexture(m_nTexture), m_Rect, color, m_UV);
    if (!m_pOwner) return;
    orv::cLabelCtrl& number = m_pOwner->GetNumberLabel();
    // Texture 0 means that no number font is set. The label still holds the place and text of the
    // item drawn before, so both must be set ahead of each Draw.
    if (number.GetTexture() != 0)
    {
        number.SetPos(m_Rect.x + 5.0f, m_Rect.y + 5.0f, 0);
        number.SetText(m_strNumber);
        number.Draw();
    }
    // Added last, so that it covers the picture and the number.
    if (GetState(e_Disabled))
        batch->AddQuad(orv::GUIBatchTexture(m_pOwner->GetBlockTexture()), m_Rect, 0xFFFFFFFFu,
                       m_pOwner->GetBlockUV());
}

int cImageListItemCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    // A disabled item skips the timer too, so a fade under way stops where it is. The base class
    // still gets each message.
    if (!GetState(e_Disabled))
    {
        if (msg == orv::cGUI::e_wndTimer) m_Brightness.Update(orv::cGUI::ParamToTime(wparam));
        if (msg == orv::cGUI::e_wndMouseEnter) m_Brightness.Start(1.0f);
        if (msg == orv::cGUI::e_wndMouseLeave) m_Brightness.Start(0.5f);
    }
    return orv::cImageCtrl::OnMessage(msg, wparam, lparam);
}

const char* cImageListItemCtrl::GetTypeName() const
{
    return "cImageListItemCtrl";
}

cImageListCtrl::cImageListCtrl(orv::cWindow* parent, const orv::string& name)
    : orv::cImageListSysCtrl(parent, name), m_Number(nullptr, orv::string())
{
    // The label is built without a parent, so it has to be given the GUI by hand.
    m_Number.SetGUI(m_pGUI);
    m_Number.SetAlign(orv::cAlign::e_Left | orv::cAlign::e_Bottom);
}

int cImageListCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    // Items outside the visible range get no time from this loop, so their fades wait until they
    // are scrolled back.
    if (msg == orv::cGUI::e_wndTimer)
        for (unsigned i = m_nFirstVisible; i < GetVisibleEnd(); ++i)
            m_Items[i].ctrl->OnMessage(orv::cGUI::e_wndTimer, wparam, lparam);
    if (msg == orv::cGUI::e_wndLButtonDown) PlayGUISound("click");
    return orv::cImageListSysCtrl::OnMessage(msg, wparam, lparam);
}

const char* cImageListCtrl::GetTypeName() const
{
    return "cImageListCtrl";
}

void cImageListCtrl::InsertImage(unsigned index, const orv::string& texture, const rectf& uv, unsigned data)
{
    cImageListItemCtrl* item = new cImageListItemCtrl(this, static_cast<int>(index));
    item->SetGUI(m_pGUI);
    item->SetTexture(texture);
    item->SetUVPos(uv.x, uv.y, 0);
    item->SetUVSize(uv.w, uv.h, 0);
    InsertCtrl(index, item, data);
}

void cImageListCtrl::SetFontTexture(const orv::string& texture, const orv::string& font, float charWidth,
                                    float charHeight, float spacing)
{
    m_Number.SetTexture(texture);
    m_Number.SetFontPrt(font);
    m_Number.SetSizePrt(charWidth, charHeight, spacing);
}

void cImageListCtrl::SetBlockTexture(const orv::string& texture, float u, float v, float w, float h)
{
    m_nBlockTexture = orv::FindTexture(texture);
    m_BlockUV = rectf(u, v, w, h);
}

void cImageListCtrl::SetItemDisabled(unsigned index, bool disabled)
{
    if (index >= m_Items.size()) return;
    if (disabled)
        m_Items[index].ctrl->EnableState(e_Disabled);
    else
        m_Items[index].ctrl->DisableState(e_Disabled);
}

bool cImageListCtrl::IsItemDisabled(unsigned index) const
{
    return index < m_Items.size() && m_Items[index].ctrl->GetState(e_Disabled);
}
