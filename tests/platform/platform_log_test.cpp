// The platform layers' own way of reporting: formatted entries reach the callback the layer above
// installed, whatever their length; a device problem arrives the same way.
#include "platform/platform_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d8_record.h"

namespace
{

// Log entries are collected in this list as finished strings, which the tests then compare. The
// fixture installs Capture before a test and puts the former callback back afterwards. One test
// logs directly; the other makes the Direct3D 8 layer refuse a Reset and looks for its warning.
std::vector<std::string> g_Entries;

void Capture(platform::eLogLevel level, const char* sender, const char* text)
{
    // A level other than e_LogError is written as a warning. The text keeps its own line end.
    g_Entries.push_back(std::string(level == platform::e_LogError ? "error " : "warning ") + sender + ": " +
                        text);
}

class PlatformLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Entries.clear();
        m_Old = platform::SetLogCallback(&Capture);
    }
    // Setting a callback returns the one before, which shows that Capture was still installed.
    void TearDown() override { EXPECT_EQ(platform::SetLogCallback(m_Old), &Capture); }
    platform::LogCallback m_Old = nullptr;
};

TEST_F(PlatformLogTest, EntriesArriveFormattedWithTheirLevelAndSender)
{
    // Long enough to show an entry cut to a small fixed buffer.
    const std::string longText(3000, 'x');
    platform::LogError("layer", "%d of %s failed (0x%X)\n", 3, "seven", 0x8CDu);
    platform::LogWarn("other", "%s|\n", longText.c_str());
    ASSERT_EQ(g_Entries.size(), 2u);
    EXPECT_EQ(g_Entries[0], "error layer: 3 of seven failed (0x8CD)\n");
    EXPECT_EQ(g_Entries[1], "warning other: " + longText + "|\n");
}

TEST_F(PlatformLogTest, TheDeviceLayerReportsThroughIt)
{
    using namespace d3d8gl;
    ResetRecording();
    Direct3D8* d3d = RecordDirect3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS p{};
    p.Windowed = TRUE;
    p.BackBufferCount = 1;
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    Device8* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3D_OK);
    Texture8* target = nullptr;
    ASSERT_EQ(
        device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
        D3D_OK);
    // The render target lives in the default pool and is still held, so Reset must refuse and
    // report one object.
    EXPECT_EQ(device->Reset(&p), D3DERR_INVALIDCALL);
    target->Release();
    device->Release();
    d3d->Release();
    ASSERT_EQ(g_Entries.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // the rest of the message is left open.
    EXPECT_EQ(g_Entries[0].rfind("warning d3d8gl: Reset refused: 1 objects of the default pool", 0), 0u)
        << g_Entries[0];
}

} // namespace
