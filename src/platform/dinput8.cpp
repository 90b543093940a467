/*
 * Turns SDL2 input events into time-stamped records that a DirectInput 8 style caller drains at
 * its own pace. The caller goes through LoadLibrary and GetProcAddress to DirectInput8Create, then
 * lists and creates devices on the interface it gets. A device records only after it has a data
 * format, a non-zero buffer size and Acquire, in which Acquire must follow the format. While an
 * interface lives, the window layer's hook passes events to the registered devices, which pick out
 * their own kind and queue them until GetDeviceData. The configuration, device list and counters
 * are plain globals without locks, so keep events and calls on one thread.
 */
#include "platform/dinput8.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

namespace dinput8
{

const IID IID_IDirectInput8A{0x8A};
const DIDATAFORMAT c_dfDIMouse{DI8DEVTYPE_MOUSE};
const DIDATAFORMAT c_dfDIKeyboard{DI8DEVTYPE_KEYBOARD};
const DIDATAFORMAT c_dfDIJoystick{DI8DEVTYPE_JOYSTICK};

// Stands behind the opaque HMODULE of the header. Its address serves as the handle, so repeated
// loads give the same pointer and differ only in the count.
struct cModule
{
    // Successful loads not yet freed. GetProcAddress and FreeLibrary refuse the handle when this
    // is zero.
    int references = 0;
};

namespace
{

// Instance identities: the kind in the high part, the SDL device index or the number in the low.
constexpr std::uint32_t kMouseGuid = 0x1000;
// The low 12 bits count keyboards: 0x2000 is the first, 0x2001 the first extra one.
constexpr std::uint32_t kKeyboardGuid = 0x2000;
// The low 12 bits hold the SDL device index at the time of enumeration, which CreateDevice later
// hands to SDL_JoystickOpen. The index can shift when joysticks come and go, so create devices
// soon after listing them.
constexpr std::uint32_t kJoystickGuid = 0x3000;
constexpr std::uint32_t kGamepadGuid = 0x4000;

// Records a device keeps between reads. The interface's own buffer size is not a limit here (its
// overflow lost input a frame later asked for), but a device nobody reads must not grow forever.
constexpr size_t kQueueLimit = 1024;

// Read at the moment of each call rather than copied into objects, so a test's change also affects
// interfaces that already exist.
cTestConfig g_Config;
cModule g_Module;
// Raised in the constructors and lowered in the destructors of both devices and interfaces. Module
// references are not part of it.
int g_nLiveObjects = 0;
// Shared by all devices, so records taken from different queues can be merged in order of arrival
// by dwSequence.
DWORD g_nSequence = 0;

class cDevice;
std::vector<cDevice*> g_Devices; // every device made, for the event hook
int g_nInterfaces = 0;           // interfaces alive; the hook is installed while there is one

void OnInputEvent(const SDL_Event& e);

// Only the steps from 0 to 1 and from 1 to 0 touch the hook, so a second interface neither
// reinstalls it nor removes it when released. Devices do not count here: one that outlives the
// last interface gets no further events.
void HookInterface(bool add)
{
    g_nInterfaces += add ? 1 : -1;
    if (add && g_nInterfaces == 1) wnd::SetInputHook(&OnInputEvent);
    if (!add && g_nInterfaces == 0) wnd::SetInputHook(nullptr);
}

// The reference count of an interface: Release deletes at zero.
template <class Interface> class cCounted : public Interface
{
public:
    DWORD AddRef() override { return ++m_nReferences; }
    // The count is kept in a local because the member is gone after the delete. The destructor is
    // virtual, so deleting through this base also runs the derived class's cleanup.
    DWORD Release() override
    {
        const DWORD left = --m_nReferences;
        if (left == 0) delete this;
        return left;
    }

private:
    // Starts at 1: the creator owns that reference, and a single Release without any AddRef
    // destroys the object.
    DWORD m_nReferences = 1;
};

// One input device with its own queue. It enters itself in g_Devices on construction and leaves on
// destruction, which is how the hook finds it; the list does not own it. The joystick pointer is
// null for the other kinds.
class cDevice final : public cCounted<IDirectInputDevice8>
{
public:
    cDevice(DWORD type, const GUID& guid, SDL_Joystick* joystick)
        : m_nType(type), m_Guid(guid), m_pJoystick(joystick)
    {
        if (joystick)
        {
            // The subsystem stays up while the joystick is open, whatever becomes of the interface.
            SDL_InitSubSystem(SDL_INIT_JOYSTICK);
            // SDL's joystick events carry this instance ID, not the device index the joystick was
            // opened with, so the ID is what events must be compared with.
            m_nJoystickId = SDL_JoystickInstanceID(joystick);
        }
        ++g_nLiveObjects;
        g_Devices.push_back(this);
    }
    ~cDevice() override
    {
        if (m_bAcquired) Unacquire();
        if (m_pJoystick)
        {
            // Close before giving up the subsystem: if this was its last user, quitting shuts
            // joysticks down and the handle would no longer be valid. Both calls pair with the
            // open in CreateDevice and the init in the constructor.
            SDL_JoystickClose(m_pJoystick);
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
        g_Devices.erase(std::find(g_Devices.begin(), g_Devices.end(), this));
        --g_nLiveObjects;
    }

    // Must come before Acquire. Only the device type in the format is looked at; the record
    // offsets are fixed by the kind of device.
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override
    {
        if (m_bAcquired) return DIERR_GENERIC;
        if (!format || format->dwDevType != m_nType) return DIERR_INVALIDPARAM;
        m_bFormat = true;
        return DI_OK;
    }

    // Checks the flags and stores nothing. Exclusive with foreground (1 + 4 = 5) passes; 1 + 2 + 4
    // = 7 fails because both flags of the first pair are set, and 1 alone fails because the second
    // pair has none.
    HRESULT SetCooperativeLevel(wnd::HWND, DWORD flags) override
    {
        // Exactly one of each pair, as the interface demands.
        const bool exclusive = flags & DISCL_EXCLUSIVE, shared = flags & DISCL_NONEXCLUSIVE;
        const bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
        return exclusive != shared && foreground != background ? DI_OK : DIERR_INVALIDPARAM;
    }

    // The header is the first member of the larger property structures, so dwSize tells which one
    // the caller passed. It has to be checked before the cast, or the read could run past a
    // smaller structure.
    HRESULT SetProperty(DIPROP property, const DIPROPHEADER* header) override
    {
        if (!header || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
        switch (property)
        {
        case DIPROP_BUFFERSIZE:
            if (header->dwSize != sizeof(DIPROPDWORD)) return DIERR_INVALIDPARAM;
            // Works as a switch: 0 stops recording, and any other value allows it without limiting
            // the queue, which obeys kQueueLimit.
            m_nBufferSize = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
            return DI_OK;
        case DIPROP_AXISMODE:
            if (header->dwSize != sizeof(DIPROPDWORD)) return DIERR_INVALIDPARAM;
            // The axis mode is accepted but not stored; mouse records are relative and joystick
            // records absolute whatever was asked.
            if (m_nType == DI8DEVTYPE_JOYSTICK && g_Config.bFailAxisMode) return DIERR_UNSUPPORTED;
            return DI_OK;
        case DIPROP_RANGE:
        {
            if (header->dwSize != sizeof(DIPROPRANGE) || m_nType != DI8DEVTYPE_JOYSTICK)
                return DIERR_INVALIDPARAM;
            const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
            // An empty or reversed range is refused, so the span used to scale axis values is at
            // least 1.
            if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
            m_nMin = range->lMin;
            m_nMax = range->lMax;
            return DI_OK;
        }
        }
        return DIERR_UNSUPPORTED;
    }

    // Returns what SetProperty stored, or the defaults if it was never called. The axis mode can
    // be set but not read back.
    HRESULT GetProperty(DIPROP property, DIPROPHEADER* header) override
    {
        if (!header || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
        if (property == DIPROP_BUFFERSIZE && header->dwSize == sizeof(DIPROPDWORD))
        {
            reinterpret_cast<DIPROPDWORD*>(header)->dwData = m_nBufferSize;
            return DI_OK;
        }
        if (property == DIPROP_RANGE && header->dwSize == sizeof(DIPROPRANGE) &&
            m_nType == DI8DEVTYPE_JOYSTICK)
        {
            auto* range = reinterpret_cast<DIPROPRANGE*>(header);
            range->lMin = m_nMin;
            range->lMax = m_nMax;
            return DI_OK;
        }
        return DIERR_UNSUPPORTED;
    }

    // Fails until a data format is set. Acquiring again is harmless and keeps the records already
    // queued.
    HRESULT Acquire() override
    {
        if (!m_bFormat) return DIERR_INVALIDPARAM;
        if (m_bAcquired) return DI_OK;
        m_bAcquired = true;
        return DI_OK;
    }

    HRESULT Unacquire() override
    {
        if (!m_bAcquired) return DI_OK;
        m_bAcquired = false;
        // Drops unread records, so input from before a pause does not turn up after the next
        // Acquire.
        m_Queue.clear();
        return DI_OK;
    }

    // On entry *inOut is the room in records, on return the number handled. With 5 queued and
    // *inOut = 3, the oldest 3 are copied and removed, and 2 wait for the next call. A null
    // records pointer copies nothing but still removes them, which lets a caller flush the queue;
    // with DIGDD_PEEK as well it only counts them.
    HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* inOut, DWORD flags) override
    {
        if (!inOut || recordSize != sizeof(DIDEVICEOBJECTDATA)) return DIERR_INVALIDPARAM;
        if (!m_bAcquired)
        {
            *inOut = 0;
            return DIERR_NOTACQUIRED;
        }
        // Never more than the queue holds, so the iterators below stay within it even when the
        // caller passes a huge count.
        const DWORD n = std::min<DWORD>(*inOut, static_cast<DWORD>(m_Queue.size()));
        if (records) std::copy(m_Queue.begin(), m_Queue.begin() + n, records);
        if (!(flags & DIGDD_PEEK)) m_Queue.erase(m_Queue.begin(), m_Queue.begin() + n);
        *inOut = n;
        // The loss is reported once and then forgotten. DI_BUFFEROVERFLOW is positive, so
        // SUCCEEDED holds and the records returned with it are valid.
        const bool lost = m_bOverflow;
        m_bOverflow = false;
        return lost ? DI_BUFFEROVERFLOW : DI_OK;
    }

    // Entry point from the hook. Events that arrive while the device is not acquired or has no
    // buffer are dropped, not kept for later. A gamepad type device falls to the default case and
    // records nothing.
    void OnEvent(const SDL_Event& e)
    {
        if (!m_bAcquired || m_nBufferSize == 0) return;
        // SDL stamps events in milliseconds, in a field common to all event types, so it can be
        // read before the type is known.
        const DWORD time = e.common.timestamp;
        switch (m_nType)
        {
        case DI8DEVTYPE_KEYBOARD:
            // Key repeats are the window's characters; the device reports presses and releases.
            if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.repeat == 0)
                if (const int code = KeyCodeOfScancode(e.key.keysym.scancode))
                    Add(static_cast<DWORD>(code), e.type == SDL_KEYDOWN ? 0x80 : 0, time);
            break;
        case DI8DEVTYPE_MOUSE:
            OnMouseEvent(e, time);
            break;
        case DI8DEVTYPE_JOYSTICK:
            OnJoystickEvent(e, time);
            break;
        default:
            break;
        }
    }

    DWORD m_nType;
    GUID m_Guid;

private:
    // When the queue is full the new record is dropped and the older ones stay. A dropped record
    // takes no sequence number, so a loss shows through m_bOverflow and not as a gap in the
    // numbers.
    void Add(DWORD offset, DWORD data, DWORD time)
    {
        if (m_Queue.size() >= kQueueLimit)
        {
            m_bOverflow = true;
            return;
        }
        m_Queue.push_back(DIDEVICEOBJECTDATA{offset, data, time, ++g_nSequence, 0});
    }

    // Movement is signed but travels in an unsigned field: 3 units to the left are stored as
    // 0xFFFFFFFD and become -3 again when read as LONG. A diagonal move gives two records with the
    // same time and consecutive sequence numbers.
    void OnMouseEvent(const SDL_Event& e, DWORD time)
    {
        switch (e.type)
        {
        case SDL_MOUSEMOTION:
            // Only the axes that moved; y grows downwards in both.
            if (e.motion.xrel) Add(0, static_cast<DWORD>(e.motion.xrel), time);
            if (e.motion.yrel) Add(4, static_cast<DWORD>(e.motion.yrel), time);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            // Left, right, middle, then the first side button; the second has no place.
            int index = -1;
            switch (e.button.button)
            {
            case SDL_BUTTON_LEFT:
                index = 0;
                break;
            case SDL_BUTTON_RIGHT:
                index = 1;
                break;
            case SDL_BUTTON_MIDDLE:
                index = 2;
                break;
            case SDL_BUTTON_X1:
                index = 3;
                break;
            default:
                break;
            }
            if (index >= 0)
                Add(12 + static_cast<DWORD>(index), e.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0, time);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.y)
            {
                // SDL reverses the sign when the system scrolls in the flipped direction, and this
                // undoes it. A notch counts 120, the usual Windows wheel unit, so two notches
                // towards the user give -240.
                const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                Add(8, static_cast<DWORD>(notches * 120), time);
            }
            break;
        default:
            break;
        }
    }

