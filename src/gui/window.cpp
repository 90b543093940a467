/*
 * Owns a set of controls and a function object, finds controls by name or index and moves the
 * focus between them. The constructor fills index 0 with a placeholder control, which lets
 * AddControl and FindControl return 0 for failure.
 */
#include "gui/window.h"

#include <algorithm>

#include "core/log.h"
#include "gui/ctrl.h"
#include "gui/gui.h"
#include "gui/window_function.h"

namespace orv
{

cWindow::cWindow(cWindowFunction* function, cGUI* gui)
    : m_pGUI(gui), m_pFunction(function ? function : new cWindowFunction)
{
    // Not lost: a control made with a window joins that window, whose destructor deletes it.
    new cCtrl(this, "unnamed");
    if (m_pGUI) m_pGUI->AddWindow(this);
}

cWindow::~cWindow()
{
    for (cCtrl*& ctrl : m_Controls)
    {
        delete ctrl;
        // Cleared at once, so a lookup by name during the remaining deletions skips this slot.
        ctrl = nullptr;
    }
    m_pActiveCtrl = nullptr;
    m_pHoverCtrl = nullptr;
    delete m_pFunction;
    m_pFunction = nullptr;
}

unsigned cWindow::AddControl(cCtrl* ctrl)
{
    if (!ctrl) return 0;
    // A control made with a window has joined it already; a second entry would delete it twice.
    if (!ctrl->Join())
    {
        LogWarn("cWindow", "Control '%s' already belongs to a window or list\n", ctrl->GetName());
        return 0;
    }
    m_Controls.push_back(ctrl);
    return static_cast<unsigned>(m_Controls.size() - 1);
}

unsigned cWindow::FindControl(const string& name) const
{
    for (size_t i = 0; i < m_Controls.size(); ++i)
        if (m_Controls[i] && m_Controls[i]->GetName() == name) return static_cast<unsigned>(i);
    return 0;
}

cCtrl* cWindow::FindControlByName(const string& name) const
{
    for (cCtrl* ctrl : m_Controls)
        if (ctrl && ctrl->GetName() == name) return ctrl;
    return nullptr;
}

cCtrl* cWindow::GetControl(unsigned index) const
{
    if (index < m_Controls.size()) return m_Controls[index];
    LogWarn("cWindow", "Control %u not in window '%s'\n", index, m_strName);
    // A bad index yields the placeholder rather than null.
    return m_Controls.empty() ? nullptr : m_Controls[0];
}

void cWindow::SetActiveControl(cCtrl* ctrl)
{
    if (ctrl == m_pActiveCtrl) return;
    if (ctrl && std::find(m_Controls.begin(), m_Controls.end(), ctrl) == m_Controls.end())
    {
        LogWarn("cWindow", "Control '%s' is not in window '%s'\n", ctrl->GetName(), m_strName);
        return;
    }
    cCtrl* old = m_pActiveCtrl;
    // The old control hears of the loss while it is still the active one; the new one is told
    // after the switch. Null just clears the focus.
    if (old && old->IsUsable()) old->OnMessage(cGUI::e_wndKillFocus, 0, 0);
    m_pActiveCtrl = ctrl;
    if (ctrl && ctrl->IsUsable()) ctrl->OnMessage(cGUI::e_wndSetFocus, 0, 0);
}

} // namespace orv
