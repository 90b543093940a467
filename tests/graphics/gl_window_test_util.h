#pragma once
// Pieces of the tests that draw on the OpenGL device in a real window (they need a display).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "core/file_test_util.h"
#include "core/game.h"
#include "graphics/render.h"
#include "platform/d3d8.h"
#include "platform/window.h"
#include "skip_or_fail.h"

namespace orv_test
{

// A pixel read back from the frame.
struct cRGB
{
    int r, g, b;
};

// Brings video up for a suite drawing on the device's own window; false without a display or driver. Video
// stays initialised: a GL driver unloaded before exit leaves the leak checker with frames it cannot name, so
// the driver's own allocations could not be suppressed.
inline bool InitVideo()
{
    return HasXDisplay() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The renderer over the OpenGL device with the application's window to draw into, the log captured.
class cGLWindowTest : public ::testing::Test
{
protected:
    static constexpr int c_nWidth = 320, c_nHeight = 240;

    void SetUp() override
    {
        m_pOldSink = orv::SetLogSink(&m_Log);
        ORV_SKIP_UNLESS(HasXDisplay(), "no X display");
        static const bool registered = RegisterWindowClass();
        ORV_SKIP_UNLESS(registered, "no video: " << SDL_GetError());
        m_bRegistered = true;
        m_OldFactory = d3d8gl::SetDirect3DFactory(nullptr);
        orv::CreateRender();
    }
    void TearDown() override
    {
        if (orv::g_pRender)
        {
            orv::g_pRender->Free();
            orv::DestroyRender();
        }
        if (orv::g_hWnd) wnd::DestroyWindow(orv::g_hWnd);
        orv::g_hWnd = nullptr;
        // The class stays registered: shutting the video system down would unload the GL driver,
        // whose own allocations then show up as leaks of an unknown module.
        if (m_bRegistered) d3d8gl::SetDirect3DFactory(m_OldFactory);
        orv::SetLogSink(m_pOldSink);
    }

    // Opens and shows the application's window, trying the pixel formats in turn.
    static void OpenWindow(const char* title, int width = c_nWidth, int height = c_nHeight)
    {
        for (int attempt = 0; !orv::g_hWnd && d3d8gl::PrepareWindowAttributes(32, true, false, 0, attempt);
             ++attempt)
            orv::g_hWnd =
                wnd::CreateWindowEx(0, c_szClass, title, wnd::WS_CAPTION, 10, 20, width, height);
        ASSERT_NE(orv::g_hWnd, nullptr);
        wnd::ShowWindow(orv::g_hWnd, wnd::SW_SHOWNORMAL);
    }

    cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
    d3d8gl::Direct3DFactory m_OldFactory = nullptr;
    bool m_bRegistered = false;

private:
    static constexpr const char* c_szClass = "GLWindowTest";

    static bool RegisterWindowClass()
    {
        wnd::cWindowClass wc;
        wc.proc = [](wnd::HWND h, unsigned m, wnd::WPARAM w, wnd::LPARAM l)
        { return wnd::DefWindowProc(h, m, w, l); };
        wc.className = c_szClass;
        return wnd::RegisterClass(wc) != 0;
    }
};

} // namespace orv_test