    // The hook delivers the events of every open joystick, so the instance ID is compared first.
    // The index limits keep records within their own offsets: hat 3 ends at 44, just below the
    // buttons at 48.
    void OnJoystickEvent(const SDL_Event& e, DWORD time)
    {
        switch (e.type)
        {
        case SDL_JOYAXISMOTION:
            // X, Y, Z, the three rotations, then the two sliders.
            if (e.jaxis.which == m_nJoystickId && e.jaxis.axis < 8)
            {
                const long long span = static_cast<long long>(m_nMax) - m_nMin;
                // Maps SDL's -32768..32767 onto m_nMin..m_nMax, both ends reached exactly. With a
                // range of -1000..1000 the span is 2000, and a centred value of 0 gives -1000 +
                // 32768 * 2000 / 65535 = 0. The sum is done in 64 bits because a wide range times
                // 65535 would overflow 32.
                const long long v = m_nMin + (static_cast<long long>(e.jaxis.value) + 32768) * span / 65535;
                Add(4u * e.jaxis.axis, static_cast<DWORD>(static_cast<LONG>(v)), time);
            }
            break;
        case SDL_JOYHATMOTION:
            if (e.jhat.which == m_nJoystickId && e.jhat.hat < 4)
                Add(32 + 4u * e.jhat.hat, HatAngle(e.jhat.value), time);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (e.jbutton.which == m_nJoystickId && e.jbutton.button < 32)
                Add(48 + static_cast<DWORD>(e.jbutton.button), e.type == SDL_JOYBUTTONDOWN ? 0x80 : 0, time);
            break;
        default:
            break;
        }
    }

