// The application object's main loop, frame routine, frame timing, focus and handler table.
#include <ctime>
#include <sys/time.h>

#include "core/engine_managers.h"
#include "core/game.h"
#include "core/log.h"
#include "core/widget.h"
#include "graphics/render.h"
#include "gui/gui.h"
#include "platform/counter.h"
#include "platform/window.h"

namespace orv
{

namespace
{

constexpr int c_nKeyPrintScreen = 183;
constexpr int c_nKeyGrave = 41;

void TimerProc(wnd::HWND, unsigned, std::uintptr_t, std::uint32_t)
{
    if (g_pGame)
    {
        g_pGame->m_nFPS = g_pGame->m_nFrames * 2;
        g_pGame->m_nFrames = 0;
    }
}

} // namespace

int cGame::Run()
{
    const std::uintptr_t timer = wnd::SetTimer(nullptr, 0, 500, TimerProc);
    g_nCounterPrevious = wnd::QueryPerformanceCounter();
    m_fFrameTime = 0.0f;
    wnd::cMessage msg;
    for (;;)
    {
        if (wnd::PeekMessage(&msg, true))
        {
            if (msg.message == wnd::WM_QUIT) break;
            wnd::TranslateMessage(msg);
            wnd::DispatchMessage(msg);
            continue;
        }
        if (m_bActive || m_bRunInactive)
        {
            Frame();
            UpdateTime();
            continue;
        }
        wnd::WaitMessage();
        // The time spent waiting is no frame's, and what the devices buffered meanwhile is stale.
        g_nCounterPrevious = wnd::QueryPerformanceCounter();
        m_fFrameTime = 0.0f;
        if (g_pInput) g_pInput->Poll(nullptr);
    }
    wnd::KillTimer(nullptr, timer);
    return static_cast<int>(msg.wParam);
}

void cGame::UpdateTime()
{
    const std::int64_t counter = wnd::QueryPerformanceCounter();
    const std::int64_t frequency = g_nCounterFrequency > 0 ? g_nCounterFrequency : 1;
    m_fFrameTime = static_cast<float>(static_cast<double>(counter - g_nCounterPrevious) /
                                      static_cast<double>(frequency));
    // A float sum stops growing by small frames after a few days; the double keeps the clock true.
    m_dTotalTime += m_fFrameTime;
    m_fTotalTime = static_cast<float>(m_dTotalTime);
    g_nCounterPrevious = counter;
    ++m_nFrames;

    const unsigned i = m_nFrameTimeIndex;
    m_FrameTimes[i] = i == 0 ? m_fFrameTime : std::min(m_fFrameTime, 2.0f * m_FrameTimes[i - 1]);
    m_nFrameTimeIndex = i + 1 < m_FrameTimes.size() ? i + 1 : 0;
    float sum = 0.0f;
    for (float t : m_FrameTimes)
        sum += t;
    m_fMeanFrameTime = sum / static_cast<float>(m_FrameTimes.size());
}

void cGame::OfferEvent(const cInput::cEvent& event, bool update)
{
    bool consumed = false;
    switch (event.kind)
    {
    case cInput::e_KeyDown:
        if (event.value == c_nKeyPrintScreen)
        {
            TakeScreenShot();
            consumed = true;
        }
        else if (event.value == c_nKeyGrave && !m_bConsoleEnabled)
            consumed = true;
        else
            consumed =
                (HasConsole() && ConsoleKeyDown(event.value)) || (m_pGUI && m_pGUI->OnKeyDown(event.value));
        break;
    case cInput::e_KeyUp:
        consumed = m_pGUI && m_pGUI->OnKeyUp(event.value);
        break;
    case cInput::e_MouseButtonDown:
        consumed = m_pGUI && m_pGUI->OnMouseButton(0, event.value, m_nCursorX, m_nCursorY);
        break;
    case cInput::e_MouseButtonUp:
        // The GUI packs the release's position into its message itself, clamped to 16 bits.
        consumed = m_pGUI && m_pGUI->OnMouseButton(1, event.value, m_nCursorX, m_nCursorY);
        break;
    case cInput::e_MouseMove:
        consumed = m_pGUI && m_pGUI->OnMouseMove(m_nCursorX, m_nCursorY);
        break;
    case cInput::e_MouseWheel:
        consumed = m_pGUI && m_pGUI->OnMouseWheel(event.value, m_nCursorX, m_nCursorY);
        break;
    default:
        break;
    }
    // Checked again: a console command or a tick may have moved the focus during the frame.
    if (!consumed && update && m_pFocusWidget) m_pFocusWidget->OnInput(event.kind, event.value);
}

void cGame::Frame()
{
    const float dt = m_fFrameTime;
    const bool update = m_pFocusWidget && m_nPause == 0;

    // A picture that cannot have changed is not drawn again (the loading screen shows each file for
    // several updates, and software drawing pays for every pixel of every frame). Input may change
    // what the GUI shows, so the frame after any event is drawn.
    const bool unchanged =
        m_pFocusWidget && !m_bFrameHadInput && IsConsoleAtRest() && m_pFocusWidget->IsPictureUnchanged();
    const int begin = unchanged ? 6 : g_pRender ? g_pRender->Begin() : 3;
    if (begin == 0)
    {
        if (m_pFocusWidget)
            m_pFocusWidget->Render();
        else
        {
            g_pRender->SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            g_pRender->Clear(cRender::e_ClearTarget);
        }
        if (HasConsole() && g_pLog)
            DrawConsole(g_pLog->m_iConsoleBack0, g_pLog->m_iConsoleBack1, g_pLog->m_iConsoleFont, dt);
        g_pRender->End();
    }

    // The pointer is held in the window only while the widget steers by it: in the menus a player
    // can leave the window.
    wnd::SetRelativeMouseMode(update && m_bActive && m_pFocusWidget->HoldsPointer());
    // Where the cursor cannot be read, the last position it had serves.
    GetClientCursorPos(&m_nCursorX, &m_nCursorY);

    m_Events.clear();
    if (g_pInput) g_pInput->Poll(&m_Events);
    for (const cInput::cEvent& event : m_Events)
        OfferEvent(event, update);
    m_bFrameHadInput = !m_Events.empty();

    g_fStepAccumulator += dt;
    if (g_fStepAccumulator >= c_fFixedStep)
    {
        if (update && m_pFocusWidget) m_pFocusWidget->Tick();
        if (m_pGUI) m_pGUI->Update(c_fFixedStep);
        // At most one step per frame: a slow frame never runs a burst of catch-up ticks.
        while (g_fStepAccumulator >= c_fFixedStep)
            g_fStepAccumulator -= c_fFixedStep;
    }

    if (update && m_pFocusWidget) m_pFocusWidget->Update(dt);
    if (begin == 0) g_pRender->SwapBuffers();
    m_Events.clear();
}

void cGame::OnChar(int c)
{
    if (HasConsole() && ConsoleChar(c)) return;
    if (m_pGUI && m_pGUI->OnChar(c)) return;
    if (m_pFocusWidget && m_nPause == 0) m_pFocusWidget->OnInput(cInput::e_Char, c);
}

void cGame::SetFocusWidget(const string& name)
{
    if (m_pFocusWidget && m_pFocusWidget->GetName() == name)
    {
        LogWarn("cGame", "Widget with name '%s' is focused already.\n", name);
        return;
    }
    if (m_pFocusWidget) m_pFocusWidget->OnDeactivate();
    m_pFocusWidget = nullptr;
    for (cWidget* widget : m_Widgets)
        if (widget && widget->GetName() == name)
        {
            m_pFocusWidget = widget;
            m_nPause = 0;
            widget->OnActivate();
            LogText("cGame", "Set focus to widget with name '%s'.\n", name);
            return;
        }
    LogWarn("cGame", "Widget with name '%s' not found.\n", name);
}

int cGame::PauseWidget(bool pause)
{
    const int step = pause ? 1 : -1;
    m_nPause += step;
    if (m_nPause < 0) m_nPause = 0;
    return step;
}

bool cGame::SetMessageHandler(unsigned id, MessageHandler handler)
{
    for (cHandler& entry : m_Handlers)
        if (entry.id == id)
        {
            entry.handler = handler;
            return true;
        }
    m_Handlers.push_back({id, handler});
    return true;
}

bool cGame::OnRegisteredMessage(unsigned message, wnd::WPARAM wParam, wnd::LPARAM lParam,
                                wnd::LRESULT* result)
{
    for (const cHandler& entry : m_Handlers)
        if (entry.id == message && entry.handler)
        {
            *result = entry.handler(wParam, lParam);
            return true;
        }
    return false;
}

float cGame::GetTimeOfDay()
{
    timeval now;
    gettimeofday(&now, nullptr);
    const std::time_t seconds = now.tv_sec;
    std::tm local;
    localtime_r(&seconds, &local);
    return static_cast<float>(now.tv_usec / 1000) / 1000.0f + static_cast<float>(local.tm_sec) +
           60.0f * static_cast<float>(local.tm_min) + 3600.0f * static_cast<float>(local.tm_hour);
}

} // namespace orv
