/*
 * Turns DirectInput's buffered device records into {kind, value} events and stored states.
 * CreateInput makes the global manager, whose Init loads the library and enumerates the attached
 * devices; OnDevice sorts them by type into the manager's lists. A poll runs each device through
 * Drain, which reads records into a static buffer shared by its kind and hands them to a lambda
 * that updates the state and appends an event. GetState answers from those states, so it is only
 * as fresh as the last poll. Teardown runs backwards: devices, interface, library.
 */
#include "core/input.h"

#include "core/game.h"
#include "core/log.h"
#include "platform/dinput8.h"

namespace orv
{

using namespace dinput8;

cInput* g_pInput = nullptr;

namespace
{

// One record buffer per kind of device, shared by its devices: polling is sequential.
DIDEVICEOBJECTDATA g_MouseRecords[cInputDevice::kRecords];
DIDEVICEOBJECTDATA g_KeyboardRecords[cInputDevice::kRecords];
DIDEVICEOBJECTDATA g_JoystickRecords[cInputDevice::kRecords];

// Kind 0 is no event: cJoystick::Poll passes it for offsets it does not map. Callers update their
// state themselves, so a null list loses events but not states.
void Append(cInput::cEventList* events, int kind, int value)
{
    if (events && kind != 0) events->push_back(cInput::cEvent{kind, value});
}

template <class T>
void Keep(std::vector<std::unique_ptr<T>>& list, IDirectInput8* input, const GUID& instance)
{
    // The constructor reports failure only through IsValid; a device that did not open is
    // destroyed here and never reaches a list.
    auto device = std::make_unique<T>(input, instance);
    if (device->IsValid()) list.push_back(std::move(device));
}

int OnDevice(const DIDEVICEINSTANCE* instance, void* ref)
{
    cInput& input = *static_cast<cInput*>(ref);
    // The low byte is the device type; the byte above it holds a subtype, which would keep the
    // cases from matching.
    switch (instance->dwDevType & 0xFF)
    {
    case DI8DEVTYPE_MOUSE:
        Keep(input.m_Mice, input.m_pDirectInput, instance->guidInstance);
        break;
    case DI8DEVTYPE_KEYBOARD:
        Keep(input.m_Keyboards, input.m_pDirectInput, instance->guidInstance);
        break;
    case DI8DEVTYPE_JOYSTICK:
        Keep(input.m_Joysticks, input.m_pDirectInput, instance->guidInstance);
        break;
    default:
        break; // gamepads, wheels and flight controls are passed over
    }
    // Going on after a device that failed to open lets the rest be tried, so Init can succeed even
    // with empty lists.
    return DIENUM_CONTINUE;
}

// The answer to a down (or up) request for a state.
float Pressed(bool askedDown, bool down)
{
    return askedDown == down ? 1.0f : 0.0f;
}

} // namespace

cInput::cInput() = default;

cInput::~cInput()
{
    Free();
}

bool cInput::Init()
{
    // A second Init starts over; otherwise the first library handle and interface would be
    // overwritten and the devices listed twice.
    if (m_hModule || m_pDirectInput) Free();
    m_hModule = LoadLibrary("dinput8.dll");
    // A failure from here on leaves the parts made so far in the members; the next Init, Free or
    // the destructor releases them.
    if (!m_hModule)
    {
        LogWarn("cInput", "Init: dinput8.dll not found\n");
        return false;
    }
    const auto create =
        reinterpret_cast<DirectInput8CreateProc>(GetProcAddress(m_hModule, "DirectInput8Create"));
    if (!create)
    {
        LogWarn("cInput", "Init: DirectInputCreate not found\n");
        return false;
    }
    void* created = nullptr;
    if (FAILED(create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr)) || !created)
    {
        LogWarn("cInput", "Init: DirectInputCreate\n");
        return false;
    }
    // Stored before the enumeration, because OnDevice creates the devices through this member
    // while EnumDevices runs.
    m_pDirectInput = static_cast<IDirectInput8*>(created);
    if (FAILED(m_pDirectInput->EnumDevices(DI8DEVCLASS_ALL, &OnDevice, this, DIEDFL_ATTACHEDONLY)))
    {
        LogWarn("cInput", "Init: EnumDevices\n");
        return false;
    }
    return true;
}