    // Hundredths of a degree, clockwise from up. SDL reports diagonals as two combined direction
    // bits with names of their own, so right and up together give 4500.
    static DWORD HatAngle(Uint8 hat)
    {
        switch (hat)
        {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return 0xFFFFFFFFu; // centred
        }
    }

    SDL_Joystick* m_pJoystick = nullptr;
    SDL_JoystickID m_nJoystickId = -1;
    bool m_bFormat = false;
    bool m_bAcquired = false;
    bool m_bOverflow = false;
    DWORD m_nBufferSize = 0;
    // Range for axis values until DIPROP_RANGE changes it. The default spans 65535, so an SDL
    // value is only shifted: -32768 becomes 0 and 0 becomes 32768.
    LONG m_nMin = 0;
    LONG m_nMax = 65535;
    std::deque<DIDEVICEOBJECTDATA> m_Queue;
};

// Walks the live list directly, so handling an event must not create or release a device, which
// would invalidate the iteration. Recording only touches the device's own queue and the shared
// sequence number.
void OnInputEvent(const SDL_Event& e)
{
    for (cDevice* device : g_Devices)
        device->OnEvent(e);
}

// Lists devices and creates them. The devices it makes do not hold a reference to it, so the
// caller has to keep it alive for as long as input is wanted.
class cDirectInput final : public cCounted<IDirectInput8>
{
public:
    cDirectInput()
    {
        ++g_nLiveObjects;
        // Joysticks are an SDL subsystem of their own; without it there are simply none. Like the
        // interface's background access, they report also while no window has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Remembered because SDL counts subsystem users: the destructor may only give back an init
        // that succeeded.
        m_bJoysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        HookInterface(true);
    }
    ~cDirectInput() override
    {
        HookInterface(false);
        if (m_bJoysticks) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        --g_nLiveObjects;
    }

