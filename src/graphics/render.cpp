// The renderer's life: creation, the device from the render settings, the frame, the recovery from a
// lost device, and the screen copy.
#include "graphics/render.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/color.h"
#include "core/game.h"
#include "core/log.h"
#include "platform/window.h"

using namespace d3d8gl;

namespace orv
{

cRender* g_pRender = nullptr;

namespace
{
const char* const c_szSender = "cRender";
// The step lines of creation carry an indented sender.
const char* const c_szStep = "  cRender";
} // namespace

// An existing renderer is kept with a warning, and the result is true either way, so it does not
// tell whether a new one was made.
bool CreateRender()
{
    if (g_pRender)
        LogWarn("CreateRender", "Already exist\n");
    else
        g_pRender = new cRender;
    LogText("CreateRender", "Ok\n");
    return true;
}

bool DestroyRender()
{
    if (!g_pRender) return false;
    delete g_pRender;
    g_pRender = nullptr;
    LogText("DestroyRender", "Ok\n");
    return true;
}

namespace
{

// The text goes through "%s" so that a percent sign in it is not read as a format code. Levels
// other than error are logged as warnings.
void LogFromPlatform(platform::eLogLevel level, const char* sender, const char* text)
{
    if (level == platform::e_LogError)
        LogError(sender, "%s", text);
    else
        LogWarn(sender, "%s", text);
}

} // namespace

// Makes only the Direct3D interface; the device waits for Init. The log callback is set first so
// that messages from creating the interface already reach our log. If no interface comes back, the
// object still exists and Init returns 2.
cRender::cRender()
{
    m_OldPlatformLog = platform::SetLogCallback(&LogFromPlatform);
    LogText(c_szSender, "Creating...\n");
    LogText(c_szStep, "Using Direct3D 8\n");
    // The device library is linked in; its one entry stands for the library's.
    LogText(c_szStep, "Loading d3d8.dll...\n");
    m_pD3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (!m_pD3D) LogError(c_szSender, "Direct3DCreate8 return NULL. IDirect3D8 driver not found\n");
    SetSoftwareDefaults();
}

// Free is expected to have run before. If it has not, the device is released here without saving
// buffer contents. Surfaces go before the device and the device before the interface, and the old
// log callback returns only after these releases, so that their messages still land in our log.
cRender::~cRender()
{
    if (m_pDevice)
    {
        LogWarn(c_szSender, "Destructor. Device not freed!\n");
        ReleaseSavedTarget();
        ReleaseOwnDepth();
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
    if (m_pD3D) m_pD3D->Release();
    platform::SetLogCallback(m_OldPlatformLog);
    // The buffer records belong to their owners; they only lose their device buffers here.
    LogText(c_szSender, "Destroyed.\n");
}

D3DFORMAT cRender::BackBufferFormatFor(D3DFORMAT desktop) const
{
    return desktop == D3DFMT_X8R8G8B8 ? D3DFMT_A8R8G8B8 : D3DFMT_R5G6B5;
}

// Besides filling m_Present, this turns off wishes in m_Settings that cannot be met, so later
// questions such as HasStencilBuffer reflect what was really requested from the device. It returns
// 2 without an interface and 1 when the desktop mode cannot be read.
int cRender::FillPresentParameters()
{
    if (!m_pD3D) return 2;
    m_Present = D3DPRESENT_PARAMETERS{};
    D3DDISPLAYMODE desktop{};
    if (FAILED(m_pD3D->GetAdapterDisplayMode(0, &desktop))) return 1;
    m_Present.Windowed = TRUE;
    m_Present.hDeviceWindow = wnd::GetSdlWindow(g_hWnd);
    m_Present.BackBufferCount = 1;
    m_Present.SwapEffect = m_Settings.bVSync ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_COPY;
    const bool colour32 = desktop.Format == D3DFMT_X8R8G8B8;
    m_Present.BackBufferFormat = BackBufferFormatFor(desktop.Format);

    // A desktop format other than X8R8G8B8 gets a depth buffer even if none was asked for, but
    // loses the stencil, leaving D16.
    if (!colour32 || m_Settings.bDepthBuffer || m_Settings.bStencilBuffer)
    {
        m_Present.EnableAutoDepthStencil = TRUE;
        if (!colour32) m_Settings.bStencilBuffer = false;
        m_Present.AutoDepthStencilFormat = m_Settings.bStencilBuffer ? D3DFMT_D24S8 : D3DFMT_D16;
        const D3DFORMAT ds = m_Present.AutoDepthStencilFormat;
        const char* refused = nullptr;
        if (FAILED(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop.Format, D3DUSAGE_DEPTHSTENCIL,
                                             D3DRTYPE_SURFACE, ds)))
            refused = "Device does not support stencilbuffer, disabling stencil buffer.\n";
        else if (FAILED(m_pD3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, desktop.Format,
                                                       m_Present.BackBufferFormat, ds)))
            refused =
                "Depth-stencil format is not compatible with display format, disabling stencil buffer.\n";
        // Either refusal falls back to D16 without stencil. The format is not queried again, so
        // creating the device is the final test.
        if (refused)
        {
            LogWarn(c_szSender, refused);
            m_Settings.bStencilBuffer = false;
            m_Present.AutoDepthStencilFormat = D3DFMT_D16;
        }
    }
    if (m_Settings.nMultisample)
    {
        // Four asks for four samples and any other non-zero value for two, so 3 also gives two.
        const D3DMULTISAMPLE_TYPE samples =
            m_Settings.nMultisample == 4 ? D3DMULTISAMPLE_4_SAMPLES : D3DMULTISAMPLE_2_SAMPLES;
        if (FAILED(m_pD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, m_Present.BackBufferFormat, TRUE,
                                                      samples)))
        {
            LogWarn(c_szSender, "Anti aliasing disabled because hardware/driver lacks necessary caps.\n");
            m_Settings.nMultisample = 0;
        }
        else
        {
            m_Present.MultiSampleType = samples;
            // Direct3D 8 allows multisampling only with the discard swap effect, so this replaces
            // the copy effect chosen above, including its vsync form.
            m_Present.SwapEffect = D3DSWAPEFFECT_DISCARD;
        }
    }
    return 0;
}

