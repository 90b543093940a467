#include "gui/loading_view.h"

#include "gui/gui.h"
#include "gui/window.h"

namespace orv
{

namespace
{
const char* const c_szWindow = "loading";
}

void cGUILoadingView::Open()
{
    m_pProgress = nullptr;
    m_pLabel = nullptr;
    if (!m_pGUI) return;
    if (const unsigned index = m_pGUI->FindWindow(c_szWindow))
    {
        const cWindow* window = m_pGUI->GetWindow(index);
        if (const unsigned progress = window->FindControl("progress"))
        {
            m_pProgress = window->GetControl(progress);
            SetProgress(0.0f);
        }
        if (const unsigned label = window->FindControl("label")) m_pLabel = window->GetControl(label);
    }
    // A missing window is only the GUI's warning.
    m_pGUI->ShowWindow(c_szWindow);
}

void cGUILoadingView::Close()
{
    if (m_pGUI) m_pGUI->HideWindow(c_szWindow);
}

void cGUILoadingView::SetLabel(const string&) {}

void cGUILoadingView::SetProgress(float) {}

} // namespace orv
