#pragma once
// A renderer over the recording device, with the device's calls and the log captured.
#include <gtest/gtest.h>

#include <string>

#include "core/file_test_util.h"
#include "graphics/render.h"
#include "platform/d3d8_record.h"

namespace orv_test
{

class cRecordRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pOldSink = orv::SetLogSink(&m_Log);
        d3d8gl::ResetRecording();
        m_OldFactory = d3d8gl::SetDirect3DFactory(&d3d8gl::RecordDirect3DCreate8);
        orv::CreateRender();
    }
    void TearDown() override
    {
        if (orv::g_pRender) orv::g_pRender->Free();
        orv::DestroyRender();
        d3d8gl::SetDirect3DFactory(m_OldFactory);
        orv::SetLogSink(m_pOldSink);
    }

    // Init with these settings and a drawing area as the window would give; the log and the calls
    // start empty afterwards.
    int Init(const orv::cRender::cSettings& settings = orv::cRender::cSettings(), bool clear = true)
    {
        const int result = orv::g_pRender->Init(settings);
        orv::g_pRender->m_Viewport = recti(0, 0, 800, 600);
        if (clear) Clear();
        return result;
    }
    void Clear()
    {
        m_Log.entries.clear();
        Calls().Clear();
    }
    static d3d8gl::cCallLog& Calls() { return d3d8gl::RecordLog(); }
    static orv::cRender& Render() { return *orv::g_pRender; }
    // A render state as the last recording device holds it; 0xDEAD if the device leaves it unset.
    static d3d8gl::DWORD RenderState(d3d8gl::D3DRENDERSTATETYPE state)
    {
        d3d8gl::DWORD value = 0xDEAD;
        d3d8gl::LastRecordDevice()->GetRenderState(state, &value);
        return value;
    }
    // Whether a log entry contains the text.
    bool Logged(const std::string& text) const { return m_Log.All().find(text) != std::string::npos; }

    cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
    d3d8gl::Direct3DFactory m_OldFactory = nullptr;
};

} // namespace orv_test
