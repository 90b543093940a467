// The renderer's device life over the recording device: creation, present parameters and their
// fall-backs, the depth-stencil surface, the frame and the recovery from a lost device, buffers across
// Free and Init, device textures and the screen copy.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/buffer_pool.h"
#include "graphics/render_test_util.h"
#include "platform/platform_log.h"

namespace
{

using namespace d3d8gl;
using orv::cDeviceTexture;
using orv::cImage;
using orv::cRender;

// Adds nothing to the base fixture. The renderer already exists when a test starts, but tests that
// need a device call Init themselves, so RecordConfig can be changed before the device is made.
class RenderDeviceTest : public orv_test::cRecordRenderTest
{
};

// Fills the four settings the tables vary, so a row does not lean on the defaults of cSettings.
// Settings(true, false, 4), for example, is a depth buffer, no stencil, 4 samples and no vsync.
cRender::cSettings Settings(bool depth, bool stencil, int multisample = 0, bool vsync = false)
{
    cRender::cSettings s;
    s.bDepthBuffer = depth;
    s.bStencilBuffer = stencil;
    s.nMultisample = multisample;
    s.bVSync = vsync;
    return s;
}

// A second CreateRender still returns true, so the warning is the only sign that nothing new was
// made. The pointer must stay the same, because other code reaches the renderer through g_pRender.
TEST_F(RenderDeviceTest, CreateRenderTwiceKeepsTheFirst)
{
    cRender* first = orv::g_pRender;
    m_Log.entries.clear();
    EXPECT_TRUE(orv::CreateRender());
    EXPECT_EQ(orv::g_pRender, first);
    ASSERT_EQ(m_Log.entries.size(), 2u);
    EXPECT_EQ(m_Log.entries[0], "warning CreateRender: Already exist\n");
    EXPECT_EQ(m_Log.entries[1], "text CreateRender: Ok\n");
}

// The renderer puts its own log callback into the platform layer for as long as it lives. The
// entry is built from the level, the source and the formatted message: "error", "d3d8gl" and "lost
// 2".
TEST_F(RenderDeviceTest, TheDeviceLayerLogsIntoTheEngineWhileTheRendererLives)
{
    m_Log.entries.clear();
    platform::LogError("d3d8gl", "lost %d\n", 2);
    ASSERT_EQ(m_Log.entries.size(), 1u);
    EXPECT_EQ(m_Log.entries[0], "error d3d8gl: lost 2\n");
    // Once it is gone, the callback before it is back.
    const platform::LogCallback engine = platform::SetLogCallback(nullptr);
    // SetLogCallback returns the callback it replaces, so passing null is how the test reads the
    // current one.
    EXPECT_NE(engine, nullptr);
    // Put back first, so that DestroyRender starts with the callback that was installed while the
    // renderer lived.
    platform::SetLogCallback(engine);
    orv::DestroyRender();
    EXPECT_EQ(platform::SetLogCallback(nullptr), nullptr);
}

// Each row asks for settings on a device with given abilities and lists what Init must settle for.
// A fall-back changes the stored settings as well as the present parameters, so both are checked.
TEST_F(RenderDeviceTest, PresentParameterFallBacks)
{
    struct Case
    {
        const char* name;
        D3DFORMAT desktop;
        // Two separate questions about D24S8: whether the device has the format at all, and
        // whether it goes with the display format. Each has its own warning when the answer is no.
        bool d24s8, d24s8Matches;
        UINT maxSamples;
        cRender::cSettings settings;
        D3DFORMAT backBuffer;
        BOOL autoDepth;
        D3DFORMAT depth;
        // What GetSettings must report after Init, which differs from the request wherever a
        // fall-back took place.
        bool stencilAfter;
        int multisampleAfter;
        D3DSWAPEFFECT swap;
        const char* warning; // null: none
    };
    const char* noStencil =
        "warning cRender: Device does not support stencilbuffer, disabling stencil buffer.\n";
    const char* noMatch = "warning cRender: Depth-stencil format is not compatible with display format, "
                          "disabling stencil buffer.\n";
    const char* noAA =
        "warning cRender: Anti aliasing disabled because hardware/driver lacks necessary caps.\n";
    // Asking for stencil alone still brings a depth buffer: with Settings(false, true) and a D24S8
    // that does not match, stencil is dropped and D16 stays. On the 16-bit desktop the same
    // happens without a warning. The swap effect is COPY unless samples are in use, which Direct3D
    // 8 allows only with DISCARD, or vsync is asked for, which takes COPY_VSYNC.
    const Case cases[] = {
        {"depth only", D3DFMT_X8R8G8B8, true, true, 0, Settings(true, false), D3DFMT_A8R8G8B8, TRUE,
         D3DFMT_D16, false, 0, D3DSWAPEFFECT_COPY, nullptr},
        {"depth and stencil", D3DFMT_X8R8G8B8, true, true, 0, Settings(true, true), D3DFMT_A8R8G8B8, TRUE,
         D3DFMT_D24S8, true, 0, D3DSWAPEFFECT_COPY, nullptr},
        {"no depth", D3DFMT_X8R8G8B8, true, true, 0, Settings(false, false), D3DFMT_A8R8G8B8, FALSE,
         D3DFMT_UNKNOWN, false, 0, D3DSWAPEFFECT_COPY, nullptr},
        {"no D24S8", D3DFMT_X8R8G8B8, false, true, 0, Settings(true, true), D3DFMT_A8R8G8B8, TRUE, D3DFMT_D16,
         false, 0, D3DSWAPEFFECT_COPY, noStencil},
        {"D24S8 does not match", D3DFMT_X8R8G8B8, true, false, 0, Settings(false, true), D3DFMT_A8R8G8B8,
         TRUE, D3DFMT_D16, false, 0, D3DSWAPEFFECT_COPY, noMatch},
        {"16-bit desktop", D3DFMT_R5G6B5, true, true, 0, Settings(false, true), D3DFMT_R5G6B5, TRUE,
         D3DFMT_D16, false, 0, D3DSWAPEFFECT_COPY, nullptr},
        {"no multisampling", D3DFMT_X8R8G8B8, true, true, 0, Settings(true, false, 4), D3DFMT_A8R8G8B8, TRUE,
         D3DFMT_D16, false, 0, D3DSWAPEFFECT_COPY, noAA},
        {"2 samples", D3DFMT_X8R8G8B8, true, true, 4, Settings(true, false, 2), D3DFMT_A8R8G8B8, TRUE,
         D3DFMT_D16, false, 2, D3DSWAPEFFECT_DISCARD, nullptr},
        {"vsync", D3DFMT_X8R8G8B8, true, true, 0, Settings(true, false, 0, true), D3DFMT_A8R8G8B8, TRUE,
         D3DFMT_D16, false, 0, D3DSWAPEFFECT_COPY_VSYNC, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One renderer serves the whole table, so the device of the previous row has to go before
        // the next Init.
        Render().Free();
        // Back to a fresh configuration, so a limit set for one row does not leak into the next.
        RecordConfig() = cRecordConfig();
        RecordConfig().desktopFormat = c.desktop;
        RecordConfig().bD24S8 = c.d24s8;
        RecordConfig().bD24S8Matches = c.d24s8Matches;
        RecordConfig().maxSamples = c.maxSamples;
        // Cleared before Init, because the warnings counted below are the ones Init writes.
        m_Log.entries.clear();
        ASSERT_EQ(Render().Init(c.settings), 0);
        const D3DPRESENT_PARAMETERS& p = Render().GetPresentParameters();
        EXPECT_EQ(p.Windowed, TRUE);
        EXPECT_EQ(p.BackBufferCount, 1u);
        EXPECT_EQ(p.BackBufferFormat, c.backBuffer);
        EXPECT_EQ(p.EnableAutoDepthStencil, c.autoDepth);
        // Without an automatic depth buffer the format field is not compared; the D3DFMT_UNKNOWN
        // in that row only fills the column.
        if (c.autoDepth)
        {
            EXPECT_EQ(p.AutoDepthStencilFormat, c.depth);
        }
        EXPECT_EQ(p.SwapEffect, c.swap);
        EXPECT_EQ(Render().GetSettings().bStencilBuffer, c.stencilAfter);
        EXPECT_EQ(Render().GetSettings().nMultisample, c.multisampleAfter);
        // Compared with the depth buffer the device was given, not with the one asked for: the
        // stencil-only rows expect true here.
        EXPECT_EQ(Render().HasDepthBuffer(), c.autoDepth == TRUE);
        EXPECT_EQ(Render().HasStencilBuffer(), c.stencilAfter);
        int warnings = 0;
        // Only entries that begin with the level count, so the word inside a message does not.
        for (const std::string& e : m_Log.entries)
            warnings += e.rfind("warning", 0) == 0;
        // The exact number catches a second, unexpected warning, which the search for the wanted
        // text below would miss.
        EXPECT_EQ(warnings, c.warning ? 1 : 0) << m_Log.All();
        if (c.warning)
        {
            EXPECT_TRUE(Logged(c.warning)) << m_Log.All();
        }
    }
}

// Pins down the attempts to create a device and the order of the steps in Init. Comparing the
// complete log means that an added, missing or moved step fails the test.
TEST_F(RenderDeviceTest, InitLogsItsStepsAndTriesThreeWays)
{
    // The first two CreateDevice calls fail, so the third attempt is the one that succeeds.
    RecordConfig().nFailCreateDevice = 2;
    m_Log.entries.clear();
    // The false keeps the calls and log entries of Init itself; with the default they would be
    // gone before the checks.
    ASSERT_EQ(Init(cRender::cSettings(), false), 0);
    EXPECT_EQ(Calls().Count("CreateDevice("), 3u);
    // The last number holds the behaviour flags: 64 is hardware vertex processing, 128 mixed and
    // 32 software. The counts show that each was tried once, not in which order.
    EXPECT_EQ(Calls().Count("CreateDevice(0, 1, 64)"), 1u);
    EXPECT_EQ(Calls().Count("CreateDevice(0, 1, 128)"), 1u);
    EXPECT_EQ(Calls().Count("CreateDevice(0, 1, 32)"), 1u);
    const std::vector<std::string> want = {
        "text cRender: Initializing...\n",
        "text   cRender: Fill D3DPRESENT_PARAMETERS structure. Ok\n",
        "text   cRender: Attempt #0 to create Direct3D device\n",
        "text   cRender: Attempt #1 to create Direct3D device\n",
        "text   cRender: Attempt #2 to create Direct3D device\n",
        "text   cRender: Get Direct3D caps. Ok\n",
        "text cRender: Recreate depth&stencil. Get backbuffer surface. Ok\n",
        "text   cRender: Change viewport. Ok\n",
        "text   cRender: Set hardware defaults - ok\n",
        "text   cRender: Set software defaults - ok\n",
    };
    EXPECT_EQ(m_Log.entries, want);
}

TEST_F(RenderDeviceTest, InitFailures)
{
    // As many failures as Init has attempts, so none is left to succeed. Init then returns 3, and
    // Begin gives the same code while there is no device.
    RecordConfig().nFailCreateDevice = 3;
    EXPECT_EQ(Render().Init(cRender::cSettings()), 3);
    EXPECT_FALSE(Render().HasDevice());
    EXPECT_TRUE(Logged("error cRender: Was not able to create Direct3D8 device\n"));
    EXPECT_EQ(Render().Begin(), 3);

    // Without the interface the renderer still exists; Init reports it.
    orv::DestroyRender();
    // Drops the creation failures, so that the result 2 below can only come from the missing
    // interface.
    RecordConfig() = cRecordConfig();
    // Has to be set before CreateRender, since that is where the interface is asked for and its
    // absence logged.
    RecordConfig().bNoInterface = true;
    m_Log.entries.clear();
    orv::CreateRender();
    EXPECT_TRUE(Logged("error cRender: Direct3DCreate8 return NULL. IDirect3D8 driver not found\n"));
    EXPECT_EQ(Render().Init(cRender::cSettings()), 2);
}

// The depth-stencil surface used with render targets is either the one of the back buffer or a
// separate one. A separate one is made when the back buffer is 16-bit or multisampled.
TEST_F(RenderDeviceTest, DepthStencilSurfaceForRenderTargets)
{
    struct Case
    {
        const char* name;
        D3DFORMAT desktop;
        UINT maxSamples;
        cRender::cSettings settings;
        // Makes the device refuse to create depth surfaces, so that the fall-back is reached.
        bool failSurfaces;
        const char* line;
        const char* call; // the device call that makes the surface, null: none
    };
    // In the expected calls 80 is D3DFMT_D16 and 75 is D3DFMT_D24S8. The closing 0 means no
    // multisampling, even in the row with 4 samples: Direct3D 8 wants the same sample count for
    // colour and depth, and a texture used as a target has no samples.
    const Case cases[] = {
        {"16-bit", D3DFMT_R5G6B5, 0, Settings(true, false), false,
         "text cRender: Recreate depth&stencil. Create own 16bit surface. Ok\n",
         "CreateDepthStencilSurface(800, 600, 80, 0)"},
        {"16-bit fails", D3DFMT_R5G6B5, 0, Settings(true, false), true,
         "warning cRender: d3dRecreateDepthStencil. Can't create 16bit depth&stencil surface\n", nullptr},
        {"multisampled", D3DFMT_X8R8G8B8, 4, Settings(true, true, 4), false,
         "text cRender: Recreate depth&stencil. Create own 32bit surface. Ok\n",
         "CreateDepthStencilSurface(800, 600, 75, 0)"},
        {"multisampled fails", D3DFMT_X8R8G8B8, 4, Settings(true, true, 4), true,
         "warning cRender: d3dRecreateDepthStencil. Can't create 32bit depth&stencil surface\n", nullptr},
        {"shared", D3DFMT_X8R8G8B8, 0, Settings(true, false), false,
         "text cRender: Recreate depth&stencil. Get backbuffer surface. Ok\n", nullptr},
        {"none", D3DFMT_X8R8G8B8, 0, Settings(false, false), false,
         "text cRender: Depth&stencil surface not used\n", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Render().Free();
        RecordConfig() = cRecordConfig();
        RecordConfig().desktopFormat = c.desktop;
        RecordConfig().maxSamples = c.maxSamples;
        RecordConfig().bFailDepthSurfaces = c.failSurfaces;
        ASSERT_EQ(Init(c.settings), 0);
        // Called once more by hand, because Init has emptied the recorder. The result is 0 in the
        // failing rows too: a surface that cannot be made is a warning, not an error.
        EXPECT_EQ(Render().d3dRecreateDepthStencil(), 0);
        EXPECT_TRUE(Logged(c.line)) << m_Log.All();
        // With no expected call, the search is by name alone: one refused attempt in the failing
        // rows, and no attempt where the surface is shared or unused.
        if (c.call)
            EXPECT_EQ(Calls().Count(c.call), 1u) << Calls().Dump();
        else
            EXPECT_EQ(Calls().Count("CreateDepthStencilSurface"), c.failSurfaces ? 1u : 0u) << Calls().Dump();
    }
    Render().Free();
    // With the device gone the answer is 3, the code for having no device.
    EXPECT_EQ(Render().d3dRecreateDepthStencil(), 3);
}

// Callers may ask for more than the device has: the renderer masks the request with the buffers
// present, since Direct3D 8 rejects a clear of a missing depth or stencil buffer.
TEST_F(RenderDeviceTest, ClearDropsBitsTheDeviceLacks)
{
    struct Case
    {
        const char* name;
        D3DFORMAT desktop;
        cRender::cSettings settings;
        const char* call;
    };
    // The flags are 1 for the target, 2 for depth and 4 for stencil. Depth and stencil together
    // give 1 + 2 + 4 = 7, depth alone gives 3.
    const Case cases[] = {
        {"depth and stencil", D3DFMT_X8R8G8B8, Settings(true, true), "Clear(0, 7, "},
        {"depth only", D3DFMT_X8R8G8B8, Settings(true, false), "Clear(0, 3, "},
        {"neither", D3DFMT_X8R8G8B8, Settings(false, false), "Clear(0, 1, "},
        // A 16-bit back buffer always has D16, even when no depth was asked for, and never stencil.
        {"16-bit", D3DFMT_R5G6B5, Settings(false, true), "Clear(0, 3, "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Render().Free();
        RecordConfig().desktopFormat = c.desktop;
        ASSERT_EQ(Init(c.settings), 0);
        // The colour is packed as ARGB with fractions cut off: 0.5 * 255 = 127.5 becomes 127, or
        // 0x7F, which makes 0xFFFF7F00.
        Render().SetClearColor(1.0f, 0.5f, 0.0f, 1.0f);
        Render().Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer | cRender::e_ClearStencil);
        ASSERT_EQ(Calls().Count("Clear("), 1u);
        EXPECT_EQ(Calls().Matching("Clear(")[0],
                  std::string(c.call) + std::to_string(0xFFFF7F00u) + ", 1, 0)");
    }
    // Nothing left to clear sends nothing.
    Calls().Clear();
    Render().Free();
    // The last row left a 16-bit desktop, which would bring a D16 buffer and give the depth bit
    // something to clear.
    RecordConfig().desktopFormat = D3DFMT_X8R8G8B8;
    ASSERT_EQ(Init(Settings(false, false)), 0);
    // The only requested bit is masked away, which leaves 0.
    Render().Clear(cRender::e_ClearZBuffer);
    EXPECT_EQ(Calls().Count("Clear("), 0u);
}

// Goes through the format codes and one value past each end of the table. An unknown code must be
// turned down before the device is asked for anything.
TEST_F(RenderDeviceTest, CreateTextureMapsFormatCodes)
{
    ASSERT_EQ(Init(), 0);
    struct Case
    {
        unsigned code;
        int format; // 0: no texture
    };
    // Codes 4 and 5 share a device format, so the mapping cannot be reversed from the device
    // texture. Codes 0 and 10 lie just outside the range.
    const Case cases[] = {
        {0, 0},
        {1, D3DFMT_L8},
        {2, D3DFMT_A8L8},
        {3, D3DFMT_R5G6B5},
        {4, D3DFMT_X8R8G8B8},
        {5, D3DFMT_X8R8G8B8},
        {6, D3DFMT_A8R8G8B8},
        {7, static_cast<int>(D3DFMT_DXT1)},
        {8, static_cast<int>(D3DFMT_DXT3)},
        {9, static_cast<int>(D3DFMT_DXT5)},
        {10, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        Calls().Clear();
        cDeviceTexture desc;
        desc.m_nWidth = 64;
        desc.m_nHeight = 32;
        desc.m_Format = cImage::GetFormatInfo(c.code);
        desc.m_Format.code = static_cast<int>(c.code); // a code outside the table stays itself
        desc.m_nFilter = cRender::e_FilterLinear;
        std::unique_ptr<cDeviceTexture> t = Render().CreateTexture(desc);
        if (!c.format)
        {
            EXPECT_EQ(t, nullptr);
            EXPECT_EQ(Calls().Count("CreateTexture"), 0u);
            // There is no texture to look at in these rows.
            continue;
        }
        ASSERT_NE(t, nullptr);
        // The linear filter uses no mipmaps, hence the one level. The 0 is the usage and the
        // closing 1 the managed pool, whose textures Direct3D restores after a reset.
        EXPECT_EQ(Calls().Count("CreateTexture(64, 32, 1, 0, " + std::to_string(c.format) + ", 1)"), 1u)
            << Calls().Dump();
        EXPECT_EQ(t->m_nWidth, 64u);
        // The texture keeps the engine's code, which still tells 4 from 5 although the device
        // format is the same.
        EXPECT_EQ(t->m_Format.code, static_cast<int>(c.code));
        EXPECT_EQ(t->m_nLevels, 1u);
    }
}

// A filter that uses mipmaps asks for a full chain unless the description names a number of
// levels.
TEST_F(RenderDeviceTest, CreateTextureLevelsFollowTheFilterKind)
{
    ASSERT_EQ(Init(), 0);
    cDeviceTexture desc;
    desc.m_nWidth = 64;
    desc.m_nHeight = 64;
    desc.m_Format = cImage::GetFormatInfo(cImage::e_RGBA);
    desc.m_nFilter = cRender::e_FilterBilinear;
    std::unique_ptr<cDeviceTexture> full = Render().CreateTexture(desc);
    ASSERT_NE(full, nullptr);
    // Level count 0 is Direct3D's request for the complete chain; 21 is D3DFMT_A8R8G8B8.
    EXPECT_EQ(Calls().Count("CreateTexture(64, 64, 0, 0, 21, 1)"), 1u);
    // 64, 32, 16, 8, 4, 2 and 1 make seven levels. The count comes back in the texture although
    // the request said 0.
    EXPECT_EQ(full->m_nLevels, 7u);

    desc.m_nLevels = 3;
    std::unique_ptr<cDeviceTexture> some = Render().CreateTexture(desc);
    ASSERT_NE(some, nullptr);
    EXPECT_EQ(some->m_nLevels, 3u);

    // Read when a texture is made, so it works on the device that is already running.
    RecordConfig().bFailTextures = true;
    EXPECT_EQ(Render().CreateTexture(desc), nullptr);
    Render().Free();
    // Lifted again, so that the last null result is owed to the missing device and not to the
    // simulated failure.
    RecordConfig().bFailTextures = false;
    EXPECT_EQ(Render().CreateTexture(desc), nullptr);
}

// A target is made in the format of the back buffer, whatever the desktop gives. The texture is
// local to the loop body and therefore gone before the next Free.
TEST_F(RenderDeviceTest, RenderTargetsTakeTheBackBufferFormat)
{
    for (D3DFORMAT desktop : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    {
        Render().Free();
        RecordConfig().desktopFormat = desktop;
        ASSERT_EQ(Init(), 0);
        std::unique_ptr<cDeviceTexture> rt = Render().CreateRenderTarget(256, 128);
        ASSERT_NE(rt, nullptr);
        const D3DFORMAT back = Render().GetPresentParameters().BackBufferFormat;
        // Usage 1 marks a render target and the closing 0 is the default pool. Resources in that
        // pool do not survive a reset, which is why targets need an owner that makes them again.
        EXPECT_EQ(Calls().Count("CreateTexture(256, 128, 1, 1, " + std::to_string(back) + ", 0)"), 1u)
            << Calls().Dump();
        EXPECT_EQ(rt->m_Format.code, desktop == D3DFMT_R5G6B5 ? cImage::e_R5G6B5 : cImage::e_RGBA);
        EXPECT_EQ(rt->m_nFilter, cRender::e_FilterLinear);
        EXPECT_EQ(rt->m_nAddress, 1);
        EXPECT_EQ(rt->m_nDepth, 1u);
    }
}

// The texture manager's part in a reset: it holds a render target it gives up and makes again.
class cTargets final : public cRender::cRenderTargetOwner
{
public:
    // Runs before the device is reset. With keep set the texture lives on, and Direct3D 8 refuses
    // a reset while a resource in the default pool exists.
    void ReleaseRenderTargets() override
    {
        ++released;
        if (!keep) target.reset();
    }
    // Runs only after a reset that worked, when textures can be made again. The assignment also
    // frees whatever target was still held.
    void RestoreRenderTargets() override
    {
        ++restored;
        target = orv::g_pRender->CreateRenderTarget(128, 128);
    }
    std::unique_ptr<cDeviceTexture> target;
    bool keep = false; // a careless owner: its target keeps the reset from succeeding
    int released = 0, restored = 0;
};

// Follows one loss from the swap that notices it, through the frames that wait, to the first frame
// that draws again. Begin returns 5 while the device is still lost and 6 when the frame is skipped
// for the reset.
TEST_F(RenderDeviceTest, LostDeviceComesBackThroughReset)
{
    ASSERT_EQ(Init(), 0);
    cTargets targets;
    // The renderer keeps a pointer to this local object, so it is taken out again at the end of
    // the test.
    Render().SetRenderTargetOwner(&targets);
    targets.target = Render().CreateRenderTarget(128, 128);
    ASSERT_NE(targets.target, nullptr);
    // A dynamic buffer sits in the default pool, so the renderer has to drop and remake it around
    // the reset.
    cRender::cBuffer* dynamic = Render().CreateVertexBuffer(256, cRender::e_UsageDynamic);
    ASSERT_TRUE(dynamic->HasDeviceBuffer());

    // A frame that draws into the target and back leaves no reference behind.
    ASSERT_EQ(Render().Begin(), 0);
    Render().SetRenderTarget(targets.target.get());
    Render().SetRenderTarget(nullptr);
    Render().End();
    // The device answers "lost" twice before "not reset", which matches the two results of 5
    // below.
    LastRecordDevice()->SimulateLoss(2);
    m_Log.entries.clear();
    Render().SwapBuffers();
    EXPECT_TRUE(Render().IsLost());
    EXPECT_EQ(m_Log.entries, std::vector<std::string>{"text cRender: SwapBuffers. Device lost\n"});

    m_Log.entries.clear();
    EXPECT_EQ(Render().Begin(), 5);
    EXPECT_EQ(Render().Begin(), 5);
    // Waiting releases nothing; the targets go only once a reset is possible.
    EXPECT_EQ(targets.released, 0);
    EXPECT_EQ(Render().Begin(), 6); // not reset: reset, and this frame is skipped
    EXPECT_EQ(targets.released, 1);
    EXPECT_EQ(targets.restored, 1);
    EXPECT_NE(targets.target, nullptr);
    // The flag outlives the reset that worked. It falls only when the next Begin finds the device
    // usable.
    EXPECT_TRUE(Render().IsLost());
    EXPECT_EQ(Render().Begin(), 0); // tested once more, usable, drawn
    EXPECT_FALSE(Render().IsLost());
    Render().End();
    // The defaults are sent again because a reset loses the device's states. The last Begin logs
    // nothing. The depth surface comes after the defaults here, while Init makes it before them.
    const std::vector<std::string> want = {
        "text cRender: Begin. TestCooperativeLevel return 'device lost'\n",
        "text cRender: Begin. TestCooperativeLevel return 'device lost'\n",
        "text cRender: Begin. TestCooperativeLevel return 'device not reset'\n",
        "text   cRender: Set hardware defaults - ok\n",
        "text   cRender: Set software defaults - ok\n",
        "text cRender: Recreate depth&stencil. Get backbuffer surface. Ok\n",
    };
    EXPECT_EQ(m_Log.entries, want);
    EXPECT_EQ(Calls().Count("Reset("), 1u);
    // The dynamic buffer has a new, empty device buffer of its size.
    ASSERT_TRUE(dynamic->HasDeviceBuffer());
    // One creation from the start of the test and one after the reset; the recorder was not
    // cleared in between. 512 is the dynamic usage flag.
    EXPECT_EQ(Calls().Count("CreateVertexBuffer(256, 512, 0, 0)"), 2u) << Calls().Dump();
    Render().DeleteBuffer(dynamic);
    Render().SetRenderTargetOwner(nullptr);
}

// The release must happen once per loss and not once per attempt, and the restore must wait for
// success. An owner that holds on to its target provides the failures.
TEST_F(RenderDeviceTest, AFailedResetIsTriedAgainWithTheTargetsReleasedOnce)
{
    ASSERT_EQ(Init(), 0);
    cTargets targets;
    targets.keep = true;
    Render().SetRenderTargetOwner(&targets);
    targets.target = Render().CreateRenderTarget(64, 64);
    // With 0 the device skips the "lost" answers and can be reset at once.
    LastRecordDevice()->SimulateLoss(0);
    Render().SwapBuffers();
    EXPECT_EQ(Render().Begin(), 6);
    EXPECT_EQ(Render().Begin(), 6);
    EXPECT_EQ(Calls().Count("Reset("), 2u);
    EXPECT_EQ(targets.released, 1);
    EXPECT_EQ(targets.restored, 0);
    EXPECT_TRUE(Render().IsLost());
    // Once the owner lets go, the next frame resets and restores.
    targets.target.reset();
    // The third attempt works now that the target is gone, but its frame is skipped like the
    // others. Only the following Begin returns 0.
    EXPECT_EQ(Render().Begin(), 6);
    EXPECT_EQ(targets.restored, 1);
    EXPECT_EQ(Render().Begin(), 0);
    Render().End();
    Render().SetRenderTargetOwner(nullptr);
}

TEST_F(RenderDeviceTest, BeginSkipsAnEmptyArea)
{
    ASSERT_EQ(Init(), 0);
    // Width 0 with a height of 600: one empty side is enough for Begin to skip the frame before it
    // reaches the device.
    Render().m_Viewport = recti(0, 0, 0, 600);
    EXPECT_EQ(Render().Begin(), 6);
    EXPECT_EQ(m_Log.entries, std::vector<std::string>{"warning cRender: Begin. Empty context rect\n"});
    EXPECT_EQ(Calls().Count("BeginScene"), 0u);
}

// The running counters belong to the frame being drawn. End copies them to the last frame's
// record, and the next Begin starts them from zero.
TEST_F(RenderDeviceTest, FrameCountersCloseAtEnd)
{
    ASSERT_EQ(Init(), 0);
    const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    orv::cVertexFormat f;
    f.bPosition = true;
    Render().SetVertexFormat(f);
    ASSERT_EQ(Render().Begin(), 0);
    Render().DrawPrimitives(cRender::e_TriangleList, 1, 3, tri);
    Render().DrawPrimitives(cRender::e_TriangleList, 1, 3, tri);
    EXPECT_EQ(Render().GetFrameStats().nCalls, 2);
    // Still zero, because the frame has not ended.
    EXPECT_EQ(Render().GetLastFrameStats().nCalls, 0);
    Render().End();
    // Two draws of 3 vertices each make 6.
    EXPECT_EQ(Render().GetLastFrameStats().nVertices, 6);
    EXPECT_EQ(Render().GetLastFrameStats().nPrimitives, 2);
    EXPECT_EQ(Render().GetLastFrameStats().nCalls, 2);
    ASSERT_EQ(Render().Begin(), 0);
    EXPECT_EQ(Render().GetFrameStats().nCalls, 0);
    Render().End();
}

// Free reads the static buffers back into m_pCopy, and Init uploads these copies and drops them.
// Dynamic buffers are refilled by their users, so only their size and usage carry over.
TEST_F(RenderDeviceTest, StaticBuffersSurviveFreeAndInitDynamicOnesComeBackEmpty)
{
    ASSERT_EQ(Init(), 0);
    cRender::cBuffer* vb = Render().CreateVertexBuffer(64);
    cRender::cBuffer* ib = Render().CreateIndexBuffer(12);
    cRender::cBuffer* dyn = Render().CreateIndexBuffer(16, cRender::e_UsageDynamic);
    std::vector<uint8_t> bytes(64);
    // The values run from 0 to 189 without wrapping, so no two bytes are alike and a shifted copy
    // cannot pass.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 3);
    ASSERT_TRUE(vb->Write(0, bytes.data(), 64));
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(ib->Write(0, idx, sizeof idx));
    ASSERT_TRUE(dyn->Write(4, idx, 4));
    // 60 + 8 = 68 exceeds the 64 bytes. The write is refused whole, and the comparison after Free
    // shows the contents unchanged.
    EXPECT_FALSE(vb->Write(60, bytes.data(), 8)); // past the end

    Render().Free();
    EXPECT_FALSE(vb->HasDeviceBuffer());
    // Stops the test here on failure, since the next line reads through the pointer.
    ASSERT_NE(vb->m_pCopy, nullptr);
    EXPECT_EQ(std::memcmp(vb->m_pCopy.get(), bytes.data(), 64), 0);
    EXPECT_FALSE(dyn->HasDeviceBuffer());
    EXPECT_EQ(dyn->m_pCopy, nullptr);
    // Saving never combines read-only with discard (0x10 | 0x2000).
    EXPECT_EQ(Calls().Count("VertexBuffer::Lock(vb#1, 0, 0, 16)"), 1u) << Calls().Dump();
    // The two flags together are 0x2010, so the text looked for is 8208.
    for (const std::string& c : Calls().Matching("IndexBuffer::Lock"))
        EXPECT_EQ(c.find(std::to_string(D3DLOCK_READONLY | D3DLOCK_DISCARD)), std::string::npos) << c;

    Calls().Clear();
    // The false keeps the calls made during Init, which the check for the recreated dynamic buffer
    // needs.
    ASSERT_EQ(Init(cRender::cSettings(), false), 0);
    ASSERT_TRUE(vb->HasDeviceBuffer());
    // The copy has been uploaded and is let go, so the data is not held twice while a device
    // exists.
    EXPECT_EQ(vb->m_pCopy, nullptr);
    EXPECT_TRUE(dyn->HasDeviceBuffer());
    EXPECT_EQ(Calls().Count("CreateIndexBuffer(16, 512, 101, 0)"), 1u) << Calls().Dump();
    BYTE* data = nullptr;
    // Locks the device buffer directly, to prove that the bytes arrived there and not merely in
    // the engine's object.
    ASSERT_EQ(vb->m_pVertices->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(data, bytes.data(), 64), 0);
    vb->m_pVertices->Unlock();
    ASSERT_EQ(ib->m_pIndices->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(data, idx, sizeof idx), 0);
    ib->m_pIndices->Unlock();
    for (cRender::cBuffer* b : {vb, ib, dyn})
        Render().DeleteBuffer(b);
    EXPECT_TRUE(Render().GetVertexBuffers().empty());
    EXPECT_TRUE(Render().GetIndexBuffers().empty());
}

// Two batches added through the buffer manager share one large device buffer and lie one behind
// the other.
TEST_F(RenderDeviceTest, PooledGeometryReachesTheDevice)
{
    ASSERT_EQ(Init(), 0);
    ASSERT_TRUE(orv::CreateBufferManager());
    std::vector<uint8_t> v(3 * 32);
    // Starts at 1, so that zero-filled memory cannot pass for the data.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<uint8_t>(i + 1);
    cRender::cBuffer* buf = nullptr;
    unsigned first = 0;
    ASSERT_TRUE(orv::g_pBufferManager->AddVertices(3, v.data(), &buf, &first));
    ASSERT_TRUE(orv::g_pBufferManager->AddVertices(3, v.data(), &buf, &first));
    // Counted in vertices, not bytes: the second batch starts behind the 3 vertices of the first.
    EXPECT_EQ(first, 3u);
    ASSERT_TRUE(buf->HasDeviceBuffer());
    // One buffer of 1048576 bytes for both batches.
    EXPECT_EQ(Calls().Count("CreateVertexBuffer(1048576, 0, 0, 1)"), 1u) << Calls().Dump();
    BYTE* data = nullptr;
    ASSERT_EQ(buf->m_pVertices->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    // 3 vertices of 32 bytes put the second batch at byte 96.
    EXPECT_EQ(std::memcmp(data + 96, v.data(), v.size()), 0);
    buf->m_pVertices->Unlock();
    orv::DestroyBufferManager();
    EXPECT_TRUE(Render().GetVertexBuffers().empty());
}

// The picture is one colour, so this checks the channel order, the tight packing and the area, but
// not the order of the rows.
TEST_F(RenderDeviceTest, ReadFrontBufferGivesBottomUpRgb)
{
    ASSERT_EQ(Init(), 0);
    Render().m_Viewport = recti(0, 0, 64, 32);
    Render().SetClearColor(0.8f, 0.4f, 0.2f, 1.0f);
    ASSERT_EQ(Render().Begin(), 0);
    Render().Clear(cRender::e_ClearTarget);
    Render().End();
    Render().SwapBuffers();
    // Impossible values, so that a rectangle left unwritten is noticed.
    recti area(-1, -1, -1, -1);
    std::unique_ptr<uint8_t[]> pixels = Render().ReadFrontBuffer(&area);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(area, recti(0, 0, 64, 32));
    // Red, green, blue: 0.8, 0.4 and 0.2 times 255.
    const uint8_t want[3] = {204, 102, 51};
    for (int i = 0; i < 64 * 32; ++i)
        ASSERT_EQ(std::memcmp(pixels.get() + i * 3, want, 3), 0) << i;
    // The surface has the size of the desktop, not of the 64 x 32 viewport: in Direct3D 8
    // GetFrontBuffer copies the whole screen, in A8R8G8B8.
    EXPECT_EQ(Calls().Count("CreateImageSurface(1024, 768, 21)"), 1u);

    // A minimised window has no area: nothing, and nothing written to the rectangle.
    Render().m_Viewport = recti(0, 0, 0, 0);
    area = recti(5, 5, 5, 5);
    EXPECT_EQ(Render().ReadFrontBuffer(&area), nullptr);
    EXPECT_EQ(area, recti(5, 5, 5, 5));
    Render().Free();
    // The rectangle is optional, and without a device the result is null.
    EXPECT_EQ(Render().ReadFrontBuffer(), nullptr);
}

TEST_F(RenderDeviceTest, DumpCapsWritesTheLimits)
{
    // Set before Init, which is when the renderer fetches the device's limits. The one size serves
    // as both the width and the height.
    RecordConfig().maxTextureSize = 4096;
    RecordConfig().maxAnisotropy = 8;
    ASSERT_EQ(Init(), 0);
    EXPECT_TRUE(Render().DumpCaps());
    const std::vector<std::string> want = {"Direct3D:\n", "  Specifics:\n",
                                           "    MaxTextureWidth = 4096, MaxTextureHeight = 4096\n",
                                           "    MaxAnisotropy = 8\n"};
    EXPECT_EQ(m_Log.entries, want);
}

} // namespace
