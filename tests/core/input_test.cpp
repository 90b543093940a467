// The input manager over injected SDL events: event lists, states, start-up failures and devices.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/input.h"
#include "file_test_util.h"
#include "platform/dinput8.h"
#include "platform/sdl_event_test_util.h"
#include "platform/window.h"
#include "skip_or_fail.h"

namespace
{

using orv::cInput;
using namespace orv_test;
using orv::string;
using Events = std::vector<std::pair<int, int>>;

// Tests set the DirectInput test configuration first and then call CreateInput themselves, because
// devices are opened and start-up failures reported inside that call. The manager lives in the
// global orv::g_pInput, so one test may create, destroy and create it again.
class cInputTest : public orv_test::cTempHomeTest
{
protected:
    // The layer configuration and the message queue are process-wide, so both are cleared here as
    // well as in TearDown; a leftover event would show up in the first poll's exact list.
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        dinput8::ResetTestConfig();
        wnd::ResetMessageQueue();
    }
    void TearDown() override
    {
        // The manager has to go before the count on the next line, since an object it still held
        // would be reported as a leak. The check is skipped when a test has already destroyed it,
        // because DestroyInput returns false without a manager.
        if (orv::g_pInput) orv::DestroyInput();
        EXPECT_EQ(dinput8::LiveObjectCount(), 0);
        dinput8::ResetTestConfig();
        wnd::ResetMessageQueue();
        cTempHomeTest::TearDown();
    }

    // The events reach the devices as the message pump hands them on.
    static void Pump(const std::vector<SDL_Event>& events)
    {
        for (const SDL_Event& e : events)
            wnd::InjectEvent(e);
        // The message itself is thrown away; the call is made for its effect of handing the
        // injected events on. Nothing reaches the event list until Poll is called.
        wnd::cMessage msg;
        wnd::PeekMessage(&msg, false);
    }
    // Turns the event list into plain pairs, which can be compared with a braced list in one
    // assertion. It needs an existing manager and expects Poll to return true even when there is
    // nothing to report.
    static Events Poll()
    {
        cInput::cEventList list;
        EXPECT_TRUE(orv::g_pInput->Poll(&list));
        Events out;
        for (const cInput::cEvent& e : list)
            out.push_back({e.kind, e.value});
        return out;
    }
    size_t Count(const string& entry) const
    {
        // Only a whole entry counts, including its severity word, its sender and the closing
        // newline; the comparison's bool adds 0 or 1.
        size_t n = 0;
        for (const string& e : m_Log.entries)
            n += e == entry;
        return n;
    }
};

// One manager serves all the cases, so key and button states carry over from one to the next. The
// state checks after the loop depend on that, and adding or reordering cases can change them.
TEST_F(cInputTest, InjectedEventsGiveExactEventLists)
{
    ASSERT_TRUE(orv::CreateInput());
    EXPECT_EQ(Count("text CreateInput: Ok\n"), 1u);
    const struct
    {
        const char* what;
        std::vector<SDL_Event> events;
        // One motion gives up to two events, one for each axis that moved. A value is cut to 16
        // bits and placed in its half: x = -5 becomes 0x0000FFFB, y = -2 becomes 0xFFFE0000 and y
        // = 4 becomes 0x00040000. Key values are DirectInput scan codes, not SDL's, so A is 30.
        Events expected;
    } cases[] = {
        {"3 right and 2 up: x packed low, y packed high",
         {MotionEvent(3, -2)},
         {{cInput::e_MouseMove, 3}, {cInput::e_MouseMove, static_cast<int>(0xFFFE0000u)}}},
        {"a horizontal move is one event", {MotionEvent(-5, 0)}, {{cInput::e_MouseMove, 0xFFFB}}},
        {"a vertical move is one event", {MotionEvent(0, 4)}, {{cInput::e_MouseMove, 4 << 16}}},
        {"press and release in one poll",
         {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), KeyEvent(SDL_KEYUP, SDL_SCANCODE_A)},
         {{cInput::e_KeyDown, 30}, {cInput::e_KeyUp, 30}}},
        {"repeats are no events",
         {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1),
          KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1), KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE)},
         {{cInput::e_KeyDown, 57}, {cInput::e_KeyUp, 57}}},
        {"the wheel in steps of 120, flipped where SDL says so",
         {WheelEvent(1), WheelEvent(-2), WheelEvent(1, SDL_MOUSEWHEEL_FLIPPED)},
         {{cInput::e_MouseWheel, 120}, {cInput::e_MouseWheel, -240}, {cInput::e_MouseWheel, -120}}},
        {"buttons left, right, middle, side; the second side button has none",
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT),
          ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE),
          ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1), ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2)},
         {{cInput::e_MouseButtonDown, 0},
          {cInput::e_MouseButtonUp, 1},
          {cInput::e_MouseButtonDown, 2},
          {cInput::e_MouseButtonDown, 3}}},
        {"mice before keyboards, whatever the order of arrival",
         {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_PRINTSCREEN), MotionEvent(1, 0)},
         {{cInput::e_MouseMove, 1}, {cInput::e_KeyDown, 183}}},
    };
    for (const auto& c : cases)
    {
        // Each case is pumped and drained before the next, so an event left behind by one would
        // appear in the following case's list and fail it there.
        Pump(c.events);
        EXPECT_EQ(Poll(), c.expected) << c.what;
    }
    EXPECT_TRUE(Poll().empty());
    // The released key is up, the pressed button down.
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_KeyDown, 30), 0.0f);
    // The up codes are the complement of the down codes: they give 1 while the key or button is
    // up, not only at the moment of release.
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_KeyUp, 30), 1.0f);
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_MouseButtonDown, 0), 1.0f);
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_MouseButtonUp, 1), 1.0f);
}

