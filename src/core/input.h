#pragma once
// Input: the event records the frame routine hands on, and the manager that polls the devices.
// The devices themselves (mouse, keyboard, joysticks over SDL) come with the input issue, which
// fills in CreateInput and Poll.
#include <vector>

namespace orv
{

class cInput
{
public:
    enum eEvent
    {
        e_KeyDown = 1,
        e_KeyUp = 2,
        e_Char = 3,
        e_MouseButtonDown = 4,
        e_MouseButtonUp = 5,
        e_MouseMove = 6,
        e_MouseWheel = 7,
        e_JoyButtonUp = 8,
        e_JoyButtonDown = 9,
        e_JoyAxisX = 16,
        e_JoyAxisY = 17,
        e_JoyAxisZ = 18,
        e_JoyRotX = 19,
        e_JoyRotY = 20,
        e_JoyRotZ = 21,
        e_JoyPOV = 22,
        e_JoySlider = 23,
    };

    struct cEvent
    {
        int kind = 0;
        int value = 0;
    };
    using cEventList = std::vector<cEvent>;

    virtual ~cInput() = default;
    // Appends what every device buffered since the last poll; null discards it.
    virtual void Poll(cEventList* events) = 0;
};

// The one manager, null when there is none.
extern cInput* g_pInput;
bool CreateInput();
bool DestroyInput();

} // namespace orv