// Order matters: the settings are checked before the device is made, and the depth surface and
// buffers are made from the finished device. If a step before that fails, its code is returned and
// there is no device; buffer copies saved by Free stay in memory for a later Init.
int cRender::Init(const cSettings& settings)
{
    if (m_pDevice) Free(); // a second Init replaces the device, keeping the buffers' contents
    LogText(c_szSender, "Initializing...\n");
    m_Settings = settings;
    if (const int result = FillPresentParameters()) return result;
    LogText(c_szStep, "Fill D3DPRESENT_PARAMETERS structure. Ok\n");

    static const DWORD behaviour[3] = {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    // Tries hardware, then mixed, then software vertex processing and stops at the first device
    // created.
    for (int i = 0; i < 3 && !m_pDevice; ++i)
    {
        LogText(c_szStep, "Attempt #%i to create Direct3D device\n", i);
        Device8* device = nullptr;
        if (SUCCEEDED(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, m_Present.hDeviceWindow, behaviour[i],
                                           &m_Present, &device)) &&
            device)
            m_pDevice = device;
    }
    if (!m_pDevice)
    {
        LogError(c_szSender, "Was not able to create Direct3D8 device\n");
        return 3;
    }
    m_bLost = false;
    m_bTargetsReleased = false;
    if (SUCCEEDED(m_pDevice->GetDeviceCaps(&m_Caps)))
        LogText(c_szStep, "Get Direct3D caps. Ok\n");
    else
    {
        // Zeroed so that GetCaps does not go on reporting values from an earlier device.
        m_Caps = D3DCAPS8{};
        LogWarn(c_szSender, "Can't get Direct3D caps\n");
    }

    int width = 0, height = 0;
    wnd::GetClientRect(g_hWnd, &width, &height);
    m_Viewport = recti(0, 0, width, height);
    d3dRecreateDepthStencil();
    LogText(c_szStep, "Change viewport. Ok\n");
    SetHardwareDefaults();
    RestoreBuffers(m_VertexBuffers);
    RestoreBuffers(m_IndexBuffers);
    return 0;
}

