/*
 * Gives a control its neutral behaviour: it paints nothing, has an empty rectangle, is never hit,
 * and its position and size setters drop their values but still call the virtual UpdateLayout.
 * Messages reach the window in two ways: mouse entry and exit are sent at once, while PostToParent
 * queues its message. Both carry the id the constructor took from the window.
 */
#include "gui/ctrl.h"

#include "core/game.h"
#include "gui/gui.h"
#include "gui/window.h"

namespace orv
{

cCtrl::cCtrl(cWindow* parent, const string& name)
    : m_pParent(parent), m_pGUI(parent ? parent->GetGUI() : (g_pGame ? g_pGame->m_pGUI : nullptr)),
      m_strName(name)
{
    // AddControl gets the object while just its cCtrl part is built, so a virtual call from there
    // would reach this class's versions.
    if (m_pParent) m_nID = m_pParent->AddControl(this);
}

cCtrl::~cCtrl() = default;

void cCtrl::Draw() {}

int cCtrl::OnMessage(unsigned msg, unsigned, unsigned)
{
    if (m_pParent && m_pGUI && (msg == cGUI::e_wndMouseEnter || msg == cGUI::e_wndMouseLeave))
        m_pGUI->SendMessage(m_pParent->GetID(), msg, 0, GetID());
    // Only controls that type or scroll take characters and the wheel.
    return msg == cGUI::e_wndChar || msg == cGUI::e_wndMouseWheel ? 1 : 0;
}

void cCtrl::PostToParent(unsigned msg, unsigned wparam) const
{
    if (m_pParent && m_pGUI) m_pGUI->PostMessage(m_pParent->GetID(), msg, wparam, GetID());
}

void cCtrl::UpdateLayout() {}

const string& cCtrl::GetName() const
{
    return m_strName;
}

unsigned cCtrl::GetID() const
{
    return m_nID;
}

void cCtrl::SetPos(float, float, int)
{
    UpdateLayout();
}

void cCtrl::OffsetPos(float, float, int)
{
    UpdateLayout();
}

void cCtrl::SetSize(float, float, int)
{
    UpdateLayout();
}

void cCtrl::SetUVPos(float, float, int) {}

void cCtrl::SetUVSize(float, float, int) {}

bool cCtrl::HitTest(float, float) const
{
    return false;
}

rectf cCtrl::GetRect() const
{
    return rectf();
}

void cCtrl::EnableState(int bits)
{
    m_nState |= bits;
}

void cCtrl::DisableState(int bits)
{
    // e_All is -1, whose complement is 0, so it clears every bit, visibility too.
    m_nState &= ~bits;
}

bool cCtrl::GetState(int bits) const
{
    return (m_nState & bits) != 0;
}

const char* cCtrl::GetTypeName() const
{
    return "cCtrl";
}

bool cCtrl::Join()
{
    if (m_bJoined) return false;
    m_bJoined = true;
    return true;
}

} // namespace orv
