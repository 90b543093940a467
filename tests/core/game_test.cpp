// The application object's loop, frame timing, focus rules, handler table and window procedure.
#include <cmath>
#include <limits>

#include "core/input.h"
#include "core/script.h"
#include "game_test_util.h"
#include "graphics/render.h"
#include "gui/gui.h"
#include "platform/d3d8_record.h"
#include "skip_or_fail.h"

using orv::cInput;
using orv_test::cGameTest;
using orv_test::cRecordingWidget;

TEST_F(cGameTest, FixedStepRunsAtMostOneTickPerFrame)
{
    // One case per frame length: ticks expected over 30 frames.
    const struct
    {
        double frame;
        int ticks;
    } cases[] = {
        {0.1, 29},  // the first frame has no measured time yet; each later one ticks once, surplus dropped
        {0.02, 17}, // about every second frame, as the accumulator carries the remainder
        {0.01, 8},
    };
    for (const auto& c : cases)
    {
        orv::g_fStepAccumulator = 0.0f;
        m_pGame->m_fFrameTime = 0.0f;
        auto* widget = new cRecordingWidget("level" + std::to_string(c.ticks));
        m_pGame->SetFocusWidget(widget->GetName());
        for (int i = 0; i < 30; ++i)
        {
            RunFrame(c.frame);
            EXPECT_LT(orv::g_fStepAccumulator, orv::c_fFixedStep);
        }
        EXPECT_EQ(widget->ticks, c.ticks) << "frame " << c.frame;
        EXPECT_EQ(widget->updates, 30);
    }
}

TEST_F(cGameTest, FrameTimeRingClampsSuddenFramesOnly)
{
    RunFrame(0.01);
    RunFrame(0.1); // ten times the previous frame
    EXPECT_NEAR(m_pGame->m_fFrameTime, 0.1f, 1e-6f);
    EXPECT_NEAR(m_pGame->m_FrameTimes[0], 0.01f, 1e-6f);
    EXPECT_NEAR(m_pGame->m_FrameTimes[1], 0.02f, 1e-6f);
    EXPECT_NEAR(m_pGame->m_fTotalTime, 0.11f, 1e-6f);
    EXPECT_NEAR(m_pGame->m_fMeanFrameTime, 0.03f / 100.0f, 1e-7f);

    // Fill the ring: the index wraps after 99 and entry 0 is never clamped against entry 99.
    for (int i = 2; i < 100; ++i)
        RunFrame(0.001);
    EXPECT_EQ(m_pGame->m_nFrameTimeIndex, 0u);
    RunFrame(0.5);
    EXPECT_NEAR(m_pGame->m_FrameTimes[0], 0.5f, 1e-6f);
    EXPECT_EQ(m_pGame->m_nFrameTimeIndex, 1u);
    EXPECT_EQ(m_pGame->m_nFrames, 101);
}

TEST_F(cGameTest, TotalTimeKeepsCountingSmallFramesAfterDays)
{
    // Three days in one frame, then a second of 1/60 s frames: a float sum would gain 0.03125 s per
    // frame there and run at double speed.
    RunFrame(259200.0);
    for (int i = 0; i < 60; ++i)
        RunFrame(1.0 / 60.0);
    EXPECT_NEAR(m_pGame->m_fTotalTime, 259201.0f, 0.04f);
}

