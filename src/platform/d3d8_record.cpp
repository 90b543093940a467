/*
 * Imitates a Direct3D 8 driver without drawing anything. The interface object writes each public
 * call to a shared log before checking its arguments, answers capability questions from a shared
 * config, and creates devices. A device supplies the backend steps that cDeviceCore asks for: most
 * just succeed or return a configured failure, while draws add to shared send counters. Callers
 * set the config before the calls it should influence, then inspect the log and counters; the
 * reset function puts all three back to their starting state.
 */
#include "platform/d3d8_record.h"

#include "platform/d3d8_core.h"

#include <algorithm>
#include <cstring>

namespace d3d8gl
{

namespace
{

cRecordConfig g_Config;
cCallLog g_Log;
cRecordSends g_Sends;
// Non-owning pointer to the device constructed most recently. Once that device is destroyed it
// becomes null, even if an older device is still alive.
Device8* g_pLastDevice = nullptr;

void Record(std::string text)
{
    g_Log.m_Calls.push_back(std::move(text));
}

// Joins the values in decimal, so enums and flags appear in the log as numbers: {0, 1, 64} gives
// "0, 1, 64". The separator goes in only when text is already present, so none leads or trails.
std::string Args(std::initializer_list<long long> values)
{
    std::string s;
    for (long long v : values)
    {
        if (!s.empty()) s += ", ";
        s += std::to_string(v);
    }
    return s;
}

class cRecordDevice final : public cDeviceCore
{
public:
    explicit cRecordDevice(const D3DPRESENT_PARAMETERS& params) : cDeviceCore(params)
    {
        // Limits are copied at construction, so later config changes don't reach this device.
        // GetDeviceCaps below fills the same fields from the config; keep the two in step.
        m_Caps.MaxTextureWidth = m_Caps.MaxTextureHeight = g_Config.maxTextureSize;
        m_Caps.MaxAnisotropy = g_Config.maxAnisotropy;
        // Hands over the very list that Record appends to, so device and interface entries share
        // one sequence.
        SetCallLog(&g_Log.m_Calls);
        g_pLastDevice = this;
    }
    ~cRecordDevice() override
    {
        // A newer device may have taken the pointer already, and destroying an older one must not
        // clear it.
        if (g_pLastDevice == this) g_pLastDevice = nullptr;
    }