    // The list is complete before the first callback, so a callback may call CreateDevice without
    // disturbing the walk. The order is mouse, keyboards, joysticks, gamepad. An early stop by the
    // callback still counts as success.
    HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACK callback, void* ref, DWORD) override
    {
        if (!callback) return DIERR_INVALIDPARAM;
        if (g_Config.bEnumFails) return DIERR_GENERIC;
        std::vector<DIDEVICEINSTANCE> list;
        list.push_back(Instance(kMouseGuid, DI8DEVTYPE_MOUSE, "Mouse"));
        for (int i = 0; i <= g_Config.nExtraKeyboards; ++i)
            list.push_back(
                Instance(kKeyboardGuid + static_cast<std::uint32_t>(i), DI8DEVTYPE_KEYBOARD, "Keyboard"));
        const int joysticks = m_bJoysticks ? SDL_NumJoysticks() : 0;
        for (int i = 0; i < joysticks; ++i)
        {
            const char* name = SDL_JoystickNameForIndex(i);
            list.push_back(Instance(kJoystickGuid + static_cast<std::uint32_t>(i), DI8DEVTYPE_JOYSTICK,
                                    name ? name : "Joystick"));
        }
        if (g_Config.bGamepad) list.push_back(Instance(kGamepadGuid, DI8DEVTYPE_GAMEPAD, "Gamepad"));
        for (const DIDEVICEINSTANCE& instance : list)
        {
            // Compares only the low byte, which holds the device type; the class values used for
            // filtering are those same types.
            if (devClass != DI8DEVCLASS_ALL && (instance.dwDevType & 0xFF) != devClass) continue;
            if (callback(&instance, ref) == DIENUM_STOP) break;
        }
        return DI_OK;
    }

