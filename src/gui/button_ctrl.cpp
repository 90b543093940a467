/*
 * Draws a push button from two frames and a caption, and turns mouse messages into a click for the
 * parent. The normal frame is the master: position, size, hit test and rectangle go through it,
 * and UpdateLayout passes its geometry on to the other two parts after each change. OnMessage
 * keeps the pressed flag, which also picks the frame that Draw shows.
 */
#include "gui/button_ctrl.h"

#include "gui/gui.h"

namespace orv
{

cButtonSysCtrl::cButtonSysCtrl(cWindow* parent, const string& name)
    : cCtrl(parent, name), m_Caption(nullptr, ""), m_Normal(nullptr, ""), m_Pushed(nullptr, "")
{
    // The parts are built without a parent window, so the button hands them its own GUI.
    m_Caption.SetGUI(m_pGUI);
    m_Normal.SetGUI(m_pGUI);
    m_Pushed.SetGUI(m_pGUI);
    m_Caption.SetAlign(cAlign::e_Center | cAlign::e_Middle);
}

void cButtonSysCtrl::Draw()
{
    (m_bPressed ? m_Pushed : m_Normal).Draw();
    m_Caption.Draw();
}

int cButtonSysCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    switch (msg)
    {
    case cGUI::e_wndLButtonDown:
        m_bPressed = true;
        break;
    case cGUI::e_wndLButtonUp:
        // A release counts only after a press on this button; one that began elsewhere posts
        // nothing.
        if (m_bPressed)
        {
            PostToParent(cGUI::e_btnClick, 0);
            m_bPressed = false;
        }
        break;
    case cGUI::e_wndMouseLeave:
        // Dragging out and back before the release therefore gives no click either.
        m_bPressed = false;
        break;
    default:
        break;
    }
    // The base class gets every message, including those handled above.
    return cCtrl::OnMessage(msg, wparam, lparam);
}

void cButtonSysCtrl::UpdateLayout()
{
    const rectf r = m_Normal.GetRect();
    const vec2 border = m_Normal.GetBorderSize();
    m_Caption.SetPos(r.x, r.y, 0);
    m_Caption.SetSize(r.w, r.h, 0);
    m_Pushed.SetPos(r.x, r.y, 0);
    m_Pushed.SetSize(r.w, r.h, 0);
    // With e_frmBorder the size is that of the border, so both frames keep equal borders. Texture
    // coordinates are not copied, which lets the pushed frame look different.
    m_Pushed.SetSize(border.x, border.y, e_frmBorder);
}

void cButtonSysCtrl::SetPos(float x, float y, int part)
{
    m_Normal.SetPos(x, y, part);
    UpdateLayout();
}

void cButtonSysCtrl::OffsetPos(float dx, float dy, int part)
{
    m_Normal.OffsetPos(dx, dy, part);
    UpdateLayout();
}

void cButtonSysCtrl::SetSize(float w, float h, int part)
{
    m_Normal.SetSize(w, h, part);
    UpdateLayout();
}

void cButtonSysCtrl::SetUVPos(float u, float v, int part)
{
    // A part with neither bit changes nothing. The value is passed on whole, so further bits in it
    // reach the frame.
    if (part & e_btnNormal) m_Normal.SetUVPos(u, v, part);
    if (part & e_btnPush) m_Pushed.SetUVPos(u, v, part);
}

void cButtonSysCtrl::SetUVSize(float w, float h, int part)
{
    if (part & e_btnNormal) m_Normal.SetUVSize(w, h, part);
    if (part & e_btnPush) m_Pushed.SetUVSize(w, h, part);
}

bool cButtonSysCtrl::HitTest(float x, float y) const
{
    // This holds for the pressed state too, as UpdateLayout keeps both frames on the same
    // rectangle.
    return m_Normal.HitTest(x, y);
}

rectf cButtonSysCtrl::GetRect() const
{
    return m_Normal.GetRect();
}

const char* cButtonSysCtrl::GetTypeName() const
{
    return "cButtonSysCtrl";
}

void cButtonSysCtrl::SetText(const string& text)
{
    m_Caption.SetText(text);
}

const string& cButtonSysCtrl::GetText() const
{
    return m_Caption.GetText();
}

void cButtonSysCtrl::SetSizePrt(float charWidth, float charHeight, float spacing)
{
    m_Caption.SetSizePrt(charWidth, charHeight, spacing);
}

void cButtonSysCtrl::SetFontPrt(const string& name)
{
    m_Caption.SetFontPrt(name);
}

void cButtonSysCtrl::SetColor(float r, float g, float b)
{
    m_Caption.SetColor(r, g, b);
}

void cButtonSysCtrl::SetTexture(const string& name, int part)
{
    if (part & e_btnNormal) m_Normal.SetTexture(name);
    if (part & e_btnPush) m_Pushed.SetTexture(name);
    if (part & e_btnFont) m_Caption.SetTexture(name);
}

} // namespace orv