bool cInput::Free()
{
    const bool valid = m_hModule && m_pDirectInput;
    if (!valid) LogWarn("cInput", "Free: input manager invalid\n");
    // Whatever part was made is released all the same.
    m_Mice.clear();
    m_Keyboards.clear();
    m_Joysticks.clear();
    // The devices are gone by now: their destructors call into the library, which must stay loaded
    // until the interface too is released.
    if (m_pDirectInput) m_pDirectInput->Release();
    m_pDirectInput = nullptr;
    if (m_hModule) FreeLibrary(m_hModule);
    m_hModule = nullptr;
    return valid;
}

bool cInput::Poll(cEventList* events)
{
    for (auto& mouse : m_Mice)
        mouse->Poll(events);
    for (auto& keyboard : m_Keyboards)
        keyboard->Poll(events);
    for (auto& joystick : m_Joysticks)
        joystick->Poll(events);
    if (m_pEventSource && events) m_pEventSource->Append(*events);
    return true;
}

float cInput::GetState(int code, int index) const
{
    switch (code)
    {
    case e_KeyDown:
    case e_KeyUp:
        // An index outside the table reads as not down, so an up request for key 300 gives 1; with
        // no keyboard both requests give 0.
        return m_Keyboards.empty() ? 0.0f : Pressed(code == e_KeyDown, m_Keyboards.front()->IsKeyDown(index));
    case e_MouseButtonDown:
    case e_MouseButtonUp:
        return m_Mice.empty() ? 0.0f
                              : Pressed(code == e_MouseButtonDown, m_Mice.front()->IsButtonDown(index));
    case e_JoyButtonDown:
    case e_JoyButtonUp:
        return m_Joysticks.empty()
                   ? 0.0f
                   : Pressed(code == e_JoyButtonDown, m_Joysticks.front()->IsButtonDown(index));
    case e_JoyAxisX:
    case e_JoyAxisY:
    case e_JoyAxisZ:
        // The axis codes are consecutive: e_JoyAxisZ gives 18 - 16 = 2.
        return m_Joysticks.empty() ? 0.0f : m_Joysticks.front()->GetAxis(code - e_JoyAxisX);
    default:
        LogWarn("cInput", "GetState: unknown state request\n");
        return 0.0f;
    }
}

cInputDevice::cInputDevice(IDirectInput8* input, const GUID& instance)
{
    if (!input || FAILED(input->CreateDevice(instance, &m_pDevice, nullptr)))
    {
        m_pDevice = nullptr;
        LogWarn("cInputDevice", "constructor: CreateDevice\n");
    }
}

cInputDevice::~cInputDevice()
{
    Release();
}

bool cInputDevice::Open(const char* sender, const DIDATAFORMAT* format)
{
    if (!m_pDevice)
    {
        LogWarn(sender, "constructor: device invalid\n");
        return false;
    }
    m_pDevice->SetDataFormat(format);
    // The window does not exist yet when the devices open: the access stays the background one.
    m_pDevice->SetCooperativeLevel(g_hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    // DirectInput's default buffer size is 0, which yields no buffered records. Like the data
    // format, the size can be set only while the device is not acquired, so Open must come before
    // Start.
    DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, kRecords};
    m_pDevice->SetProperty(DIPROP_BUFFERSIZE, &size.diph);
    return true;
}

void cInputDevice::Start()
{
    m_pDevice->Acquire();
}

void cInputDevice::Release()
{
    if (!m_pDevice) return;
    m_pDevice->Unacquire();
    m_pDevice->Release();
    // Null makes IsValid false and a second call a no-op, as when cJoystick's constructor has
    // released the device and the destructor follows.
    m_pDevice = nullptr;
}

