#pragma once
// Shared pieces of the benchmarks.
#include "core/game.h"
#include "core/log.h"
#include "graphics/render.h"
#include "platform/d3d8.h"
#include "platform/d3d8_core.h"
#include "platform/d3d8_record.h"
#include "platform/heap.h"
#include "platform/window.h"

namespace orv_bench
{

// The heap behaves as in the program, which raises the trim threshold first thing in main.
inline const bool g_bHeapTrimThreshold = platform::SetHeapTrimThreshold();

// Drops every log entry, so that the log costs nothing and keeps the report readable.
class cSilentSink final : public orv::cLogSink
{
public:
    void Message(const char*, const char*, const char*, const char*, const orv::cFormatArg*,
                 const orv::cFormatArg*, const orv::cFormatArg*, const orv::cFormatArg*) override
    {
    }
    void Print(const char*, const orv::cFormatArg* const[8]) override {}
};

// A renderer over the recording device with its call log off, so that the device costs next to nothing;
// a frame is begun for the benchmark's draws.
class cQuietRenderer
{
public:
    cQuietRenderer()
    {
        m_pOldSink = orv::SetLogSink(&m_Sink);
        d3d8gl::ResetRecording();
        d3d8gl::SetDirect3DFactory(&d3d8gl::RecordDirect3DCreate8);
        orv::CreateRender();
        orv::g_pRender->Init(orv::cRender::cSettings());
        orv::g_pRender->m_Viewport = recti(0, 0, 800, 600);
        if (auto* device = dynamic_cast<d3d8gl::cDeviceCore*>(orv::g_pRender->GetDevice()))
            device->SetCallLog(nullptr);
        orv::g_pRender->Begin();
    }
    ~cQuietRenderer()
    {
        orv::g_pRender->End();
        orv::g_pRender->Free();
        orv::DestroyRender();
        d3d8gl::SetDirect3DFactory(nullptr);
        orv::SetLogSink(m_pOldSink);
    }
    cQuietRenderer(const cQuietRenderer&) = delete;
    cQuietRenderer& operator=(const cQuietRenderer&) = delete;

private:
    cSilentSink m_Sink;
    orv::cLogSink* m_pOldSink = nullptr;
};

// A windowed 1024 x 768 window of the given class made as the program makes its own (the device
// layer's attributes first, falling back step by step), shown and held in orv::g_hWnd.
inline bool OpenBenchWindow(const char* className, int width = 1024, int height = 768)
{
    wnd::cWindowClass wc;
    wc.proc = [](wnd::HWND h, unsigned m, wnd::WPARAM w, wnd::LPARAM l) { return wnd::DefWindowProc(h, m, w, l); };
    wc.className = className;
    if (wnd::RegisterClass(wc) == 0) return false;
    for (int attempt = 0; !orv::g_hWnd && d3d8gl::PrepareWindowAttributes(32, true, false, 0, attempt); ++attempt)
        orv::g_hWnd = wnd::CreateWindowEx(0, className, className, wnd::WS_CAPTION, 0, 0, width, height);
    if (!orv::g_hWnd) return false;
    wnd::ShowWindow(orv::g_hWnd, wnd::SW_SHOWNORMAL);
    return true;
}

} // namespace orv_bench
