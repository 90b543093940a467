#pragma once
// The options screen "options": display mode and windowed state, gamma, sound and music volume and
// mouse speed, each applied at once. Opened from the main menu (parameter 1) or the escape menu
// (parameter 2), it returns there.
#include <memory>
#include <vector>

#include "app/screens/base_wf.h"

namespace orv
{
class cCheckBoxSysCtrl;
class cListSysCtrl;
class cSliderCtrl;
class cSound;
} // namespace orv

struct cDisplayModeItem
{
    const char* text;
    int width;
    int height;
};
// The usual window sizes, in list order; the list's data word is width x height.
extern const cDisplayModeItem c_DisplayModeItems[5];

struct cOfferedMode
{
    orv::string text; // "<width>x<height>"
    int width;
    int height;
};
// What the resolution list offers: every size of the display's full-screen modes, and each usual size
// that fits inside the desktop (a window of it can be shown), ascending by width, then height, once
// each. Without a known display, the usual sizes.
std::vector<cOfferedMode> OfferedDisplayModes();

class cOptionsWF : public cBaseWF
{
public:
    cOptionsWF();
    ~cOptionsWF() override;
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

private:
    void OnShow();
    // The list and the check box as the window is now.
    void ShowDisplayMode();

    std::vector<cOfferedMode> m_Modes; // the resolution list's items, in order
    unsigned m_ResolutionId = 0;
    orv::cListSysCtrl* m_pResolution = nullptr;
    orv::cSliderCtrl* m_pSound = nullptr;
    orv::cSliderCtrl* m_pMusic = nullptr;
    orv::cSliderCtrl* m_pGamma = nullptr;
    orv::cSliderCtrl* m_pMouseSpeed = nullptr;
    orv::cCheckBoxSysCtrl* m_pWindowed = nullptr;
    std::unique_ptr<orv::cSound> m_pTestSound;
};