TEST_F(cInputTest, StatesChangeOnlyWhenPolledAlsoWithoutAList)
{
    ASSERT_TRUE(orv::CreateInput());
    Pump({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LCTRL)});
    // The press has been pumped but not polled, so the state still reads 0. A caller that skips
    // polling sees stale states, however many events are waiting.
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_KeyDown, 29), 0.0f);
    // Polling without a list (the inactive window's) drops the events but keeps the states.
    EXPECT_TRUE(orv::g_pInput->Poll(nullptr));
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_KeyDown, 29), 1.0f);
    Pump({KeyEvent(SDL_KEYUP, SDL_SCANCODE_LCTRL)});
    EXPECT_TRUE(orv::g_pInput->Poll(nullptr));
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_KeyDown, 29), 0.0f);
    // The release was used up by the poll without a list, so it changed the state above but cannot
    // turn up later as an event.
    EXPECT_TRUE(Poll().empty());
}

TEST_F(cInputTest, EverythingBufferedArrivesInOnePoll)
{
    ASSERT_TRUE(orv::CreateInput());
    std::vector<SDL_Event> events;
    Events expected;
    // Twenty press and release pairs make 40 events for a single poll. Equal pairs must be neither
    // merged nor dropped, and their order must hold, or the exact comparison fails.
    for (int i = 0; i < 20; ++i)
    {
        events.push_back(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_B));
        events.push_back(KeyEvent(SDL_KEYUP, SDL_SCANCODE_B));
        expected.push_back({cInput::e_KeyDown, 48});
        expected.push_back({cInput::e_KeyUp, 48});
    }
    Pump(events);
    EXPECT_EQ(Poll(), expected);
}

TEST_F(cInputTest, GetStateRequests)
{
    ASSERT_TRUE(orv::CreateInput());
    // Start-up entries are removed so that the size check at the end counts only what GetState
    // logs: two warnings, and none for an index out of range or an absent joystick.
    m_Log.entries.clear();
    // Movement is an event kind but has no state to ask for, so it is refused just like the
    // unknown code 99: a warning and the result 0.
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_MouseMove, 0), 0.0f);
    EXPECT_EQ(orv::g_pInput->GetState(99, 0), 0.0f);
    EXPECT_EQ(Count("warning cInput: GetState: unknown state request\n"), 2u);
    // An index out of range is a key or button that is up.
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_KeyDown, 256), 0.0f);
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_KeyUp, -1), 1.0f);
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_MouseButtonUp, 8), 1.0f);
    // No joystick: its requests give 0.
    if (orv::g_pInput->m_Joysticks.empty())
    {
        for (int code :
             {cInput::e_JoyButtonDown, cInput::e_JoyButtonUp, cInput::e_JoyAxisX, cInput::e_JoyAxisZ})
            EXPECT_EQ(orv::g_pInput->GetState(code, 0), 0.0f) << code;
    }
    EXPECT_EQ(m_Log.entries.size(), 2u) << m_Log.All();
}