    void DoDestroy(cResource&) override {}
    void DoUploadBuffer(cBuffer&, UINT, UINT, bool) override {}
    void DoUploadLevel(cTexture&, UINT) override {}

protected:
    HRESULT DoCreateBuffer(cBuffer&) override
    {
        // The config is read at each call, so failures can be switched on or off while the device
        // exists.
        return g_Config.bFailBuffers ? D3DERR_OUTOFVIDEOMEMORY : D3D_OK;
    }
    HRESULT DoCreateTexture(cTexture&) override
    {
        return g_Config.bFailTextures ? D3DERR_OUTOFVIDEOMEMORY : D3D_OK;
    }
    HRESULT DoCreateDepthStencil(cSurface&) override
    {
        return g_Config.bFailDepthSurfaces ? D3DERR_OUTOFVIDEOMEMORY : D3D_OK;
    }
    HRESULT DoSetRenderTarget(cSurface&, cSurface*) override { return D3D_OK; }
    HRESULT DoClear(DWORD, const D3DRECT*, DWORD flags, D3DCOLOR color, float, DWORD) override
    {
        // A clear of depth or stencil alone keeps the remembered colour. Rectangles are ignored,
        // so a partial target clear counts as a full one.
        if (flags & D3DCLEAR_TARGET) m_ClearColor = color;
        return D3D_OK;
    }
    HRESULT DoDraw(const cDraw&) override
    {
        ++g_Sends.draws;
        // Counts a material send only if its dirty bit is set when the draw arrives. Two draws
        // with the bit set only before the first give draws 2, materials 1.
        if (m_Dirty & e_DirtyMaterial) ++g_Sends.materials;
        // Bit i stands for texture matrix i: a mask of 0x5 adds one to entries 0 and 2.
        for (unsigned i = 0; i < 8; ++i)
            if (m_TexMatrixDirty & (1u << i)) ++g_Sends.textureTransforms[i];
        // The draw consumes the pending state. Without these resets, each later draw would count
        // the same changes again.
        m_Dirty = 0;
        m_StageDirty = 0;
        m_TexMatrixDirty = 0;
        return D3D_OK;
    }
    HRESULT DoPresent() override { return D3D_OK; }
    HRESULT DoReset(const D3DPRESENT_PARAMETERS&) override { return D3D_OK; }
    // The window shows its last clear colour at the display's corner.
    HRESULT DoReadFrontBuffer(cSurface& image, const D3DDISPLAYMODE&) override
    {
        const UINT iw = image.GetWidth(), ih = image.GetHeight();
        const UINT w = std::min(iw, GetBackBufferWidth()), h = std::min(ih, GetBackBufferHeight());
        BYTE* p = image.GetImageData();
        // Assumes four bytes per pixel and rows without padding. Whatever the back buffer doesn't
        // cover stays zero.
        std::memset(p, 0, size_t(iw) * ih * 4);
        const D3DCOLOR c = m_ClearColor | 0xFF000000u;
        // Fills only the overlap of image and back buffer. With a 640-wide image, x = 2, y = 1
        // lands at byte (640 + 2) * 4 = 2568.
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                std::memcpy(p + (size_t(y) * iw + x) * 4, &c, 4);
        return D3D_OK;
    }
    void DoGetDisplayMode(D3DDISPLAYMODE& mode) override
    {
        mode = {g_Config.displayWidth, g_Config.displayHeight, g_Config.refreshRate, g_Config.desktopFormat};
    }
    void DoGetBackBufferSize(UINT& width, UINT& height) override
    {
        // Each dimension falls back on its own: a width of 0 with a height of 600 takes the
        // configured width and keeps 600.
        width = m_Params.BackBufferWidth ? m_Params.BackBufferWidth : g_Config.backBufferWidth;
        height = m_Params.BackBufferHeight ? m_Params.BackBufferHeight : g_Config.backBufferHeight;
    }

private:
    D3DCOLOR m_ClearColor = 0;
};

class cRecordDirect3D final : public Direct3D8
{
public:
    ULONG AddRef() override
    {
        Record("Direct3D::AddRef()");
        return ++m_nRef;
    }
    ULONG Release() override
    {
        Record("Direct3D::Release()");
        // The count is saved first because m_nRef no longer exists after the delete.
        const ULONG n = --m_nRef;
        if (n == 0) delete this;
        return n;
    }
    UINT GetAdapterCount() override
    {
        Record("GetAdapterCount()");
        return 1;
    }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override
    {
        Record("GetAdapterDisplayMode(" + Args({adapter}) + ")");
        if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
        *mode = {g_Config.displayWidth, g_Config.displayHeight, g_Config.refreshRate, g_Config.desktopFormat};
        return D3D_OK;
    }
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override
    {
        Record("CheckDeviceFormat(" + Args({adapter, type, adapterFormat, usage, resourceType, checkFormat}) +
               ")");
        if (adapter != 0) return D3DERR_INVALIDCALL;
        // Depth usage is tested first, so it decides when both usage bits are set.
        if (usage & D3DUSAGE_DEPTHSTENCIL) return DepthAvailable(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_RENDERTARGET)
            return IsRenderTargetFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        return GetFormatInfo(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override
    {
        Record("CheckDepthStencilMatch(" +
               Args({adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat}) + ")");
        if (adapter != 0) return D3DERR_INVALIDCALL;
        if (!DepthAvailable(depthStencilFormat)) return D3DERR_NOTAVAILABLE;
        // Lets D24S8 be available as a format and still be refused as a match for the render
        // target.
        if (depthStencilFormat == D3DFMT_D24S8 && !g_Config.bD24S8Matches) return D3DERR_NOTAVAILABLE;
        return D3D_OK;
    }
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSample) override
    {
        Record("CheckDeviceMultiSampleType(" + Args({adapter, type, surfaceFormat, windowed, multiSample}) +
               ")");
        if (adapter != 0) return D3DERR_INVALIDCALL;
        // The enum's value is compared as a sample count: with maxSamples 4, four samples pass and
        // eight are refused.
        return multiSample == D3DMULTISAMPLE_NONE || g_Config.maxSamples >= UINT(multiSample)
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override
    {
        Record("Direct3D::GetDeviceCaps(" + Args({adapter, type}) + ")");
        if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
        *caps = D3DCAPS8{};
        // The structure was zeroed just above, so capabilities not assigned here read as zero.
        caps->DeviceType = type;
        caps->MaxTextureWidth = caps->MaxTextureHeight = g_Config.maxTextureSize;
        caps->MaxAnisotropy = g_Config.maxAnisotropy;
        caps->MaxTextureBlendStages = caps->MaxSimultaneousTextures = D3D_MAX_STAGES;
        caps->MaxActiveLights = D3D_MAX_LIGHTS;
        caps->MaxStreams = 1;
        return D3D_OK;
    }
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, SDL_Window*, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* params, Device8** device) override
    {
        Record("CreateDevice(" + Args({adapter, type, behaviorFlags}) + ")");
        // Checked before the output is cleared; from then on, any failure leaves the caller with a
        // null device.
        if (!device) return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (adapter != 0 || !params || params->BackBufferCount > 1 ||
            (params->BackBufferFormat != D3DFMT_UNKNOWN && !IsRenderTargetFormat(params->BackBufferFormat)) ||
            (params->EnableAutoDepthStencil && !DepthAvailable(params->AutoDepthStencilFormat)) ||
            (params->MultiSampleType != D3DMULTISAMPLE_NONE &&
             g_Config.maxSamples < UINT(params->MultiSampleType)))
            return D3DERR_INVALIDCALL;
        // Counts down the failures still to deliver: a value of 2 refuses two valid requests and
        // lets the third through. Invalid parameters return earlier and don't use one up.
        if (g_Config.nFailCreateDevice > 0)
        {
            --g_Config.nFailCreateDevice;
            return D3DERR_NOTAVAILABLE;
        }
        *device = new cRecordDevice(*params);
        return D3D_OK;
    }

private:
    // Private, so outside code can't delete the object directly and must go through Release.
    ~cRecordDirect3D() override = default;
    static bool DepthAvailable(D3DFORMAT f)
    {
        // Formats other than these two are unavailable whatever the config says.
        return (f == D3DFMT_D16 && g_Config.bD16) || (f == D3DFMT_D24S8 && g_Config.bD24S8);
    }
    // Starts at one: the creator's reference, given back with Release.
    ULONG m_nRef = 1;
};

} // namespace

cRecordConfig& RecordConfig()
{
    return g_Config;
}

cCallLog& RecordLog()
{
    return g_Log;
}

cRecordSends& RecordSends()
{
    return g_Sends;
}

// Assigns in place, so references obtained from the accessors stay valid. The last-device pointer
// is left alone, and a live device keeps its copied limits but sees the default failure settings.
void ResetRecording()
{
    g_Config = cRecordConfig();
    g_Log.Clear();
    g_Sends = cRecordSends();
}

Direct3D8* RecordDirect3DCreate8(UINT sdkVersion)
{
    Record("Direct3DCreate8(" + Args({sdkVersion}) + ")");
    // A refused request has already been logged by this point.
    if (sdkVersion != D3D_SDK_VERSION || g_Config.bNoInterface) return nullptr;
    return new cRecordDirect3D;
}

Device8* LastRecordDevice()
{
    return g_pLastDevice;
}

// Matches by leading text: "GetAdapter" counts both GetAdapterCount() and
// GetAdapterDisplayMode(0), while including the bracket narrows it to one method.
size_t cCallLog::Count(const std::string& prefix) const
{
    size_t n = 0;
    for (const std::string& c : m_Calls)
        if (c.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

std::vector<std::string> cCallLog::Matching(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& c : m_Calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

// Returns an index into the log, or -1 if nothing matches from that position on. Passing the
// previous result plus one finds the next match, which lets call order be checked.
int cCallLog::Find(const std::string& prefix, size_t from) const
{
    for (size_t i = from; i < m_Calls.size(); ++i)
        if (m_Calls[i].compare(0, prefix.size(), prefix) == 0) return int(i);
    return -1;
}

std::string cCallLog::Dump() const
{
    std::string s;
    for (const std::string& c : m_Calls)
    {
        s += c;
        s += '\n';
    }
    return s;
}

} // namespace d3d8gl
