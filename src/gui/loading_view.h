#pragma once
// The loading widget's view on the engine GUI: the window "loading" found and shown by name, its
// controls "progress" and "label" found by name in it.
#include "graphics/loading_host.h"

namespace orv
{

class cCtrl;
class cGUI;

class cGUILoadingView : public cLoadingView
{
public:
    // The GUI must outlive the view; null shows nothing.
    explicit cGUILoadingView(cGUI* gui) : m_pGUI(gui) {}

    void Open() override;
    void Close() override;
    bool HasLabel() const override { return m_pLabel != nullptr; }
    bool HasProgress() const override { return m_pProgress != nullptr; }
    // The label and progress bar control classes write their values here once they exist; until
    // then the controls are found and the window shown, but nothing is written into them.
    void SetLabel(const string& text) override;
    void SetProgress(float value) override;

private:
    cGUI* m_pGUI;
    cCtrl* m_pProgress = nullptr;
    cCtrl* m_pLabel = nullptr;
};

} // namespace orv