// Each case breaks start-up at a different step. The manager object must survive all of them: it
// polls empty lists, answers every state request with 0 and can be destroyed.
TEST_F(cInputTest, WithoutTheLayerNothingComesAndTheManagerStillGoes)
{
    const struct
    {
        void (*fail)();
        const char* warning;
        // True where start-up stops before there is a DirectInput object to free, so that Free
        // warns. When only the enumeration fails that object already exists, and Free has
        // something to release and stays silent.
        bool freeWarns;
    } cases[] = {
        {[] { dinput8::TestConfig().bNoLibrary = true; }, "warning cInput: Init: dinput8.dll not found\n",
         true},
        {[] { dinput8::TestConfig().bNoEntry = true; }, "warning cInput: Init: DirectInputCreate not found\n",
         true},
        {[] { dinput8::TestConfig().bCreateFails = true; }, "warning cInput: Init: DirectInputCreate\n",
         true},
        {[] { dinput8::TestConfig().bEnumFails = true; }, "warning cInput: Init: EnumDevices\n", false},
    };
    for (const auto& c : cases)
    {
        // Without this reset the failures would pile up, and a later case would stop at an earlier
        // case's step with the wrong warning.
        dinput8::ResetTestConfig();
        c.fail();
        m_Log.entries.clear();
        EXPECT_FALSE(orv::CreateInput());
        // The whole log is compared, so the order counts too: first the step that failed, then the
        // caller's own warning.
        const std::vector<string> expected = {c.warning, "warning CreateInput: Init\n"};
        EXPECT_EQ(m_Log.entries, expected);
        // A false result still leaves a manager in the global pointer. It has to be destroyed like
        // a working one, or the next CreateInput would refuse because one already exists.
        ASSERT_NE(orv::g_pInput, nullptr);
        Pump({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), MotionEvent(1, 1)});
        EXPECT_TRUE(Poll().empty());
        // The up codes are in this list on purpose: with no device to ask they give 0, whereas a
        // working keyboard gives 1 for a key that is not pressed.
        for (int code : {cInput::e_KeyDown, cInput::e_KeyUp, cInput::e_MouseButtonDown,
                         cInput::e_MouseButtonUp, cInput::e_JoyButtonDown, cInput::e_JoyButtonUp,
                         cInput::e_JoyAxisX, cInput::e_JoyAxisY, cInput::e_JoyAxisZ})
            EXPECT_EQ(orv::g_pInput->GetState(code, 30), 0.0f) << code;
        m_Log.entries.clear();
        EXPECT_TRUE(orv::DestroyInput());
        EXPECT_EQ(orv::g_pInput, nullptr);
        EXPECT_EQ(Count("warning cInput: Free: input manager invalid\n"), c.freeWarns ? 1u : 0u) << c.warning;
        EXPECT_EQ(Count("text DestroyInput: Ok\n"), 1u);
        EXPECT_EQ(dinput8::LiveObjectCount(), 0) << c.warning;
    }
}

TEST_F(cInputTest, ManagerCreatedTwiceOrDestroyedWithoutOne)
{
    EXPECT_FALSE(orv::DestroyInput());
    EXPECT_EQ(Count("warning DestroyInput: Input does not exist\n"), 1u);
    ASSERT_TRUE(orv::CreateInput());
    // The pointer is kept to show that the refused second call neither replaces nor frees the
    // first manager. TearDown destroys it.
    orv::cInput* first = orv::g_pInput;
    EXPECT_FALSE(orv::CreateInput());
    EXPECT_EQ(Count("warning CreateInput: input already exists\n"), 1u);
    EXPECT_EQ(orv::g_pInput, first);
}

TEST_F(cInputTest, DevicesThatCannotOpenAreLeftOutAndOthersPassedOver)
{
    dinput8::TestConfig().failCreateType = dinput8::DI8DEVTYPE_KEYBOARD;
    dinput8::TestConfig().bGamepad = true;
    ASSERT_TRUE(orv::CreateInput());
    // One keyboard that cannot open logs twice, once from the general device constructor and once
    // from the keyboard's own. CreateInput still succeeds, and the mouse is kept.
    EXPECT_EQ(Count("warning cInputDevice: constructor: CreateDevice\n"), 1u);
    EXPECT_EQ(Count("warning cKeyboard: constructor: device invalid\n"), 1u);
    EXPECT_TRUE(orv::g_pInput->m_Keyboards.empty());
    EXPECT_EQ(orv::g_pInput->m_Mice.size(), 1u);
    Pump({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A)});
    EXPECT_TRUE(Poll().empty());
    // With no keyboard in the list even "up" is 0; compare the 1 given for an index out of range
    // when a keyboard exists.
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_KeyUp, 30), 0.0f);
    // The devices are chosen when the manager is made, so the second half needs a new manager to
    // see the changed configuration.
    ASSERT_TRUE(orv::DestroyInput());

    // Two keyboards: both report, the first answers the states.
    dinput8::ResetTestConfig();
    dinput8::TestConfig().nExtraKeyboards = 1;
    ASSERT_TRUE(orv::CreateInput());
    EXPECT_EQ(orv::g_pInput->m_Keyboards.size(), 2u);
    Pump({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z)});
    // Each keyboard in the list receives the same press and reports it separately, so one key
    // gives two equal events.
    EXPECT_EQ(Poll(), (Events{{cInput::e_KeyDown, 44}, {cInput::e_KeyDown, 44}}));
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_KeyDown, 44), 1.0f);
}

