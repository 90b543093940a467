#pragma once
// The application object on a temporary home, with an injected clock, injected input events and
// widgets that record what the frame routine does to them.
#include <SDL.h>

#include "core/game.h"
#include "core/widget.h"
#include "file_test_util.h"
#include "platform/counter.h"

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
    void Poll(cEventList* events) override
    {
        if (events)
            events->insert(events->end(), queued.begin(), queued.end());
        else
            ++flushes;
        queued.clear();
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
        setenv("SDL_VIDEODRIVER", m_szVideoDriver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        wnd::ResetMessageQueue();
        wnd::SetTestClock(&m_Ticks, 1000000);
        orv::g_fStepAccumulator = 0.0f;
        orv::cGame::cSettings settings;
        settings.strTitle = "Kelvaro 2";
        settings.strClassName = "Kelvaro2";
        m_pGame = new orv::cGame(settings);
        orv::g_pInput = &m_Input;
        orv::g_nCounterPrevious = m_Ticks;
    }
    void TearDown() override
    {
        orv::g_pInput = nullptr;
        delete m_pGame;
        orv::g_pGame = nullptr;
        wnd::SetTestClock(nullptr);
        wnd::ResetMessageQueue();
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
    std::int64_t m_Ticks = 5000000;
    cFakeInput m_Input;
    orv::cGame* m_pGame = nullptr;
};

} // namespace orv_test