unsigned cInputDevice::Read(DIDEVICEOBJECTDATA* buffer)
{
    // Going in, the room in the buffer; coming out, the number of records copied. Flag 0 also
    // removes them from the device's buffer, so the next read continues after them.
    DWORD count = kRecords;
    if (FAILED(m_pDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), buffer, &count, 0))) return 0;
    return count;
}

template <class Handle> bool cInputDevice::Drain(DIDEVICEOBJECTDATA* buffer, Handle handle)
{
    if (!m_pDevice) return false;
    // A full buffer may have left records behind: they are this frame's too.
    bool any = false;
    for (;;)
    {
        const unsigned count = Read(buffer);
        for (unsigned i = 0; i < count; ++i)
            handle(buffer[i]);
        any = any || count > 0;
        // A short read ends the loop. With exactly 16 records waiting, the first read gives 16 and
        // the second 0, and any keeps the result true.
        if (count < kRecords) return any;
    }
}

cMouse::cMouse(IDirectInput8* input, const GUID& instance) : cInputDevice(input, instance)
{
    if (Open("cMouse", &c_dfDIMouse)) Start();
}

bool cMouse::Poll(cInput::cEventList* events)
{
    return Drain(g_MouseRecords,
                 [&](const DIDEVICEOBJECTDATA& record)
                 {
                     const DWORD data = record.dwData;
                     switch (record.dwOfs)
                     {
                     case 0:
                         // The mask leaves a signed 16-bit motion: -3 becomes 0xFFFD here and
                         // 0xFFFD0000 for y, so a reader must sign-extend its half. Each axis is
                         // an event of its own, with the other half 0.
                         Append(events, cInput::e_MouseMove, static_cast<int>(data & 0xFFFFu));
                         break;
                     case 4:
                         Append(events, cInput::e_MouseMove, static_cast<int>((data & 0xFFFFu) << 16));
                         break;
                     case 8:
                         Append(events, cInput::e_MouseWheel, static_cast<int>(data));
                         break;
                     default:
                         // One byte per button: offset 13 is button 1. The bounds also keep the
                         // index inside m_Buttons.
                         if (record.dwOfs >= 12 && record.dwOfs < 20)
                         {
                             const int button = static_cast<int>(record.dwOfs - 12);
                             m_Buttons[button] = data != 0;
                             Append(events, data ? cInput::e_MouseButtonDown : cInput::e_MouseButtonUp,
                                    button);
                         }
                         break;
                     }
                 });
}

cKeyboard::cKeyboard(IDirectInput8* input, const GUID& instance) : cInputDevice(input, instance)
{
    if (Open("cKeyboard", &c_dfDIKeyboard)) Start();
}

bool cKeyboard::Poll(cInput::cEventList* events)
{
    return Drain(g_KeyboardRecords,
                 [&](const DIDEVICEOBJECTDATA& record)
                 {
                     // In the keyboard format the offset is the key code itself; the check keeps
                     // it inside m_Keys.
                     if (record.dwOfs >= 256) return;
                     const bool down = (record.dwData & 0xFF) != 0;
                     m_Keys[record.dwOfs] = down;
                     Append(events, down ? cInput::e_KeyDown : cInput::e_KeyUp,
                            static_cast<int>(record.dwOfs));
                 });
}

