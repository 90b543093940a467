#pragma once
// The renderer over the OpenGL device with a real window to draw into (skipped without a display), the
// log captured.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/file_test_util.h"
#include "core/game.h"
#include "graphics/render.h"
#include "platform/d3d8.h"
#include "platform/window.h"

namespace orv_test
{

class cGLWindowTest : public ::testing::Test
{
protected:
    static constexpr int c_nWidth = 320, c_nHeight = 240;

    void SetUp() override
    {
        m_pOldSink = orv::SetLogSink(&m_Log);
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        static const bool registered = RegisterWindowClass();
        if (!registered) GTEST_SKIP() << "no video";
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
    static void OpenWindow(const char* title)
    {
        for (int attempt = 0; !orv::g_hWnd && d3d8gl::PrepareWindowAttributes(32, true, false, 0, attempt);
             ++attempt)
            orv::g_hWnd =
                wnd::CreateWindowEx(0, c_szClass, title, wnd::WS_CAPTION, 10, 20, c_nWidth, c_nHeight);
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