    // Splits the identity into kind and number: 0x3002 is kind 0x3000 and number 2, the joystick
    // with SDL index 2. The output is cleared before the identity is looked at, so later failures
    // leave null. On success the caller owns the one reference.
    HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8** device, void*) override
    {
        if (!device) return DIERR_INVALIDPARAM;
        *device = nullptr;
        const std::uint32_t kind = instance.value & 0xF000u, number = instance.value & 0x0FFFu;
        DWORD type = 0;
        if (kind == kMouseGuid && number == 0)
            type = DI8DEVTYPE_MOUSE;
        else if (kind == kKeyboardGuid && number <= static_cast<std::uint32_t>(g_Config.nExtraKeyboards))
            type = DI8DEVTYPE_KEYBOARD;
        else if (kind == kJoystickGuid && m_bJoysticks)
            type = DI8DEVTYPE_JOYSTICK;
        else if (kind == kGamepadGuid && g_Config.bGamepad)
            type = DI8DEVTYPE_GAMEPAD;
        if (!type) return DIERR_DEVICENOTREG;
        // No real type is 0 and an unknown identity has already returned, so the default
        // failCreateType of 0 matches nothing.
        if (type == g_Config.failCreateType) return DIERR_GENERIC;
        SDL_Joystick* joystick = nullptr;
        if (type == DI8DEVTYPE_JOYSTICK)
        {
            // SDL itself rejects an index that is out of range or a joystick that is gone, which
            // is why the number is not checked above. SDL counts opens of the same joystick, so
            // two devices may share one and each closes it once.
            joystick = SDL_JoystickOpen(static_cast<int>(number));
            if (!joystick) return DIERR_DEVICENOTREG;
        }
        *device = new cDevice(type, instance, joystick);
        return DI_OK;
    }

private:
    static DIDEVICEINSTANCE Instance(std::uint32_t guid, DWORD type, const char* name)
    {
        DIDEVICEINSTANCE instance;
        instance.guidInstance.value = guid;
        // Without the number, so devices of one kind share a product identity: joysticks 0x3000
        // and 0x3001 both give 0x3000.
        instance.guidProduct.value = guid & 0xF000u;
        instance.dwDevType = type;
        // snprintf cuts a long name to 259 characters and still terminates it. The name passes
        // through a fixed format because joystick names come from the hardware and may contain
        // percent signs.
        std::snprintf(instance.tszInstanceName, sizeof(instance.tszInstanceName), "%s", name);
        std::snprintf(instance.tszProductName, sizeof(instance.tszProductName), "%s", name);
        return instance;
    }