cJoystick::cJoystick(IDirectInput8* input, const GUID& instance) : cInputDevice(input, instance)
{
    if (!Open("cJoystick", &c_dfDIJoystick)) return;
    // Set between Open and Start, as the axis mode cannot change on an acquired device. GetAxis
    // needs absolute positions, since it places them within the range.
    DIPROPDWORD mode{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPAXISMODE_ABS};
    if (FAILED(m_pDevice->SetProperty(DIPROP_AXISMODE, &mode.diph)))
    {
        LogWarn("cJoystick", "constructor: SetProperty(DIPROP_AXISMODE)\n");
        // With the device released IsValid is false, so Keep drops this joystick.
        Release();
        return;
    }
    DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 0, 0};
    if (SUCCEEDED(m_pDevice->GetProperty(DIPROP_RANGE, &range.diph)))
    {
        m_nMin = range.lMin;
        m_nMax = range.lMax;
    }
    // Records arrive only on a change, so an axis counts as centred until it first moves. 0 and
    // 65535 give 32767; the 64-bit sum cannot overflow.
    m_nX = m_nY = m_nZ = static_cast<int>((static_cast<long long>(m_nMin) + m_nMax) / 2);
    Start();
}

bool cJoystick::Poll(cInput::cEventList* events)
{
    return Drain(g_JoystickRecords,
                 [&](const DIDEVICEOBJECTDATA& record)
                 {
                     const DWORD offset = record.dwOfs;
                     const int data = static_cast<int>(record.dwData);
                     int kind = 0, value = data;
                     if (offset == 0 || offset == 4 || offset == 8)
                     {
                         (offset == 0 ? m_nX : offset == 4 ? m_nY : m_nZ) = data;
                         // Offsets step by 4 and kinds by 1: offset 8 gives 16 + 2, e_JoyAxisZ.
                         // Rotations below follow the same rule from 12, but only as events, with
                         // no stored state.
                         kind = cInput::e_JoyAxisX + static_cast<int>(offset / 4);
                     }
                     else if (offset == 12 || offset == 16 || offset == 20)
                         kind = cInput::e_JoyRotX + static_cast<int>((offset - 12) / 4);
                     else if (offset == 24 || offset == 28)
                         kind = cInput::e_JoySlider;
                     else if (offset == 32 || offset == 36)
                         kind = cInput::e_JoyPOV;
                     else if (offset >= 48 && offset < 80)
                     {
                         // A button event carries the button's number instead of the record's
                         // data: offset 50 is button 2.
                         value = static_cast<int>(offset - 48);
                         m_Buttons[value] = data != 0;
                         kind = data ? cInput::e_JoyButtonDown : cInput::e_JoyButtonUp;
                     }
                     Append(events, kind, value);
                 });
}

float cJoystick::GetAxis(int axis) const
{
    const int position = axis == 0 ? m_nX : axis == 1 ? m_nY : m_nZ;
    // In 64 bits the differences hold even for a range as wide as int. With -1000 .. 1000,
    // position 500 gives 1500 / 2000 = 0.75, less 0.5, times 2: 0.5.
    const long long span = static_cast<long long>(m_nMax) - m_nMin;
    if (span == 0) return 0.0f;
    return (static_cast<float>(static_cast<long long>(position) - m_nMin) / static_cast<float>(span) - 0.5f) *
           2.0f;
}

bool CreateInput()
{
    if (g_pInput)
    {
        LogWarn("CreateInput", "input already exists\n");
        return false;
    }
    g_pInput = new cInput;
    // After a failed Init the manager stays in g_pInput, so CreateInput refuses to run again until
    // DestroyInput has been called.
    if (!g_pInput->Init())
    {
        LogWarn("CreateInput", "Init\n");
        return false;
    }
    LogText("CreateInput", "Ok\n");
    return true;
}

bool DestroyInput()
{
    if (!g_pInput)
    {
        LogWarn("DestroyInput", "Input does not exist\n");
        return false;
    }
    delete g_pInput;
    g_pInput = nullptr;
    LogText("DestroyInput", "Ok\n");
    return true;
}

bool GetClientCursorPos(int* x, int* y)
{
    // Locals take the position first, so a failed read leaves the caller's values alone; either
    // pointer may be null.
    int cx = 0, cy = 0;
    if (!wnd::GetCursorClientPos(g_hWnd, &cx, &cy)) return false;
    if (x) *x = cx;
    if (y) *y = cy;
    return true;
}

} // namespace orv
