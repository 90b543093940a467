#pragma once
// The loading widget's view on the engine GUI: the window "loading" found and shown by name, its
// progress bar "progress" and label "label" found by name and class in it.
#include "graphics/loading_host.h"

namespace orv
{

class cGUI;
class cLabelCtrl;
class cProgressBarSysCtrl;

class cGUILoadingView : public cLoadingView
{
public:
    // The GUI must outlive the view; null shows nothing.
    explicit cGUILoadingView(cGUI* gui) : m_pGUI(gui) {}

    // A control of the name but of another class is not used (a GUI file may give the name to
    // another kind of control): the widget then works as without it.
    void Open() override;
    void Close() override;
    bool HasLabel() const override { return m_pLabel != nullptr; }
    bool HasProgress() const override { return m_pProgress != nullptr; }
    void SetLabel(const string& text) override;
    void SetProgress(float value) override;

private:
    cGUI* m_pGUI;
    cProgressBarSysCtrl* m_pProgress = nullptr;
    cLabelCtrl* m_pLabel = nullptr;
};

} // namespace orv
