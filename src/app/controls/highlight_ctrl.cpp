/*
 * Gives three stock controls a hover shade. Each constructor dims its control's two pictures, and
 * OnMessage recolours both on mouse enter and leave before handing the message to the base
 * control, whose result it returns. Both pictures share one shade, so a switch between them, such
 * as from normal to pushed, does not change the brightness. No hover flag is kept here.
 */
#include "app/controls/highlight_ctrl.h"

#include "app/screen_host.h"
#include "gui/gui.h"

namespace
{

constexpr float kDimmed = 0.9f;

// The shade the message asks for: full under the mouse, dimmed away from it; 0 for other messages.
float HighlightFor(unsigned msg)
{
    if (msg == orv::cGUI::e_wndMouseEnter) return 1.0f;
    if (msg == orv::cGUI::e_wndMouseLeave) return kDimmed;
    return 0.0f;
}

// The two arguments may differ in type; they only need a SetColor that takes three floats.
template <class A, class B> void Shade(A& a, B& b, float v)
{
    a.SetColor(v, v, v);
    b.SetColor(v, v, v);
}

} // namespace

cButtonHighlightCtrl::cButtonHighlightCtrl(orv::cWindow* parent, const orv::string& name)
    : orv::cButtonSysCtrl(parent, name)
{
    // No mouse message has come yet, so without this the button would show its base colours until
    // the first enter or leave.
    Shade(m_Normal, m_Pushed, kDimmed);
}

int cButtonHighlightCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == orv::cGUI::e_wndLButtonDown) PlayGUISound("click");
    // A result of 0 means that the message leaves the colours alone, so a shade of 0 could not be
    // set this way.
    if (const float v = HighlightFor(msg)) Shade(m_Normal, m_Pushed, v);
    return orv::cButtonSysCtrl::OnMessage(msg, wparam, lparam);
}

const char* cButtonHighlightCtrl::GetTypeName() const
{
    return "cButtonHighlightCtrl";
}

cSliderHighlightCtrl::cSliderHighlightCtrl(orv::cWindow* parent, const orv::string& name)
    : orv::cSliderSysCtrl(parent, name)
{
    Shade(m_Thumb, m_Track, kDimmed);
}

int cSliderHighlightCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (const float v = HighlightFor(msg)) Shade(m_Thumb, m_Track, v);
    return orv::cSliderSysCtrl::OnMessage(msg, wparam, lparam);
}

const char* cSliderHighlightCtrl::GetTypeName() const
{
    return "cSliderHighlightCtrl";
}

cCheckBoxHighlightCtrl::cCheckBoxHighlightCtrl(orv::cWindow* parent, const orv::string& name)
    : orv::cCheckBoxSysCtrl(parent, name)
{
    Shade(m_Unchecked, m_Checked, kDimmed);
}

int cCheckBoxHighlightCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == orv::cGUI::e_wndLButtonDown) PlayGUISound("click");
    if (const float v = HighlightFor(msg)) Shade(m_Unchecked, m_Checked, v);
    return orv::cCheckBoxSysCtrl::OnMessage(msg, wparam, lparam);
}

const char* cCheckBoxHighlightCtrl::GetTypeName() const
{
    return "cCheckBoxHighlightCtrl";
}
