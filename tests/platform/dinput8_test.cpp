// The buffered-input layer: key codes, records made from SDL events, devices and their release.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dinput8.h"
#include "platform/sdl_event_test_util.h"
#include "platform/window.h"
#include "skip_or_fail.h"

namespace
{

using namespace dinput8;
using namespace orv_test;

// These tests drive the input layer from outside: events go into the window layer, a peek lets its
// pump pass them on, and GetDeviceData returns what an opened device has buffered. The fixture
// creates the library object, opens devices from its own listing and releases them before that
// object, then expects the count of live objects to be zero. The test switches and the message
// queue are shared by the whole program, so they are reset on both sides of a test. The joystick
// fixture adds a virtual SDL joystick around the same steps.
class cInputLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetTestConfig();
        wnd::ResetMessageQueue();
        void* out = nullptr;
        // A failed assertion leaves m_pInput null, which TearDown checks before releasing it.
        ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr), DI_OK);
        m_pInput = static_cast<IDirectInput8*>(out);
    }
    void TearDown() override
    {
        // Devices reach this list through Open. A test that creates one by itself has to release
        // it, or the count below is not zero.
        for (IDirectInputDevice8* device : m_Devices)
            device->Release();
        if (m_pInput) m_pInput->Release();
        EXPECT_EQ(LiveObjectCount(), 0);
        ResetTestConfig();
        wnd::ResetMessageQueue();
    }

    // Every device listed, as {type, instance}.
    std::vector<DIDEVICEINSTANCE> List()
    {
        // The lambda captures nothing so that it can serve as a plain callback; the list travels
        // through the void pointer instead. Entries are copied, so the result does not depend on
        // the pointer after the callback returns.
        std::vector<DIDEVICEINSTANCE> list;
        EXPECT_EQ(m_pInput->EnumDevices(
                      DI8DEVCLASS_ALL,
                      [](const DIDEVICEINSTANCE* d, void* ref)
                      {
                          static_cast<std::vector<DIDEVICEINSTANCE>*>(ref)->push_back(*d);
                          return static_cast<int>(DIENUM_CONTINUE);
                      },
                      &list, DIEDFL_ATTACHEDONLY),
                  DI_OK);
        return list;
    }

    // The first listed device of the type, opened as the engine opens it.
    IDirectInputDevice8* Open(DWORD type, const DIDATAFORMAT& format)
    {
        // The low byte of dwDevType is the device type; the mask drops the subtype and flags above
        // it.
        for (const DIDEVICEINSTANCE& d : List())
            if ((d.dwDevType & 0xFF) == type)
            {
                // Stays null when creation fails. Null is also the answer when no such device is
                // listed, so callers assert on the result before using it.
                IDirectInputDevice8* device = nullptr;
                EXPECT_EQ(m_pInput->CreateDevice(d.guidInstance, &device, nullptr), DI_OK);
                if (!device) return nullptr;
                // Noted before the settings are made, so TearDown releases the device even if an
                // expectation below fails.
                m_Devices.push_back(device);
                // The format has to come before Acquire, because the layer refuses SetDataFormat
                // on an acquired device.
                EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
                EXPECT_EQ(device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
                // The header gives the size of the whole property and of the header itself, and
                // DIPH_DEVICE addresses the device as a whole. The value is room for 16 records;
                // the longest sequence here expects 13, so a test that pumps more between two
                // reads needs a larger buffer.
                DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 16};
                EXPECT_EQ(device->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
                EXPECT_EQ(device->Acquire(), DI_OK);
                return device;
            }
        return nullptr;
    }

    // Hands the events to the layer the way the message pump does.
    static void Pump(const std::vector<SDL_Event>& events)
    {
        for (const SDL_Event& e : events)
            wnd::InjectEvent(e);
        // The peek runs the pump without removing a message. With an empty list of events it still
        // does so, which the joystick test uses.
        wnd::cMessage msg;
        wnd::PeekMessage(&msg, false);
    }

    // {offset, data} of every record the device holds.
    static std::vector<std::pair<DWORD, DWORD>> Records(IDirectInputDevice8* device)
    {
        std::vector<std::pair<DWORD, DWORD>> out;
        DIDEVICEOBJECTDATA buffer[16];
        for (;;)
        {
            // The count goes in as the room in the buffer and comes back as the number of records
            // read, so it is set again for each round. A failing call ends the loop too, and looks
            // like an empty device to the caller.
            DWORD count = 16;
            if (FAILED(device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), buffer, &count, 0)) || count == 0)
                break;
            for (DWORD i = 0; i < count; ++i)
                out.push_back({buffer[i].dwOfs, buffer[i].dwData});
        }
        return out;
    }

    IDirectInput8* m_pInput = nullptr;
    std::vector<IDirectInputDevice8*> m_Devices;
};