// Gives buffers without a device object a new one; empty records and those that already have one
// are skipped. A static buffer is filled from its memory copy, which is dropped only once the
// bytes are written. A static buffer with no copy is left as it is, since there would be nothing
// to put in it.
void cRender::RestoreBuffers(std::vector<cBuffer*>& list)
{
    for (cBuffer* b : list)
    {
        if (!b->m_nSize || b->HasDeviceBuffer()) continue;
        if (b->m_nUsage == e_UsageDynamic)
        {
            // Dynamic contents are the owner's to refill, as after a reset.
            b->m_pCopy.reset();
            b->CreateDevice(m_pDevice);
            continue;
        }
        if (!b->m_pCopy || !b->CreateDevice(m_pDevice)) continue;
        BYTE* data = nullptr;
        if (SUCCEEDED(b->Lock(&data, 0)) && data)
        {
            std::memcpy(data, b->m_pCopy.get(), b->m_nSize);
            b->Unlock();
            b->m_pCopy.reset();
        }
        else
            b->ReleaseDevice(); // keeps the copy for another try
    }
}

// Counterpart of RestoreBuffers, to be called while the device still exists, because the contents
// are read back by locking the device buffers. A buffer is released even if its lock fails, and
// then no new copy is made.
void cRender::SaveBuffers(std::vector<cBuffer*>& list)
{
    for (cBuffer* b : list)
    {
        if (!b->HasDeviceBuffer()) continue;
        // Dynamic buffers are refilled by their owners; only static contents are worth keeping.
        if (b->m_nSize && b->m_nUsage != e_UsageDynamic)
        {
            BYTE* data = nullptr;
            if (SUCCEEDED(b->Lock(&data, D3DLOCK_READONLY)) && data)
            {
                b->m_pCopy.reset(new uint8_t[b->m_nSize]);
                std::memcpy(b->m_pCopy.get(), data, b->m_nSize);
                b->Unlock();
            }
        }
        b->ReleaseDevice();
    }
}

