#pragma once
// Input: the mouse, the keyboard and the joysticks, opened once at start-up through the buffered
// input library (platform/dinput8.h) and polled every frame into a list of {kind, value} events,
// which the console, the GUI and the focused widget consume. Polling also keeps each device's
// states, which GetState answers from.
#include <memory>
#include <vector>

namespace dinput8
{
class IDirectInput8;
class IDirectInputDevice8;
struct cModule;
struct GUID;
struct DIDATAFORMAT;
struct DIDEVICEOBJECTDATA;
} // namespace dinput8

namespace orv
{

class cMouse;
class cKeyboard;
class cJoystick;
class cEventSource;

class cInput
{
public:
    // The kinds of events; the same numbers are GetState's request codes.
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

    // A mouse move packs the motion's low 16 bits into bits 0..15 (x) or 16..31 (y) of the value.
    struct cEvent
    {
        int kind = 0;
        int value = 0;
    };
    using cEventList = std::vector<cEvent>;

    cInput();
    // Runs Free.
    virtual ~cInput();
    cInput(const cInput&) = delete;
    cInput& operator=(const cInput&) = delete;

    // Loads the library, makes its interface and opens every attached mouse, keyboard and joystick;
    // false (with a warning) at the first step that fails.
    bool Init();
    // Closes the devices and the interface and frees the library; false, with a warning, when the
    // library or the interface was missing.
    bool Free();
    // Appends what every mouse, then keyboard, then joystick recorded since the last poll; null
    // drops the events, but the states still follow them. True.
    virtual bool Poll(cEventList* events);
    // Key and button requests (index 0..255, 0..7, 0..31) give 1 or 0; the joystick's X, Y and Z axes
    // -1 .. 1. Answered from the first device of the kind; without one, 0. Other codes warn, 0.
    float GetState(int code, int index) const;

    dinput8::cModule* m_hModule = nullptr;
    dinput8::IDirectInput8* m_pDirectInput = nullptr;
    std::vector<std::unique_ptr<cMouse>> m_Mice;
    std::vector<std::unique_ptr<cKeyboard>> m_Keyboards;
    std::vector<std::unique_ptr<cJoystick>> m_Joysticks;
    // Not owned; null: the devices only. Its events follow the devices' at every poll that keeps them.
    cEventSource* m_pEventSource = nullptr;
};

// Events from elsewhere than a device (scripted input of test runs), offered like the devices'.
// They carry no device state: GetState does not see them.
class cEventSource
{
public:
    virtual ~cEventSource() = default;
    // Called once per poll with the frame's list, after the devices have appended theirs.
    virtual void Append(cInput::cEventList& events) = 0;
};

// A device of the buffered-input library, with the states its records keep.
class cInputDevice
{
public:
    // Creates the library's device for the instance; it stays null when that fails.
    cInputDevice(dinput8::IDirectInput8* input, const dinput8::GUID& instance);
    // Unacquires and releases the device.
    virtual ~cInputDevice();
    cInputDevice(const cInputDevice&) = delete;
    cInputDevice& operator=(const cInputDevice&) = delete;

    // Reads the buffered records into states and, when a list is given, events; false without a
    // device or when nothing was buffered.
    virtual bool Poll(cInput::cEventList* events) = 0;
    bool IsValid() const { return m_pDevice != nullptr; }

    // Records read at once into the fixed buffer of a kind.
    static constexpr unsigned kRecords = 16;

protected:
    // The common part of opening: data format, cooperative level and buffer size; false when the
    // device is missing (warning "constructor: device invalid\n" from `sender`).
    bool Open(const char* sender, const dinput8::DIDATAFORMAT* format);
    // Acquires the device once.
    void Start();
    void Release();
    // Up to kRecords records into the buffer; their count, 0 when the read failed or found none.
    unsigned Read(dinput8::DIDEVICEOBJECTDATA* buffer);
    // Reads until the device has nothing left, handing each record to `handle`.
    template <class Handle> bool Drain(dinput8::DIDEVICEOBJECTDATA* buffer, Handle handle);

    dinput8::IDirectInputDevice8* m_pDevice = nullptr;
};

class cMouse : public cInputDevice
{
public:
    cMouse(dinput8::IDirectInput8* input, const dinput8::GUID& instance);
    bool Poll(cInput::cEventList* events) override;
    bool IsButtonDown(int index) const { return index >= 0 && index < 8 && m_Buttons[index] != 0; }

private:
    unsigned char m_Buttons[8] = {};
};

class cKeyboard : public cInputDevice
{
public:
    cKeyboard(dinput8::IDirectInput8* input, const dinput8::GUID& instance);
    bool Poll(cInput::cEventList* events) override;
    bool IsKeyDown(int index) const { return index >= 0 && index < 256 && m_Keys[index] != 0; }

private:
    unsigned char m_Keys[256] = {};
};

class cJoystick : public cInputDevice
{
public:
    cJoystick(dinput8::IDirectInput8* input, const dinput8::GUID& instance);
    bool Poll(cInput::cEventList* events) override;
    bool IsButtonDown(int index) const { return index >= 0 && index < 32 && m_Buttons[index] != 0; }
    // -1 at the range's minimum, +1 at its maximum; 0 for an empty range. Axis 0, 1, 2: X, Y, Z.
    float GetAxis(int axis) const;

private:
    unsigned char m_Buttons[32] = {};
    int m_nMin = 0;
    int m_nMax = 65535;
    int m_nX = 0, m_nY = 0, m_nZ = 0;
};

// The one manager, null when there is none.
extern cInput* g_pInput;
bool CreateInput();
bool DestroyInput();

// The cursor in client pixels of the game window; false, with nothing written, when there is no
// window or the position cannot be read.
bool GetClientCursorPos(int* x, int* y);

} // namespace orv
