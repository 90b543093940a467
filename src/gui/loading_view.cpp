#include "gui/loading_view.h"

#include <algorithm>

#include "gui/gui.h"
#include "gui/label_ctrl.h"
#include "gui/progress_bar_ctrl.h"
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
        m_pProgress = window->FindControlAs<cProgressBarSysCtrl>("progress");
        SetProgress(0.0f);
        m_pLabel = window->FindControlAs<cLabelCtrl>("label");
    }
    // A missing window is only the GUI's warning.
    m_pGUI->ShowWindow(c_szWindow);
}

void cGUILoadingView::Close()
{
    if (m_pGUI) m_pGUI->HideWindow(c_szWindow);
}

void cGUILoadingView::SetLabel(const string& text)
{
    if (!m_pLabel) return;
    // Paths are kept with backslashes inside the program; the player reads this platform's separator.
    string shown = text;
    std::replace(shown.begin(), shown.end(), '\\', '/');
    m_pLabel->SetText(shown);
}

void cGUILoadingView::SetProgress(float value)
{
    if (m_pProgress) m_pProgress->SetValue(value);
}

} // namespace orv
