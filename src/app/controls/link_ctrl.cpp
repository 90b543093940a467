/*
 * Turns a label into a link whose colour follows a fade. Mouse enter and leave only choose the
 * fade's target and the cursor; the timer messages then advance the fade and pack its value into
 * m_nColor. A release is reported to the parent as a button click.
 */
#include "app/controls/link_ctrl.h"

#include "app/screen_host.h"
#include "gui/gui.h"

cLinkCtrl::cLinkCtrl(orv::cWindow* parent, const orv::string& name)
    : orv::cLabelCtrl(parent, name), m_Fade(color4(1.0f, 1.0f, 1.0f, 1.0f), 2.0f)
{
}

cLinkCtrl::~cLinkCtrl() = default;

int cLinkCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    switch (msg)
    {
    case orv::cGUI::e_wndTimer:
    {
        m_Fade.Update(orv::cGUI::ParamToTime(wparam));
        const color4& c = m_Fade.Get();
        m_nColor = PackColor(c.r, c.g, c.b, 1.0f);
        break;
    }
    case orv::cGUI::e_wndLButtonUp:
        PostToParent(orv::cGUI::e_btnClick, 0);
        break;
    case orv::cGUI::e_wndMouseEnter:
        m_Fade.Start(m_Highlight);
        if (cScreenHost* host = GetScreenHost()) host->SetCursor("hand");
        break;
    case orv::cGUI::e_wndMouseLeave:
        m_Fade.Start(m_Normal);
        if (cScreenHost* host = GetScreenHost()) host->SetCursor("pointer");
        break;
    default:
        break;
    }
    return orv::cLabelCtrl::OnMessage(msg, wparam, lparam);
}

const char* cLinkCtrl::GetTypeName() const
{
    return "cLinkCtrl";
}

void cLinkCtrl::SetColor(float r, float g, float b, int part)
{
    if (part & e_lnkNormal)
    {
        m_Normal = color4(r, g, b, 1.0f);
        // The fade must be set along with m_nColor, or the next timer message would write the old
        // colour back.
        m_Fade.Set(m_Normal);
        m_nColor = PackColor(r, g, b, 1.0f);
    }
    if (part & e_lnkHighlight) m_Highlight = color4(r, g, b, 1.0f);
}