TEST(InputLayerKeys, ScancodesGiveTheEnginesKeyCodes)
{
    // Several codes are another key's code plus 128: the right Ctrl is 29 + 128 = 157, and Home is
    // 0x47 + 128 = 199, where 0x47 is the keypad's 7. A scancode without a code, such as F24,
    // gives 0.
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},        {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_BACKSPACE, 14},    {SDL_SCANCODE_TAB, 15},       {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_RETURN, 28},       {SDL_SCANCODE_LCTRL, 29},     {SDL_SCANCODE_GRAVE, 41},
        {SDL_SCANCODE_LSHIFT, 42},       {SDL_SCANCODE_RSHIFT, 54},    {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_LANG5, 148},       {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},
        {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_HOME, 199},     {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_PAGEUP, 201},      {SDL_SCANCODE_LEFT, 203},     {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_END, 207},         {SDL_SCANCODE_DOWN, 208},     {SDL_SCANCODE_PAGEDOWN, 209},
        {SDL_SCANCODE_INSERT, 210},      {SDL_SCANCODE_DELETE, 211},   {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_F12, 0x58},        {SDL_SCANCODE_RALT, 0xB8},    {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_F24, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodeOfScancode(c.first), c.second) << SDL_GetScancodeName(c.first);
    // One below and one past SDL's range: both must give 0 and not be used as an index.
    EXPECT_EQ(KeyCodeOfScancode(-1), 0);
    EXPECT_EQ(KeyCodeOfScancode(SDL_NUM_SCANCODES), 0);
}

TEST(InputLayerLibrary, LoadingFollowsTheTestSwitches)
{
    ResetTestConfig();
    HMODULE module = LoadLibrary("DINPUT8.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "DirectInput8Create"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "DirectInputCreate"), nullptr);
    // The switch is read at each lookup: the module that just gave the address now gives null.
    TestConfig().bNoEntry = true;
    EXPECT_EQ(GetProcAddress(module, "DirectInput8Create"), nullptr);
    // One load allows one free, so the second call on the same handle fails.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(LoadLibrary("d3d8.dll"), nullptr);
    TestConfig().bNoLibrary = true;
    EXPECT_EQ(LoadLibrary("dinput8.dll"), nullptr);

    ResetTestConfig();
    // Starts as a non-null pointer, so that the check below shows the failing call cleared it.
    void* out = &module;
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &out, nullptr),
              DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(out, nullptr);
    TestConfig().bCreateFails = true;
    EXPECT_TRUE(FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr)));
    EXPECT_EQ(out, nullptr);
    ResetTestConfig();
    EXPECT_EQ(LiveObjectCount(), 0);
}

TEST_F(cInputLayerTest, ListsOneMouseOneKeyboardAndTheExtrasAsked)
{
    // Set after the library object was made, so the switches must take effect when the devices are
    // listed.
    TestConfig().nExtraKeyboards = 1;
    TestConfig().bGamepad = true;
    std::vector<DWORD> types;
    for (const DIDEVICEINSTANCE& d : List())
        types.push_back(d.dwDevType & 0xFF);
    // Mouse, keyboard, one extra keyboard and the gamepad make four. Joysticks attached to the
    // machine may add more, which is why the gamepad is looked for at the end and not at index 3.
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types[0], DI8DEVTYPE_MOUSE);
    EXPECT_EQ(types[1], DI8DEVTYPE_KEYBOARD);
    EXPECT_EQ(types[2], DI8DEVTYPE_KEYBOARD);
    EXPECT_EQ(types.back(), DI8DEVTYPE_GAMEPAD);
    TestConfig().bEnumFails = true;
    // The callback counts before it returns, so zero proves that it was not called at all.
    int called = 0;
    EXPECT_TRUE(FAILED(m_pInput->EnumDevices(
        DI8DEVCLASS_ALL, [](const DIDEVICEINSTANCE*, void* ref) { return ++*static_cast<int*>(ref); },
        &called, 0)));
    EXPECT_EQ(called, 0);
}