    bool m_bJoysticks = false;
};

// Set-1 scan codes; the extended (E0) keys have 0x80 added.
struct cKeyPair
{
    SDL_Scancode scancode;
    unsigned char code;
};
// Several scancodes may share a code, such as backslash and the non-US hash key on 0x2B, but a
// scancode should appear once: the last entry would win. Extended example: left Ctrl is 0x1D,
// right Ctrl 0x1D + 0x80 = 0x9D. Order does not matter otherwise.
const cKeyPair kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_LANG3, 0x70},          // Katakana
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, // Katakana/Hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73}, // Ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, // Henkan (convert)
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, // Muhenkan (no convert)
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, // Yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_LANG5, 0x94}, // Zenkaku/Hankaku, the Japanese keyboard's key in the grave key's place
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_SYSREQ, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},
    {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// The table spread out by scancode, so that a lookup is one array read instead of a search for
// each key event. Scancodes without an entry keep 0, which no key uses as its code.
struct cKeyMap
{
    unsigned char codes[SDL_NUM_SCANCODES] = {};
    cKeyMap()
    {
        for (const cKeyPair& pair : kKeyTable)
            codes[pair.scancode] = pair.code;
    }
};

} // namespace

// The map is built on the first call and kept. The range check comes before the array read because
// the argument is a plain int; anything outside gives 0, and the keyboard device then records
// nothing.
int KeyCodeOfScancode(int scancode)
{
    static const cKeyMap map;
    return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? map.codes[scancode] : 0;
}

// The name is compared without regard to case, as Windows does for file names. A successful load
// must be matched by one FreeLibrary.
HMODULE LoadLibrary(const char* name)
{
    if (g_Config.bNoLibrary || !name || SDL_strcasecmp(name, "dinput8.dll") != 0) return nullptr;
    ++g_Module.references;
    return &g_Module;
}

// The entry name, unlike the library name, must match in case. The handle is compared before it is
// followed, so null or a foreign pointer is never dereferenced.
FARPROC GetProcAddress(HMODULE module, const char* name)
{
    if (module != &g_Module || module->references <= 0 || g_Config.bNoEntry || !name ||
        std::strcmp(name, "DirectInput8Create") != 0)
        return nullptr;
    // The pointer has lost its signature and must be cast back to DirectInput8CreateProc before it
    // is called.
    return reinterpret_cast<FARPROC>(&DirectInput8Create);
}

// Returns false for a foreign handle or one already fully freed, so the count cannot go below
// zero. Interfaces created earlier are not affected.
bool FreeLibrary(HMODULE module)
{
    if (module != &g_Module || module->references <= 0) return false;
    --module->references;
    return true;
}

// A newer version than 0x0800 is accepted, an older one refused. Once out is known to be valid it
// is cleared, so the failures after that leave null. The caller receives the interface with one
// reference.
HRESULT DirectInput8Create(void*, DWORD version, const IID& iid, void** out, void*)
{
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    if (!(iid == IID_IDirectInput8A)) return DIERR_NOINTERFACE;
    if (g_Config.bCreateFails) return DIERR_GENERIC;
    *out = static_cast<IDirectInput8*>(new cDirectInput);
    return DI_OK;
}

// Gives the live object, so a test sets fields on it directly and they count from the next call
// on.
cTestConfig& TestConfig()
{
    return g_Config;
}

// Restores the switches only. Live objects, module references and the sequence number carry over
// into the next test.
void ResetTestConfig()
{
    g_Config = cTestConfig();
}

int LiveObjectCount()
{
    return g_nLiveObjects;
}

} // namespace dinput8