// Contents are saved first, since that needs live device buffers; then the surfaces and cached
// bindings go, and the device last. Without a device the call still clears the lost flag and
// empties the viewport, which Init fills again.
void cRender::Free()
{
    if (m_pDevice)
    {
        SaveBuffers(m_VertexBuffers);
        SaveBuffers(m_IndexBuffers);
        ReleaseSavedTarget();
        ReleaseOwnDepth();
        // The caches must not compare against objects of the old device.
        m_pBoundVertices = m_pBoundIndices = nullptr;
        for (cStageCache& s : m_Stages)
            s.texture = nullptr;
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
    m_bLost = false;
    m_Viewport = recti();
    LogText(c_szSender, "Render is Free\n");
}

// The pointer holds one reference of its own, whether the surface was made here or is the back
// buffer's, so both are released alike.
void cRender::ReleaseOwnDepth()
{
    if (m_pOwnDepth)
    {
        m_pOwnDepth->Release();
        m_pOwnDepth = nullptr;
    }
}

void cRender::ReleaseSavedTarget()
{
    if (m_pSavedBackBuffer) m_pSavedBackBuffer->Release();
    if (m_pSavedDepth) m_pSavedDepth->Release();
    m_pSavedBackBuffer = m_pSavedDepth = nullptr;
    m_bTargetBound = false;
}

// Keeps m_pOwnDepth matched to the device: a new 16-bit surface for an R5G6B5 back buffer, a new
// single-sampled one when the back buffer is multisampled, otherwise the back buffer's own
// surface. A failed attempt leaves the pointer null with a warning, and the result is still 0.
int cRender::d3dRecreateDepthStencil()
{
    if (!m_pDevice) return 3;
    ReleaseOwnDepth();
    if (!m_Present.EnableAutoDepthStencil)
    {
        LogText(c_szSender, "Depth&stencil surface not used\n");
        return 0;
    }
    D3DSURFACE_DESC desc{};
    Surface8* depth = nullptr;
    // The getter adds a reference, so the surface is released as soon as its size and format are
    // copied into desc.
    if (SUCCEEDED(m_pDevice->GetDepthStencilSurface(&depth)) && depth)
    {
        if (FAILED(depth->GetDesc(&desc))) desc = D3DSURFACE_DESC{};
        depth->Release();
        depth = nullptr;
    }
    else
        LogWarn(c_szSender, "d3dRecreateDepthStencil. Can't get backbuffer surface\n");

    if (m_Present.BackBufferFormat == D3DFMT_R5G6B5)
    {
        if (SUCCEEDED(m_pDevice->CreateDepthStencilSurface(desc.Width, desc.Height, D3DFMT_D16,
                                                           D3DMULTISAMPLE_NONE, &m_pOwnDepth)))
            LogText(c_szSender, "Recreate depth&stencil. Create own 16bit surface. Ok\n");
        else
        {
            m_pOwnDepth = nullptr;
            LogWarn(c_szSender, "d3dRecreateDepthStencil. Can't create 16bit depth&stencil surface\n");
        }
    }
    else if (m_Present.MultiSampleType != D3DMULTISAMPLE_NONE)
    {
        // Render targets are never multisampled, so they cannot share the back buffer's depth.
        if (SUCCEEDED(m_pDevice->CreateDepthStencilSurface(desc.Width, desc.Height, desc.Format,
                                                           D3DMULTISAMPLE_NONE, &m_pOwnDepth)))
            LogText(c_szSender, "Recreate depth&stencil. Create own 32bit surface. Ok\n");
        else
        {
            m_pOwnDepth = nullptr;
            LogWarn(c_szSender, "d3dRecreateDepthStencil. Can't create 32bit depth&stencil surface\n");
        }
    }
    else if (SUCCEEDED(m_pDevice->GetDepthStencilSurface(&m_pOwnDepth)) && m_pOwnDepth)
        LogText(c_szSender, "Recreate depth&stencil. Get backbuffer surface. Ok\n");
    else
    {
        m_pOwnDepth = nullptr;
        LogWarn(c_szSender, "d3dRecreateDepthStencil. Can't get depth&stencil surface\n");
    }
    return 0;
}

// Direct3D 8 refuses a reset while objects in its default pool, where dynamic buffers live, still
// exist. Static buffers are left in place.
void cRender::ReleaseDynamicBuffers()
{
    for (std::vector<cBuffer*>* list : {&m_VertexBuffers, &m_IndexBuffers})
        for (cBuffer* b : *list)
            if (b->m_nUsage == e_UsageDynamic) b->ReleaseDevice();
}

void cRender::RecreateDynamicBuffers()
{
    for (std::vector<cBuffer*>* list : {&m_VertexBuffers, &m_IndexBuffers})
        for (cBuffer* b : *list)
            if (b->m_nUsage == e_UsageDynamic && b->m_nSize && !b->HasDeviceBuffer())
                b->CreateDevice(m_pDevice);
}

// Lets go of what would block the device reset, resets, then builds it again. The result is 6
// whether or not the reset worked, so the caller skips this frame in both cases.
int cRender::Reset()
{
    ReleaseSavedTarget();
    ReleaseOwnDepth();
    // Once per loss: a failed reset is tried again next frame with the targets still released.
    if (m_pTargetOwner && !m_bTargetsReleased) m_pTargetOwner->ReleaseRenderTargets();
    m_bTargetsReleased = true;
    ReleaseDynamicBuffers();
    // The cached bindings are forgotten so that a later set call is not skipped as unchanged after
    // the reset.
    m_pBoundVertices = m_pBoundIndices = nullptr;
    for (cStageCache& s : m_Stages)
        s.texture = nullptr;

    D3DDISPLAYMODE desktop{};
    // The desktop format may have changed since the device was made; if it cannot be read, the
    // previous back buffer format stays.
    if (m_pD3D && SUCCEEDED(m_pD3D->GetAdapterDisplayMode(0, &desktop)))
        m_Present.BackBufferFormat = BackBufferFormatFor(desktop.Format);
    if (FAILED(m_pDevice->Reset(&m_Present))) return 6; // still lost: the next frame tries again

    // Runs only after a successful reset. The depth surface is remade before the owner restores
    // the render targets, because rendering into them uses it.
    RecreateDynamicBuffers();
    SetHardwareDefaults();
    d3dRecreateDepthStencil();
    if (m_pTargetOwner) m_pTargetOwner->RestoreRenderTargets();
    m_bTargetsReleased = false;
    // The lost flag stays: the next Begin finds the device usable and draws.
    return 6;
}

// Starts the frame's counts from zero even when the frame is then skipped. A scene is open only
// after a result of 0. While the device is lost, each call makes one recovery step: wait, test,
// and reset if the device allows it.
int cRender::Begin()
{
    m_Frame = cFrameStats();
    if (!m_pDevice) return 3;
    if (m_Viewport.w == 0 || m_Viewport.h == 0)
    {
        LogWarn(c_szSender, "Begin. Empty context rect\n");
        return 6;
    }
    if (m_bLost)
    {
        // Keeps a loop that calls this every frame from spinning while nothing can be drawn: at
        // most about ten tests a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const HRESULT hr = m_pDevice->TestCooperativeLevel();
        if (hr == D3DERR_DEVICELOST)
        {
            LogText(c_szSender, "Begin. TestCooperativeLevel return 'device lost'\n");
            return 5;
        }
        if (hr == D3DERR_DEVICENOTRESET)
        {
            LogText(c_szSender, "Begin. TestCooperativeLevel return 'device not reset'\n");
            return Reset();
        }
        if (FAILED(hr))
        {
            LogWarn(c_szSender, "Begin. TestCooperativeLevel return code: 0x%08X\n", static_cast<int>(hr));
            return 6;
        }
        // The device is usable again, so this same call goes on to open the scene. After a
        // successful Reset, which returns 6, this is reached on the next call.
        m_bLost = false;
    }
    const HRESULT hr = m_pDevice->BeginScene();
    if (FAILED(hr))
    {
        LogWarn(c_szSender, "Begin. BeginScene failed. Return code: 0x%08X\n", static_cast<int>(hr));
        return 6;
    }
    return 0;
}

// Copies the counts after the scene is closed, so GetLastFrameStats stays steady while the next
// frame is being counted.
void cRender::End()
{
    if (m_pDevice)
    {
        const HRESULT hr = m_pDevice->EndScene();
        if (FAILED(hr))
            LogWarn(c_szSender, "End. EndScene failed. Return code: 0x%08X\n", static_cast<int>(hr));
    }
    m_LastFrame = m_Frame;
}

// Only notes the loss; the recovery is left to the next Begin. Other failures are logged and do
// not start it.
void cRender::SwapBuffers()
{
    if (!m_pDevice) return;
    const HRESULT hr = m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
    if (hr == D3DERR_DEVICELOST)
    {
        LogText(c_szSender, "SwapBuffers. Device lost\n");
        m_bLost = true;
    }
    else if (FAILED(hr))
        LogWarn(c_szSender, "SwapBuffers. Present failed. Return code: 0x%08X\n", static_cast<int>(hr));
}

void cRender::SetClearColor(float r, float g, float b, float a)
{
    m_ClearColor = PackColor(r, g, b, a);
}

// The flag values are the device's own, so they are passed on unchanged. Direct3D fails the whole
// call if a missing buffer is named, hence the masking first: 7 on a device with depth but no
// stencil becomes 3, and colour and depth are still cleared.
void cRender::Clear(int flags)
{
    if (!m_pDevice) return;
    if (!HasStencilBuffer()) flags &= ~e_ClearStencil;
    if (!HasDepthBuffer()) flags &= ~e_ClearZBuffer;
    flags &= e_ClearTarget | e_ClearZBuffer | e_ClearStencil;
    if (flags) m_pDevice->Clear(0, nullptr, static_cast<DWORD>(flags), m_ClearColor, 1.0f, m_nClearStencil);
}

// Copies the whole screen into a system memory surface, then cuts out the window's part. Whatever
// lies over the window is therefore in the picture too.
std::unique_ptr<uint8_t[]> cRender::ReadFrontBuffer(recti* area)
{
    D3DDISPLAYMODE mode{};
    if (!m_pDevice || FAILED(m_pDevice->GetDisplayMode(&mode))) return nullptr;

    // The client area in screen coordinates, clipped to the screen.
    int x = 0, y = 0, w = m_Viewport.w, h = m_Viewport.h;
    // If the window's origin cannot be found, the viewport size at the screen's top left corner is
    // used instead.
    if (wnd::GetClientOriginOnDisplay(g_hWnd, &x, &y)) wnd::GetClientRect(g_hWnd, &w, &h);
    // A window at x = -50 with width 800 on a 1920 wide screen gives left 0 and right 750. One at
    // x = 2000 gives left 2000 and right 1920; the negative width becomes 0 and the function
    // returns null.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + w, static_cast<int>(mode.Width));
    const int bottom = std::min(y + h, static_cast<int>(mode.Height));
    const recti r(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    // A minimised window has nothing to show; the caller reports it.
    if (r.w == 0 || r.h == 0) return nullptr;

    // GetFrontBuffer delivers the full screen in A8R8G8B8, so the surface must have the display's
    // size, not the window's.
    Surface8* surface = nullptr;
    if (FAILED(m_pDevice->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &surface)) || !surface)
        return nullptr;
    std::unique_ptr<uint8_t[]> pixels;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(m_pDevice->GetFrontBuffer(surface)) &&
        SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)) && locked.pBits)
    {
        // Rows are packed with no padding: a 101 pixel row takes 303 bytes.
        pixels.reset(new uint8_t[static_cast<size_t>(r.w) * r.h * 3]);
        uint8_t* out = pixels.get();
        // Bottom row first; the surface holds B, G, R, A per pixel.
        for (int row = r.y + r.h - 1; row >= r.y; --row)
        {
            // Rows are stepped by the pitch, which may be larger than four bytes times the width.
            const uint8_t* in = static_cast<const uint8_t*>(locked.pBits) +
                                static_cast<size_t>(row) * locked.Pitch + static_cast<size_t>(r.x) * 4;
            for (int col = 0; col < r.w; ++col, in += 4, out += 3)
            {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        surface->UnlockRect();
    }
    surface->Release();
    // The area is written only on success, so the caller's value survives a failure.
    if (pixels && area) *area = r;
    return pixels;
}

// Prints the values kept from the last Init, so no device is needed: they are zero before the
// first one and remain after Free.
bool cRender::DumpCaps()
{
    const cFormatArg w(static_cast<int>(m_Caps.MaxTextureWidth)),
        h(static_cast<int>(m_Caps.MaxTextureHeight)), a(static_cast<int>(m_Caps.MaxAnisotropy));
    LogPrint("Direct3D:\n");
    LogPrint("  Specifics:\n");
    LogPrint("    MaxTextureWidth = %i, MaxTextureHeight = %i\n", &w, &h);
    LogPrint("    MaxAnisotropy = %i\n", &a);
    return true;
}

} // namespace orv