TEST_F(cInputTest, NoCursorWithoutAWindow)
{
    // Recognisable values show that a failed call leaves both outputs untouched, so a caller can
    // keep its last position.
    int x = 17, y = 23;
    EXPECT_FALSE(orv::GetClientCursorPos(&x, &y));
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 23);
}

// One virtual joystick of SDL's, attached before the manager is made.
class cJoystickInputTest : public cInputTest
{
protected:
    void SetUp() override
    {
        cInputTest::SetUp();
        // Eight axes, 32 buttons and two hats, which are the highest indices used below plus one.
        m_pJoystick = std::make_unique<cVirtualJoystick>(8, 32, 2);
        ORV_SKIP_UNLESS(m_pJoystick->IsAttached(), SDL_GetError());
    }
    void TearDown() override
    {
        // The manager goes while the joystick it opened is still attached. GoogleTest runs
        // TearDown after a skip in SetUp too, when no manager exists, hence the check.
        if (orv::g_pInput) orv::DestroyInput();
        m_pJoystick.reset();
        cInputTest::TearDown();
    }
    std::unique_ptr<cVirtualJoystick> m_pJoystick;
};

TEST_F(cJoystickInputTest, JoystickEventsAndAxes)
{
    ASSERT_TRUE(orv::CreateInput());
    // States map 0..65535 onto -1..1. The resting value 32767 gives 2 * 32767 / 65535 - 1 =
    // -1/65535, about -0.000015, so an idle axis is not exactly 0.
    ASSERT_EQ(orv::g_pInput->m_Joysticks.size(), 1u);
    // At rest in the middle of 0..65535.
    EXPECT_NEAR(orv::g_pInput->GetState(cInput::e_JoyAxisX, 0), -0.000015f, 1e-6f);
    // Where SDL's own events are pumped too, the opened joystick first reports where it stands.
    Pump({});
    Poll();
    const cVirtualJoystick& j = *m_pJoystick;
    Pump({j.Axis(0, 32767), j.Axis(1, -32768), j.Axis(2, -1), j.Axis(3, 5), j.Axis(5, 0), j.Axis(6, 0),
          j.Axis(7, 0), j.Hat(0, SDL_HAT_UP), j.Hat(1, SDL_HAT_CENTERED), j.Button(SDL_JOYBUTTONDOWN, 7),
          j.Button(SDL_JOYBUTTONUP, 7)});
    // Axis events carry SDL's signed value plus 32768: 32767 becomes 65535, -32768 becomes 0 and 5
    // becomes 32773. Axes 6 and 7 both report as sliders, so the kind alone does not tell them
    // apart. A hat pushed up is 0 and a centred one is -1.
    const Events expected = {
        {cInput::e_JoyAxisX, 65535},  {cInput::e_JoyAxisY, 0},    {cInput::e_JoyAxisZ, 32767},
        {cInput::e_JoyRotX, 32773},   {cInput::e_JoyRotZ, 32768}, {cInput::e_JoySlider, 32768},
        {cInput::e_JoySlider, 32768}, {cInput::e_JoyPOV, 0},      {cInput::e_JoyPOV, -1},
        {cInput::e_JoyButtonDown, 7}, {cInput::e_JoyButtonUp, 7},
    };
    EXPECT_EQ(Poll(), expected);
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_JoyAxisX, 0), 1.0f);
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_JoyAxisY, 0), -1.0f);
    EXPECT_NEAR(orv::g_pInput->GetState(cInput::e_JoyAxisZ, 0), -0.000015f, 1e-6f);
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_JoyButtonUp, 7), 1.0f);
    // Button 31 is the last of the 32, the upper edge of the range.
    Pump({j.Button(SDL_JOYBUTTONDOWN, 31)});
    Poll();
    EXPECT_EQ(orv::g_pInput->GetState(cInput::e_JoyButtonDown, 31), 1.0f);
}

TEST_F(cJoystickInputTest, AJoystickRefusingAbsoluteAxesIsLeftOut)
{
    dinput8::TestConfig().bFailAxisMode = true;
    ASSERT_TRUE(orv::CreateInput());
    EXPECT_TRUE(orv::g_pInput->m_Joysticks.empty());
    EXPECT_EQ(Count("warning cJoystick: constructor: SetProperty(DIPROP_AXISMODE)\n"), 1u);
    // The device itself did open, so only the refused property is logged, and start-up goes on
    // without the joystick.
    EXPECT_EQ(Count("warning cJoystick: constructor: device invalid\n"), 0u);
}

} // namespace