TEST_F(cInputLayerTest, KeyboardRecordsPressesAndReleasesButNoRepeats)
{
    IDirectInputDevice8* keyboard = Open(DI8DEVTYPE_KEYBOARD, c_dfDIKeyboard);
    ASSERT_NE(keyboard, nullptr);
    // Three key-down events for A make one press, since the second and third carry the repeat
    // flag. F24 has no key code and leaves no record.
    Pump({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1),
          KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1), KeyEvent(SDL_KEYUP, SDL_SCANCODE_A),
          KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F24), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RCTRL)});
    // The offset is the key code; the data is 0x80 for a press and 0 for a release.
    const std::vector<std::pair<DWORD, DWORD>> expected = {{30, 0x80}, {30, 0}, {157, 0x80}};
    EXPECT_EQ(Records(keyboard), expected);
    // The first reading took the records out of the buffer.
    EXPECT_TRUE(Records(keyboard).empty());
}

TEST_F(cInputLayerTest, MouseRecordsOnlyTheAxesThatMoved)
{
    IDirectInputDevice8* mouse = Open(DI8DEVTYPE_MOUSE, c_dfDIMouse);
    ASSERT_NE(mouse, nullptr);
    // One motion event gives up to two records: (3, -2) gives both axes, (5, 0) the first alone
    // and (0, 0) none. The fifth button has no place in this four-button format and is dropped.
    Pump({MotionEvent(3, -2), MotionEvent(5, 0), MotionEvent(0, 7), MotionEvent(0, 0),
          ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
          ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
          ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE), ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1),
          ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2), WheelEvent(1, SDL_MOUSEWHEEL_NORMAL),
          WheelEvent(-2, SDL_MOUSEWHEEL_NORMAL), WheelEvent(1, SDL_MOUSEWHEEL_FLIPPED),
          WheelEvent(0, SDL_MOUSEWHEEL_NORMAL)});
    // Offsets 0 and 4 are the axes, 8 is the wheel and 12 to 15 are the buttons. A wheel step
    // counts 120, so -2 steps give -240, and a flipped wheel turns the sign: 1 becomes -120.
    // Negative values are compared as the unsigned data that carries them.
    const std::vector<std::pair<DWORD, DWORD>> expected = {
        {0, 3},
        {4, static_cast<DWORD>(-2)},
        {0, 5},
        {4, 7},
        {12, 0x80},
        {13, 0x80},
        {14, 0},
        {15, 0x80},
        {8, 120},
        {8, static_cast<DWORD>(-240)},
        {8, static_cast<DWORD>(-120)},
    };
    EXPECT_EQ(Records(mouse), expected);
}

TEST_F(cInputLayerTest, RecordsAreKeptOnlyWhileAcquired)
{
    IDirectInputDevice8* keyboard = Open(DI8DEVTYPE_KEYBOARD, c_dfDIKeyboard);
    ASSERT_NE(keyboard, nullptr);
    Pump({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_B)});
    ASSERT_EQ(keyboard->Unacquire(), DI_OK);
    DWORD count = 16;
    DIDEVICEOBJECTDATA buffer[16];
    EXPECT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), buffer, &count, 0), DIERR_NOTACQUIRED);
    // The count went in as 16, so the failing call must clear it.
    EXPECT_EQ(count, 0u);
    Pump({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_C)});
    // Acquiring again starts empty: B, still unread when the device was given up, is gone, and C
    // came while nobody held it.
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_TRUE(Records(keyboard).empty());
    // A keyboard takes only the keyboard's data format.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse), DIERR_GENERIC); // not while acquired
    // Once the device is given up, the same call fails for the format itself, with another error.
    // The acquired state is checked first.
    keyboard->Unacquire();
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
}

TEST_F(cInputLayerTest, DevicesThatFailAreNotMade)
{
    // The keyboard is still listed; it is the creation that fails, and the device pointer must
    // stay null.
    TestConfig().failCreateType = DI8DEVTYPE_KEYBOARD;
    IDirectInputDevice8* device = nullptr;
    for (const DIDEVICEINSTANCE& d : List())
        if ((d.dwDevType & 0xFF) == DI8DEVTYPE_KEYBOARD)
        {
            EXPECT_TRUE(FAILED(m_pInput->CreateDevice(d.guidInstance, &device, nullptr)));
        }
    EXPECT_EQ(device, nullptr);
    GUID unknown;
    unknown.value = 0x7777;
    EXPECT_EQ(m_pInput->CreateDevice(unknown, &device, nullptr), DIERR_DEVICENOTREG);
}