TEST_F(cGameTest, RegainingFocusGivesTheNextFrameNoTime)
{
    auto* widget = new cRecordingWidget("menu");
    m_pGame->SetFocusWidget("menu");
    RunFrame(0.05);
    RunFrame(0.05);
    orv::WndProc(nullptr, wnd::WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(m_pGame->m_bActive);
    m_Ticks += 5000000; // five seconds in the background
    orv::WndProc(nullptr, wnd::WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(m_pGame->m_bActive);
    EXPECT_EQ(m_pGame->m_fFrameTime, 0.0f);
    RunFrame(0.02);
    EXPECT_EQ(widget->lastDt, 0.0f);
    // The time away is not counted either.
    EXPECT_NEAR(m_pGame->m_fFrameTime, 0.02f, 1e-6f);
}

TEST_F(cGameTest, FocusRules)
{
    auto* first = new cRecordingWidget("level");
    auto* second = new cRecordingWidget("level"); // the same name: the first constructed wins
    auto* other = new cRecordingWidget("menu");
    m_pGame->SetFocusWidget("level");
    EXPECT_EQ(m_pGame->m_pFocusWidget, first);
    EXPECT_EQ(first->activations, 1);
    EXPECT_NE(m_Log.All().find("Set focus to widget with name 'level'."), std::string::npos);

    // Focusing the focused widget again changes nothing, not even the pause counter.
    m_pGame->PauseWidget(true);
    m_pGame->SetFocusWidget("level");
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(first->deactivations, 0);
    EXPECT_EQ(m_pGame->m_nPause, 1);
    EXPECT_NE(m_Log.All().find("warning cGame: Widget with name 'level' is focused already."),
              std::string::npos);

    m_pGame->SetFocusWidget("menu");
    EXPECT_EQ(first->deactivations, 1);
    EXPECT_EQ(m_pGame->m_pFocusWidget, other);
    EXPECT_EQ(m_pGame->m_nPause, 0);

    // A missing name leaves nothing focused; frames then reach no widget.
    m_pGame->SetFocusWidget("nowhere");
    EXPECT_EQ(m_pGame->m_pFocusWidget, nullptr);
    EXPECT_EQ(other->deactivations, 1);
    EXPECT_NE(m_Log.All().find("warning cGame: Widget with name 'nowhere' not found."), std::string::npos);
    RunFrame(0.1);
    RunFrame(0.1);
    EXPECT_EQ(other->updates + first->updates + second->updates, 0);
    EXPECT_EQ(second->activations, 0);
}

TEST_F(cGameTest, PausedWidgetGetsNoTickUpdateOrInput)
{
    auto* widget = new cRecordingWidget("level");
    m_pGame->SetFocusWidget("level");
    EXPECT_EQ(m_pGame->PauseWidget(true), 1);
    EXPECT_EQ(m_pGame->PauseWidget(true), 1);
    EXPECT_EQ(m_pGame->PauseWidget(false), -1);
    m_Input.queued = {{cInput::e_KeyDown, 30}};
    RunFrame(0.1);
    RunFrame(0.1);
    m_pGame->OnChar('a');
    EXPECT_EQ(widget->ticks + widget->updates, 0);
    EXPECT_TRUE(widget->inputs.empty());

    // Pauses nest: the second resume frees it; a third keeps the counter at 0.
    m_pGame->PauseWidget(false);
    m_pGame->PauseWidget(false);
    EXPECT_EQ(m_pGame->m_nPause, 0);
    RunFrame(0.1);
    EXPECT_EQ(widget->ticks, 1);
    EXPECT_EQ(widget->updates, 1);
}

TEST_F(cGameTest, EventsReachTheWidgetUnlessTheEngineTakesThem)
{
    auto* widget = new cRecordingWidget("level");
    m_pGame->SetFocusWidget("level");
    m_Input.queued = {{cInput::e_KeyDown, 183}, // Print Screen: the screenshot's
                      {cInput::e_KeyDown, 41},  // the console key while the console is disabled
                      {cInput::e_KeyDown, 57},      {cInput::e_KeyUp, 57},    {cInput::e_MouseButtonDown, 0},
                      {cInput::e_MouseButtonUp, 1}, {cInput::e_MouseMove, 5}, {cInput::e_JoyAxisX, -100},
                      {cInput::e_MouseWheel, -120}}; // no window shown: the GUI leaves the wheel
    RunFrame(0.01);
    m_pGame->OnChar('x');
    const std::vector<std::pair<int, int>> expected = {
        {cInput::e_KeyDown, 57},      {cInput::e_KeyUp, 57},    {cInput::e_MouseButtonDown, 0},
        {cInput::e_MouseButtonUp, 1}, {cInput::e_MouseMove, 5}, {cInput::e_JoyAxisX, -100},
        {cInput::e_MouseWheel, -120}, {cInput::e_Char, 'x'}};
    ASSERT_EQ(widget->inputs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(widget->inputs[i].kind, expected[i].first) << i;
        EXPECT_EQ(widget->inputs[i].value, expected[i].second) << i;
    }

    // With the console enabled the console key is the console's.
    m_pGame->EnableConsole(true);
    const size_t before = widget->inputs.size();
    m_Input.queued = {{cInput::e_KeyDown, 41}};
    RunFrame(0.01);
    EXPECT_EQ(widget->inputs.size(), before);
}

TEST_F(cGameTest, RunEndsWithTheQuitCodeAndCountsFramesPerSecond)
{
    // The widget plays the clock: every frame takes 100 ms, and the sixth one asks to quit.
    auto* widget = new cRecordingWidget("level");
    m_pGame->SetFocusWidget("level");
    static std::int64_t* ticks;
    ticks = &m_Ticks;
    widget->onUpdate = [](cRecordingWidget& w)
    {
        *ticks += 100000;
        if (w.updates == 6) wnd::PostQuitMessage(42);
    };
    EXPECT_EQ(m_pGame->Run(), 42);
    EXPECT_EQ(widget->updates, 6);
    // The 500 ms timer fired once, after five frames.
    EXPECT_EQ(m_pGame->m_nFPS, 10);
}

TEST_F(cGameTest, WindowProcedureMessages)
{
    wnd::cMessage msg;
    // Closing asks the loop to end with 0 and leaves the window to the entry function.
    EXPECT_EQ(orv::WndProc(nullptr, wnd::WM_CLOSE, 0, 0), 0);
    ASSERT_TRUE(wnd::PeekMessage(&msg, true));
    EXPECT_EQ(msg.message, wnd::WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);

    EXPECT_EQ(orv::WndProc(nullptr, wnd::WM_ERASEBKGND, 0, 0), 1);
    wnd::cMinMaxInfo info;
    orv::WndProc(nullptr, wnd::WM_GETMINMAXINFO, 0, reinterpret_cast<wnd::LPARAM>(&info));
    EXPECT_EQ(info.maxTrackWidth, 2048);
    EXPECT_EQ(info.maxTrackHeight, 2048);

    // Characters go through OnChar to the focused widget.
    auto* widget = new cRecordingWidget("level");
    m_pGame->SetFocusWidget("level");
    orv::WndProc(nullptr, wnd::WM_CHAR, 'q', 0);
    ASSERT_EQ(widget->inputs.size(), 1u);
    EXPECT_EQ(widget->inputs[0].kind, cInput::e_Char);

    // Registered messages reach the first handler with their id; a later one replaces it.
    static int seen;
    seen = 0;
    const unsigned id = wnd::RegisterWindowMessage("orv15_zk30_to_kv2");
    EXPECT_GE(id, 0xC000u);
    EXPECT_TRUE(m_pGame->SetMessageHandler(id,
                                           [](wnd::WPARAM w, wnd::LPARAM) -> wnd::LRESULT
                                           {
                                               seen = static_cast<int>(w);
                                               return 5;
                                           }));
    EXPECT_EQ(orv::WndProc(nullptr, id, 12, 0), 5);
    EXPECT_EQ(seen, 12);
    m_pGame->SetMessageHandler(id, [](wnd::WPARAM, wnd::LPARAM) -> wnd::LRESULT { return 9; });
    EXPECT_EQ(m_pGame->m_Handlers.size(), 1u);
    EXPECT_EQ(orv::WndProc(nullptr, id, 0, 0), 9);
    EXPECT_EQ(orv::WndProc(nullptr, id + 1, 0, 0), 0); // no handler: default processing
}

TEST_F(cGameTest, SizeMessagesKeepTheViewportNonEmpty)
{
    // Restored with a height of 0: the viewport keeps a height of 1. Minimising changes nothing.
    orv::WndProc(nullptr, wnd::WM_SIZE, wnd::SIZE_RESTORED, (0 << 16) | 640);
    ASSERT_NE(orv::g_pRender, nullptr);
    EXPECT_EQ(orv::g_pRender->m_Viewport, recti(0, 0, 640, 1));
    EXPECT_EQ(m_pGame->m_pGUI->m_nViewportWidth, 640);
    EXPECT_EQ(m_pGame->m_pGUI->m_nViewportHeight, 1);
    orv::WndProc(nullptr, wnd::WM_SIZE, wnd::SIZE_MINIMIZED, 0);
    EXPECT_EQ(orv::g_pRender->m_Viewport, recti(0, 0, 640, 1));
    orv::WndProc(nullptr, wnd::WM_SIZE, wnd::SIZE_RESTORED, (600 << 16) | 800);
    EXPECT_EQ(orv::g_pRender->m_Viewport, recti(0, 0, 800, 600));
}

TEST(cGameStatic, FindDisplayMode)
{
    const std::vector<orv::cGame::cDisplayMode> saved = orv::g_DisplayModes;
    orv::g_DisplayModes = {{640, 480, 32, 60}, {800, 600, 32, 60}, {800, 600, 32, 75}};
    const struct
    {
        unsigned width, height, bits;
        int frequency;
        int result;
        unsigned outWidth, outHeight;
        int outFrequency;
    } cases[] = {
        {800, 600, 32, 85, 0, 800, 600, 75},
        {1024, 768, 32, 85, 0, 800, 600, 75},
        {320, 200, 32, 85, 1, 320, 200, 85},
        {800, 600, 32, 60, 0, 800, 600, 60},
    };
    for (const auto& c : cases)
    {
        unsigned w = c.width, h = c.height, b = c.bits;
        int f = c.frequency;
        EXPECT_EQ(orv::cGame::FindDisplayMode(w, h, b, f), c.result) << c.width << "x" << c.height;
        EXPECT_EQ(w, c.outWidth);
        EXPECT_EQ(h, c.outHeight);
        EXPECT_EQ(b, 32u);
        EXPECT_EQ(f, c.outFrequency);
    }
    orv::g_DisplayModes.clear();
    unsigned w = 1024, h = 768, b = 32;
    int f = 85;
    EXPECT_EQ(orv::cGame::FindDisplayMode(w, h, b, f), 1);
    EXPECT_EQ(w, 1024u);
    orv::g_DisplayModes = saved;
}

TEST(cGameStatic, GammaRampEstimate)
{
    std::uint16_t ramp[3 * 256];
    // SetGamma(1) writes v = i x 256, which reads back as 1.
    orv::MakeGammaRamp(1.0f, ramp);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(ramp[i], i * 256);
    EXPECT_NEAR(orv::EstimateGamma(ramp), 1.0f, 1e-4f);
    orv::MakeGammaRamp(2.2f, ramp);
    EXPECT_NEAR(orv::EstimateGamma(ramp), 2.2f, 0.01f);
    // A ramp of zeros (or only entry 0 set) says nothing: the standard value, never NaN.
    std::fill(std::begin(ramp), std::end(ramp), 0);
    EXPECT_EQ(orv::EstimateGamma(ramp), 1.0f);
    ramp[0] = 1000;
    EXPECT_EQ(orv::EstimateGamma(ramp), 1.0f);
}

TEST_F(cGameTest, GammaWithoutWindowFallsBackAndRefusesBadExponents)
{
    EXPECT_EQ(m_pGame->GetGamma(), 1.0f);
    EXPECT_NE(m_Log.All().find("warning cGame: GetDeviceGammaRamp failed, return standard value"),
              std::string::npos);
    for (float g :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(m_pGame->SetGamma(g)) << g;
}

// A console factory installed before the application object is in place again after it.
class cGameConsoleFactoryTest : public cGameTest
{
protected:
    static orv::cLogConsole* Marker(float, float, float) { return nullptr; }
    void SetUp() override
    {
        m_Before = orv::SetConsoleFactory(&Marker);
        cGameTest::SetUp();
    }
    void TearDown() override
    {
        cGameTest::TearDown();
        EXPECT_EQ(orv::SetConsoleFactory(m_Before), &Marker);
    }
    orv::ConsoleFactory m_Before = nullptr;
};

TEST_F(cGameConsoleFactoryTest, TheApplicationObjectGivesBackTheFactoryItReplaced)
{
    // While it lives, its log has the engine's console.
    ASSERT_NE(orv::g_pLog, nullptr);
    EXPECT_NE(orv::g_pLog->m_pConsole, nullptr);
}

class cGameNoDisplayTest : public cGameTest
{
protected:
    void SetUp() override
    {
        m_szVideoDriver = "no_such_driver";
        cGameTest::SetUp();
    }
};

TEST_F(cGameNoDisplayTest, WithoutAVideoSystemNoManagerExistsAndTheWindowFails)
{
    EXPECT_NE(m_Log.All().find("error cGame: Registering Class... Failed"), std::string::npos);
    EXPECT_EQ(orv::g_pRender, nullptr);
    EXPECT_EQ(orv::g_pScript, nullptr);
    EXPECT_FALSE(m_pGame->CreateWindow(true, 800, 600, 32));
    EXPECT_EQ(orv::g_hWnd, nullptr);
    EXPECT_NE(m_Log.All().find("error cGame: CreateWindowEx failed!"), std::string::npos);
}

// A real window on the X display: the pointer is held (relative mode) only while the focused widget
// steers by it and runs, never in a pause, for a widget that does not or while the window is inactive.
class cGamePointerTest : public orv_test::cGameRecordingTest
{
protected:
    void SetUp() override
    {
        m_szVideoDriver = nullptr;
        cGameRecordingTest::SetUp();
        ORV_SKIP_UNLESS(orv_test::HasXDisplay(), "no X display");
        ORV_SKIP_UNLESS(m_pGame->CreateWindow(true, 800, 600, 32), "no window on this display");
    }
    void TearDown() override
    {
        wnd::SetRelativeMouseMode(false);
        cGameRecordingTest::TearDown();
    }
};

class cSteeringWidget : public cRecordingWidget
{
public:
    using cRecordingWidget::cRecordingWidget;
    bool HoldsPointer() const override { return steers; }
    bool steers = true;
};

TEST_F(cGamePointerTest, ThePointerIsHeldOnlyWhileTheFocusedWidgetSteersByIt)
{
    auto* level = new cSteeringWidget("level");
    m_pGame->SetFocusWidget("level");
    RunFrame(0.02);
    ORV_SKIP_UNLESS(wnd::IsRelativeMouseMode(), "the display cannot hold the pointer");
    m_pGame->m_nPause = 1; // a menu over the level
    RunFrame(0.02);
    EXPECT_FALSE(wnd::IsRelativeMouseMode());
    m_pGame->m_nPause = 0;
    RunFrame(0.02);
    EXPECT_TRUE(wnd::IsRelativeMouseMode());
    level->steers = false; // the level ended, or shows as a preview
    RunFrame(0.02);
    EXPECT_FALSE(wnd::IsRelativeMouseMode());
    level->steers = true;
    RunFrame(0.02);
    orv::WndProc(orv::g_hWnd, wnd::WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(wnd::IsRelativeMouseMode()) << "let go when the window loses the focus";
}

TEST_F(cGameTest, StartUpLogsPathsAndModesInOrder)
{
    const std::string all = m_Log.All();
    const char* const lines[] = {"text cGame: User name: ",
                                 "text cGame: System paths:",
                                 "  {ExePath} = ",
                                 "  {StaticPath} = data\n",
                                 "  {AppPath} = ",
                                 "text cGame: Enum current display settings: ",
                                 "text cGame: Enum all graphics modes... Ok",
                                 "text cGame: Registering Class... Ok. Atom: 0x"};
    size_t at = 0;
    for (const char* line : lines)
    {
        const size_t found = all.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << all;
        at = found;
    }
    EXPECT_NE(all.find("  {AppPath} = " + m_Root + "/Share/vantor/Kelvaro2\n"), std::string::npos);
    // The dummy display has one 1024 x 768 mode of four bytes a pixel: 32 bits.
    EXPECT_NE(all.find("(1024, 768, 32, "), std::string::npos) << all;
    ASSERT_FALSE(orv::g_DisplayModes.empty());
    EXPECT_EQ(orv::g_DisplayModes[0].bits, 32u);
}

namespace
{

// The same application object drawing on a recording device of the window's size.
class cGameFrameTest : public orv_test::cGameRecordingTest
{
protected:
    void SetUp() override
    {
        cGameRecordingTest::SetUp();
        InitDevice();
        d3d8gl::RecordLog().Clear();
    }
    size_t Count(const char* call) const { return d3d8gl::RecordLog().Count(call); }
};

// Clears to a colour, as the start-up's widgets do.
class cClearingWidget : public cRecordingWidget
{
public:
    using cRecordingWidget::cRecordingWidget;
    void Render() override
    {
        orv::g_pRender->SetClearColor(1.0f, 0.5f, 0.0f, 1.0f);
        orv::g_pRender->Clear(orv::cRender::e_ClearTarget);
        ++renders;
    }
    int renders = 0;
};

} // namespace

TEST_F(cGameFrameTest, FrameDrawsTheFocusedWidgetOrClearsToBlack)
{
    RunFrame(0.01);
    EXPECT_EQ(Count("BeginScene"), 1u);
    EXPECT_EQ(Count("Clear(0, 1, 0, "), 1u) << d3d8gl::RecordLog().Dump();
    EXPECT_EQ(Count("EndScene"), 1u);
    EXPECT_EQ(Count("Present"), 1u);

    auto* widget = new cClearingWidget("clear");
    m_pGame->SetFocusWidget("clear");
    d3d8gl::RecordLog().Clear();
    RunFrame(0.01);
    EXPECT_EQ(widget->renders, 1);
    // 0xFFFF7F00: each channel truncated from value x 255.
    EXPECT_EQ(Count("Clear(0, 1, 4294934272, "), 1u) << d3d8gl::RecordLog().Dump();
    EXPECT_EQ(Count("Present"), 1u);
    // While paused the widget is still drawn.
    m_pGame->PauseWidget(true);
    RunFrame(0.01);
    EXPECT_EQ(widget->renders, 2);
}

TEST_F(cGameFrameTest, RefusedFramesStillRunInputTickAndUpdate)
{
    auto* widget = new cClearingWidget("clear");
    m_pGame->SetFocusWidget("clear");
    d3d8gl::LastRecordDevice()->SimulateLoss(1);
    RunFrame(0.1); // drawn; the present finds the device lost
    d3d8gl::RecordLog().Clear();
    m_Input.queued = {{orv::cInput::e_KeyDown, 30}};
    RunFrame(0.1); // still lost: nothing drawn or presented
    RunFrame(0.1); // not reset: reset, frame skipped
    EXPECT_EQ(widget->renders, 1);
    EXPECT_EQ(Count("Present"), 0u);
    EXPECT_EQ(widget->updates, 3);
    EXPECT_EQ(widget->ticks, 2);
    EXPECT_EQ(widget->inputs.size(), 1u);
    RunFrame(0.1); // usable again
    EXPECT_EQ(widget->renders, 2);
    EXPECT_EQ(Count("Present"), 1u);
    const std::string log = m_Log.All();
    EXPECT_NE(log.find("text cRender: SwapBuffers. Device lost"), std::string::npos);
    EXPECT_NE(log.find("text cRender: Begin. TestCooperativeLevel return 'device lost'"), std::string::npos);
    EXPECT_NE(log.find("text cRender: Begin. TestCooperativeLevel return 'device not reset'"),
              std::string::npos);
}

namespace
{

// Says its picture is unchanged while `still` is set.
class cStillWidget : public cClearingWidget
{
public:
    using cClearingWidget::cClearingWidget;
    bool IsPictureUnchanged() const override { return still; }
    bool still = false;
};

} // namespace

TEST_F(cGameFrameTest, AnUnchangedPictureIsNotDrawnAgainUnlessInputCame)
{
    auto* widget = new cStillWidget("still");
    m_pGame->SetFocusWidget("still");
    RunFrame(0.1);
    EXPECT_EQ(widget->renders, 1);
    widget->still = true;
    d3d8gl::RecordLog().Clear();
    RunFrame(0.1);
    RunFrame(0.1);
    // Nothing drawn or presented, but the widget still ran its step and update.
    EXPECT_EQ(widget->renders, 1);
    EXPECT_EQ(Count("BeginScene"), 0u);
    EXPECT_EQ(Count("Present"), 0u);
    EXPECT_EQ(widget->updates, 3);
    EXPECT_EQ(widget->ticks, 2); // the first frame had no time yet
    // An event may have changed what the GUI shows: the next frame is drawn though the widget is still.
    m_Input.queued = {{orv::cInput::e_KeyDown, 30}};
    RunFrame(0.1); // polls the event, not yet drawn
    EXPECT_EQ(widget->renders, 1);
    RunFrame(0.1);
    EXPECT_EQ(widget->renders, 2);
    EXPECT_EQ(Count("Present"), 1u);
    RunFrame(0.1);
    EXPECT_EQ(widget->renders, 2);
    widget->still = false;
    RunFrame(0.1);
    EXPECT_EQ(widget->renders, 3);
}
