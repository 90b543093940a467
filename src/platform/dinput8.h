#pragma once
// The buffered-input interface the engine loads at run time (mouse, keyboard, joysticks), built on
// SDL2 events: the window layer's pump hands every input event to the devices, each device keeps
// the records of its own events, and GetDeviceData drains them in the engine's record form.
// One mouse and one keyboard exist; the joysticks are the ones SDL sees when they are enumerated.
// Tests make parts of it fail through TestConfig().
#include <cstdint>

#include "platform/window.h"

namespace dinput8
{

using DWORD = std::uint32_t;
using LONG = std::int32_t;
using HRESULT = std::int32_t;

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_BUFFEROVERFLOW = 1; // records were lost because the device's queue was full
constexpr HRESULT DIERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DIERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);
inline bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
inline bool FAILED(HRESULT hr)
{
    return hr < 0;
}

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// Device classes for EnumDevices and device types (the low byte of dwDevType).
enum : DWORD
{
    DI8DEVCLASS_ALL = 0,
    DI8DEVTYPE_MOUSE = 0x12,
    DI8DEVTYPE_KEYBOARD = 0x13,
    DI8DEVTYPE_JOYSTICK = 0x14,
    DI8DEVTYPE_GAMEPAD = 0x15,
};
enum : DWORD
{
    DIEDFL_ALLDEVICES = 0,
    DIEDFL_ATTACHEDONLY = 1,
};
enum : int
{
    DIENUM_STOP = 0,
    DIENUM_CONTINUE = 1,
};
// Cooperative levels. Here they have no effect: every device reads in the background.
enum : DWORD
{
    DISCL_EXCLUSIVE = 1,
    DISCL_NONEXCLUSIVE = 2,
    DISCL_FOREGROUND = 4,
    DISCL_BACKGROUND = 8,
};

// Identifies one device instance, or one interface.
struct GUID
{
    std::uint32_t value = 0;
    bool operator==(const GUID& o) const { return value == o.value; }
};
using IID = GUID;
extern const IID IID_IDirectInput8A;

struct DIDEVICEINSTANCE
{
    DWORD dwSize = sizeof(DIDEVICEINSTANCE);
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType = 0;
    char tszInstanceName[260] = {};
    char tszProductName[260] = {};
};
using LPDIENUMDEVICESCALLBACK = int (*)(const DIDEVICEINSTANCE* instance, void* ref);

// The three standard data formats; a device takes only its own kind's.
struct DIDATAFORMAT
{
    DWORD dwDevType;
};
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIJoystick;

// Properties. dwHow is DIPH_DEVICE (the whole device) for every property here.
enum DIPROP : int
{
    DIPROP_BUFFERSIZE = 1,
    DIPROP_AXISMODE = 2,
    DIPROP_RANGE = 4,
};
enum : DWORD
{
    DIPH_DEVICE = 0,
    DIPROPAXISMODE_ABS = 0,
    DIPROPAXISMODE_REL = 1,
};
struct DIPROPHEADER
{
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
struct DIPROPDWORD
{
    DIPROPHEADER diph;
    DWORD dwData;
};
struct DIPROPRANGE
{
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

// One buffered record. Offsets: mouse 0/4/8 X/Y/Z motion, 12..19 buttons 0-7; keyboard the key code;
// joystick 0/4/8 X/Y/Z, 12/16/20 rotations, 24/28 sliders, 32..44 hats 0-3 (hundredths of degrees,
// all bits set when centred), 48..79 buttons 0-31. Button and key data: 0x80 down, 0 up.
struct DIDEVICEOBJECTDATA
{
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;
    DWORD dwSequence;
    DWORD uAppData;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 20, "records are 20 bytes");
enum : DWORD
{
    DIGDD_PEEK = 1,
};

// Reference-counted like the interface it stands for: Release deletes at zero.
class IDirectInputDevice8
{
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(wnd::HWND hwnd, DWORD flags) = 0;
    virtual HRESULT SetProperty(DIPROP property, const DIPROPHEADER* header) = 0;
    virtual HRESULT GetProperty(DIPROP property, DIPROPHEADER* header) = 0;
    // Records are kept only while the device is acquired and has a buffer size.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // Up to *inOut records, oldest first, removed unless DIGDD_PEEK; *inOut receives the count.
    virtual HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* inOut,
                                  DWORD flags) = 0;

protected:
    virtual ~IDirectInputDevice8() = default;
};

class IDirectInput8
{
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    // Calls back for every device of the class (DI8DEVCLASS_ALL: all) until it says DIENUM_STOP.
    virtual HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACK callback, void* ref, DWORD flags) = 0;
    virtual HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8** device, void* outer) = 0;

protected:
    virtual ~IDirectInput8() = default;
};

// Loading the library at run time, as the engine does: the library "dinput8.dll" and its entry
// "DirectInput8Create".
struct cModule;
using HMODULE = cModule*;
using FARPROC = void (*)();
using DirectInput8CreateProc = HRESULT (*)(void* instance, DWORD version, const IID& iid, void** out,
                                           void* outer);
HMODULE LoadLibrary(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);
HRESULT DirectInput8Create(void* instance, DWORD version, const IID& iid, void** out, void* outer);

// The key code of an SDL scancode (set-1 scan codes, extended keys + 0x80); 0 for none.
int KeyCodeOfScancode(int scancode);

// Tests: what fails, and devices beyond the stand-in's own.
struct cTestConfig
{
    bool bNoLibrary = false;    // LoadLibrary finds nothing
    bool bNoEntry = false;      // GetProcAddress finds no entry
    bool bCreateFails = false;  // DirectInput8Create fails
    bool bEnumFails = false;    // EnumDevices fails after listing nothing
    DWORD failCreateType = 0;   // CreateDevice fails for devices of this type
    bool bFailAxisMode = false; // joysticks refuse DIPROP_AXISMODE
    int nExtraKeyboards = 0;    // further keyboards, each seeing every key
    bool bGamepad = false;      // a device of the gamepad type is listed after the joysticks
};
cTestConfig& TestConfig();
void ResetTestConfig();
// Live devices and interfaces, to check that everything was released.
int LiveObjectCount();

} // namespace dinput8
