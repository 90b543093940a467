/*
 * Draws a check box as a square frame with a caption beside it, and flips its state on a mouse
 * press. The unchecked frame is the master for place and size, and UpdateLayout derives the other
 * parts from it after each change. The state is a single flag: it picks the frame to draw and goes
 * to the parent with the change message.
 */
#include "gui/check_box_ctrl.h"

#include "gui/gui.h"

namespace orv
{

cCheckBoxSysCtrl::cCheckBoxSysCtrl(cWindow* parent, const string& name)
    : cCtrl(parent, name), m_Caption(nullptr, ""), m_Unchecked(nullptr, ""), m_Checked(nullptr, "")
{
    // As the parts have no parent window, they are given the GUI of the check box.
    m_Caption.SetGUI(m_pGUI);
    m_Unchecked.SetGUI(m_pGUI);
    m_Checked.SetGUI(m_pGUI);
    m_Caption.SetAlign(cAlign::e_Left | cAlign::e_Middle);
}

void cCheckBoxSysCtrl::Draw()
{
    (m_bChecked ? m_Checked : m_Unchecked).Draw();
    m_Caption.Draw();
}

int cCheckBoxSysCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == cGUI::e_wndLButtonDown)
    {
        // The state flips before the message is posted, so the parent receives the new value: 1
        // when an empty box is pressed. The press alone is enough; no release is awaited.
        SetCheck(!m_bChecked);
        PostToParent(cGUI::e_cbChange, m_bChecked ? 1u : 0u);
    }
    return cCtrl::OnMessage(msg, wparam, lparam);
}

void cCheckBoxSysCtrl::UpdateLayout()
{
    const rectf r = m_Unchecked.GetRect();
    // The height serves as both sides of the box. For a frame at (10, 20) with height 16, the
    // checked frame is 16 x 16 at the same place and the caption starts at x 26.
    m_Checked.SetPos(r.x, r.y, 0);
    m_Checked.SetSize(r.h, r.h, 0);
    m_Caption.SetPos(r.x + r.h, r.y, 0);
    m_Caption.SetSize(r.w - r.h, r.h, 0);
    m_Unchecked.SetSize(r.h, r.h, 0);
}

void cCheckBoxSysCtrl::SetPos(float x, float y, int part)
{
    m_Unchecked.SetPos(x, y, part);
    UpdateLayout();
}

void cCheckBoxSysCtrl::OffsetPos(float dx, float dy, int part)
{
    m_Unchecked.OffsetPos(dx, dy, part);
    UpdateLayout();
}

void cCheckBoxSysCtrl::SetSize(float, float h, int part)
{
    // The given width is not used, since the height sets both sides of the box.
    m_Unchecked.SetSize(h, h, part);
    UpdateLayout();
}

void cCheckBoxSysCtrl::SetUVPos(float u, float v, int part)
{
    // The bits are tested separately: both set changes both frames, neither set changes nothing.
    if (part & e_cbNormal) m_Unchecked.SetUVPos(u, v, part);
    if (part & e_cbPush) m_Checked.SetUVPos(u, v, part);
}

void cCheckBoxSysCtrl::SetUVSize(float w, float h, int part)
{
    if (part & e_cbNormal) m_Unchecked.SetUVSize(w, h, part);
    if (part & e_cbPush) m_Checked.SetUVSize(w, h, part);
}

bool cCheckBoxSysCtrl::HitTest(float x, float y) const
{
    return m_Unchecked.HitTest(x, y) || m_Caption.HitTest(x, y);
}

rectf cCheckBoxSysCtrl::GetRect() const
{
    // This is the box alone, without the caption.
    return m_Unchecked.GetRect();
}

const char* cCheckBoxSysCtrl::GetTypeName() const
{
    return "cCheckBoxSysCtrl";
}

void cCheckBoxSysCtrl::SetText(const string& text)
{
    m_Caption.SetText(text);
}

void cCheckBoxSysCtrl::SetAlign(int flags)
{
    m_Caption.SetAlign(flags);
}

void cCheckBoxSysCtrl::SetSizePrt(float charWidth, float charHeight, float spacing)
{
    m_Caption.SetSizePrt(charWidth, charHeight, spacing);
}

void cCheckBoxSysCtrl::SetFontPrt(const string& name)
{
    m_Caption.SetFontPrt(name);
}

void cCheckBoxSysCtrl::SetColor(float r, float g, float b)
{
    m_Caption.SetColor(r, g, b);
}

void cCheckBoxSysCtrl::SetTexture(const string& name, int part)
{
    // One call can give the same texture to several parts when their bits are combined.
    if (part & e_cbNormal) m_Unchecked.SetTexture(name);
    if (part & e_cbPush) m_Checked.SetTexture(name);
    if (part & e_cbFont) m_Caption.SetTexture(name);
}

void cCheckBoxSysCtrl::SetCheck(bool checked)
{
    // Posts no message, so a program can set the state without the parent being told of a change;
    // e_cbChange comes from OnMessage.
    m_bChecked = checked;
}

bool cCheckBoxSysCtrl::IsChecked() const
{
    return m_bChecked;
}

} // namespace orv
