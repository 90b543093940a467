#pragma once
// The application object on a temporary home, with an injected clock, injected input events and
// widgets that record what the frame routine does to them.
#include <SDL.h>

#include "core/game.h"
#include "core/widget.h"
#include "file_test_util.h"
#include "graphics/render.h"
#include "platform/counter.h"
#include "platform/d3d8_record.h"

namespace orv_test
{

// Counts every slot the frame routine calls.
class cRecordingWidget : public orv::cWidget
{
public:
    explicit cRecordingWidget(const orv::string& name) : orv::cWidget(name) {}
    void Tick() override { ++ticks; }
    void Update(float dt) override
    {
        ++updates;
        lastDt = dt;
        if (onUpdate) onUpdate(*this);
    }
    void OnActivate() override { ++activations; }
    void OnDeactivate() override { ++deactivations; }
    void OnInput(int kind, int value) override { inputs.push_back({kind, value}); }

    int ticks = 0, updates = 0, activations = 0, deactivations = 0;
    float lastDt = -1.0f;
    std::vector<orv::cInput::cEvent> inputs;
    void (*onUpdate)(cRecordingWidget&) = nullptr;
};

// Hands out the events a test queued for the next poll.
class cFakeInput : public orv::cInput
{
public:
    bool Poll(cEventList* events) override
    {
        if (events)
            events->insert(events->end(), queued.begin(), queued.end());
        else
            ++flushes;
        queued.clear();
        return true;
    }
    cEventList queued;
    int flushes = 0;
};

class cGameTest : public cTempHomeTest
{
protected:
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        // No real display or sound device: the dummy drivers make the tests the same everywhere.
        m_VideoDriver.emplace("SDL_VIDEODRIVER", m_szVideoDriver);
        m_AudioDriver.emplace("SDL_AUDIODRIVER", "dummy");
        wnd::ResetMessageQueue();
        wnd::SetTestClock(&m_Ticks, 1000000);
        orv::g_fStepAccumulator = 0.0f;
        orv::cGame::cSettings settings;
        settings.strTitle = "Kelvaro 2";
        settings.strClassName = "Kelvaro2";
        m_pGame = new orv::cGame(settings);
        // The real input manager steps aside for the fake and comes back to be destroyed.
        m_pRealInput = orv::g_pInput;
        orv::g_pInput = &m_Input;
        orv::g_nCounterPrevious = m_Ticks;
    }
    void TearDown() override
    {
        orv::g_pInput = m_pRealInput;
        delete m_pGame;
        orv::g_pGame = nullptr;
        wnd::SetTestClock(nullptr);
        wnd::ResetMessageQueue();
        m_AudioDriver.reset();
        m_VideoDriver.reset();
        cTempHomeTest::TearDown();
    }

    // One turn of the loop: a frame, then the clock moves on and the frame is timed.
    void RunFrame(double seconds)
    {
        m_pGame->Frame();
        m_Ticks += static_cast<std::int64_t>(seconds * 1000000.0 + 0.5);
        m_pGame->UpdateTime();
    }

    const char* m_szVideoDriver = "dummy";
    std::optional<cScopedEnv> m_VideoDriver, m_AudioDriver;
    std::int64_t m_Ticks = 5000000;
    cFakeInput m_Input;
    orv::cInput* m_pRealInput = nullptr;
    orv::cGame* m_pGame = nullptr;
};

// The same application object on a recording device, made by the renderer whenever it asks for one.
class cGameRecordingTest : public cGameTest
{
protected:
    void SetUp() override
    {
        d3d8gl::ResetRecording();
        d3d8gl::SetDirect3DFactory(&d3d8gl::RecordDirect3DCreate8);
        cGameTest::SetUp();
    }
    void TearDown() override
    {
        if (orv::g_hWnd) m_pGame->DestroyWindow();
        if (orv::g_pRender) orv::g_pRender->Free();
        cGameTest::TearDown();
        d3d8gl::SetDirect3DFactory(nullptr);
    }
    // A device of the window's size, without a window.
    void InitDevice()
    {
        ASSERT_NE(orv::g_pRender, nullptr);
        ASSERT_EQ(orv::g_pRender->Init(orv::cRender::cSettings()), 0) << m_Log.All();
        m_pGame->OnSize(800, 600);
    }
};

} // namespace orv_test
