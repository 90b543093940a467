#pragma once
// SDL input events as the window layer's pump receives them, and a virtual joystick of SDL's, for
// the tests of the input layer and the input manager.
#include <gtest/gtest.h>

#include <SDL.h>

namespace orv_test
{

inline SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

inline SDL_Event MotionEvent(int dx, int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

inline SDL_Event ButtonEvent(Uint32 type, Uint8 button)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    return e;
}

inline SDL_Event WheelEvent(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

// A joystick attached for the test's length; events for it are made with its instance id.
class cVirtualJoystick
{
public:
    cVirtualJoystick(int axes, int buttons, int hats)
    {
        m_bInit = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (m_bInit)
            m_nIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
        if (m_nIndex >= 0) m_nId = SDL_JoystickGetDeviceInstanceID(m_nIndex);
    }
    ~cVirtualJoystick()
    {
        if (m_nIndex >= 0) SDL_JoystickDetachVirtual(m_nIndex);
        if (m_bInit) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    cVirtualJoystick(const cVirtualJoystick&) = delete;
    cVirtualJoystick& operator=(const cVirtualJoystick&) = delete;

    bool IsAttached() const { return m_nIndex >= 0; }
    SDL_JoystickID GetId() const { return m_nId; }

    SDL_Event Axis(Uint8 axis, Sint16 value) const
    {
        SDL_Event e{};
        e.type = SDL_JOYAXISMOTION;
        e.jaxis.which = m_nId;
        e.jaxis.axis = axis;
        e.jaxis.value = value;
        return e;
    }
    SDL_Event Hat(Uint8 hat, Uint8 value) const
    {
        SDL_Event e{};
        e.type = SDL_JOYHATMOTION;
        e.jhat.which = m_nId;
        e.jhat.hat = hat;
        e.jhat.value = value;
        return e;
    }
    // Another joystick's button when `other` is set.
    SDL_Event Button(Uint32 type, Uint8 button, bool other = false) const
    {
        SDL_Event e{};
        e.type = type;
        e.jbutton.which = other ? m_nId + 100 : m_nId;
        e.jbutton.button = button;
        return e;
    }

private:
    bool m_bInit = false;
    int m_nIndex = -1;
    SDL_JoystickID m_nId = -1;
};

} // namespace orv_test