// A virtual joystick of SDL's, opened through the layer; its events are injected as SDL sends them.
class cJoystickLayerTest : public cInputLayerTest
{
protected:
    void SetUp() override
    {
        // One axis and one button more than the data format holds (8 and 32), so that the surplus
        // can be tested.
        m_pJoystick = std::make_unique<cVirtualJoystick>(9, 33, 3);
        // Leaving here means the base SetUp has not run, and TearDown skips its counterpart for
        // the same reason.
        ORV_SKIP_UNLESS(m_pJoystick->IsAttached(), SDL_GetError());
        cInputLayerTest::SetUp();
    }
    void TearDown() override
    {
        if (m_pJoystick->IsAttached()) cInputLayerTest::TearDown();
        // Detached last, after the base class has released the devices opened on it.
        m_pJoystick.reset();
    }
    std::unique_ptr<cVirtualJoystick> m_pJoystick;
};

TEST_F(cJoystickLayerTest, AxesHatsAndButtonsBecomeRecordsOfTheirOffsets)
{
    IDirectInputDevice8* joystick = Open(DI8DEVTYPE_JOYSTICK, c_dfDIJoystick);
    ASSERT_NE(joystick, nullptr);
    // Both limits start at 1, a range the device does not report, so the values below must come
    // from GetProperty.
    DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 1, 1};
    ASSERT_EQ(joystick->GetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    EXPECT_EQ(range.lMin, 0);
    EXPECT_EQ(range.lMax, 65535);
    // Where SDL's own events are pumped too, the opened joystick first reports where it stands.
    Pump({});
    // Read and dropped, so that what is compared below comes from the injected events.
    Records(joystick);
    const cVirtualJoystick& j = *m_pJoystick;
    // Axis 8 and button 32 lie past the format, and the last event belongs to another joystick;
    // none of the three leaves a record.
    Pump({j.Axis(0, -32768), j.Axis(1, 32767), j.Axis(2, 0), j.Axis(3, -1), j.Axis(5, 100), j.Axis(6, 1),
          j.Axis(7, 2), j.Axis(8, 3), j.Hat(0, SDL_HAT_RIGHT), j.Hat(1, SDL_HAT_LEFTUP),
          j.Hat(0, SDL_HAT_CENTERED), j.Hat(2, SDL_HAT_DOWN), j.Button(SDL_JOYBUTTONDOWN, 0),
          j.Button(SDL_JOYBUTTONUP, 31), j.Button(SDL_JOYBUTTONDOWN, 32),
          j.Button(SDL_JOYBUTTONDOWN, 1, true)});
    // An axis goes to offset 4 times its number with 32768 added: 100 on axis 5 is 32868 at 20.
    // Hats start at 32 and give hundredths of a degree, 9000 for right and all bits set when
    // centred. Buttons start at 48, so button 31 is at 79.
    const std::vector<std::pair<DWORD, DWORD>> expected = {
        {0, 0},     {4, 65535},  {8, 32768},        {12, 32767}, {20, 32868}, {24, 32769}, {28, 32770},
        {32, 9000}, {36, 31500}, {32, 0xFFFFFFFFu}, {40, 18000}, {48, 0x80},  {79, 0},
    };
    EXPECT_EQ(Records(joystick), expected);

    // Another range is kept and the positions are placed in it.
    range.lMin = -100;
    range.lMax = 100;
    ASSERT_EQ(joystick->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    // The two ends of SDL's range must land exactly on the two ends of the new one.
    Pump({j.Axis(0, -32768), j.Axis(0, 32767)});
    const std::vector<std::pair<DWORD, DWORD>> scaled = {{0, static_cast<DWORD>(-100)}, {0, 100}};
    EXPECT_EQ(Records(joystick), scaled);
    TestConfig().bFailAxisMode = true;
    DIPROPDWORD mode{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPAXISMODE_ABS};
    EXPECT_TRUE(FAILED(joystick->SetProperty(DIPROP_AXISMODE, &mode.diph)));
}

} // namespace
