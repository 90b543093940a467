// The GL device: interface object, window attributes, context, resources, targets and the frame.
// The draw-time state flush is in d3d8_gl_draw.cpp.
#include "platform/d3d8_gl_device.h"
#include "platform/platform_log.h"

#include <algorithm>
#include <cstring>

namespace d3d8gl
{

namespace
{

const char* const kSender = "d3d8gl";

// While this is null, Direct3DCreate8 uses GLDirect3DCreate8.
Direct3DFactory g_Factory = nullptr;
// The device constructor reads these, so a change reaches only devices made afterwards.
cGLOptions g_Options;
// Properties of the window's visual. PrepareWindowAttributes stores the values it asks for, and
// cGLDevice::Init replaces depth, stencil, samples and alpha with what the context reports. The
// depth and multisample checks judge against this, so their answers can change once a device
// exists.
cVisual g_Visual;
// Arguments of the last accepted PrepareWindowAttributes call. GetDeviceCaps uses them to repeat
// that call after its temporary device has changed SDL's attributes. valid is false until a first
// call has been made.
struct cPrepared
{
    bool valid;
    int colourBits;
    bool depth, stencil;
    int multisample, attempt;
} g_Prepared{};
// Caps of the most recently created device, meaningful only while g_bHaveCaps is true.
D3DCAPS8 g_LastCaps{};
bool g_bHaveCaps = false;

// Matches whole words only. A plain substring search would also accept a name that is merely the
// beginning of a longer extension name, so the characters on both sides must be a space or an end
// of the list. A null list has no extensions.
bool HasExtension(const char* list, const char* name)
{
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Tries the alternative name only when the first is not found, and leaves out null when both fail.
// SDL can return a pointer for a function the driver does not support, so a successful load alone
// proves little; Load therefore looks at the version and extensions too.
template <class T> bool LoadProc(T& out, const char* name, const char* alternative = nullptr)
{
    out = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    if (!out && alternative) out = reinterpret_cast<T>(SDL_GL_GetProcAddress(alternative));
    return out != nullptr;
}

// The 0 for other formats is what lets DepthAvailable reject them. Stencil is not part of the
// number, so D24S8 and D24X8 both give 24 and callers test stencil separately.
int DepthBits(D3DFORMAT f)
{
    switch (f)
    {
    case D3DFMT_D16:
        return 16;
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
        return 24;
    case D3DFMT_D32:
        return 32;
    default:
        return 0;
    }
}

// D16 and formats not named here get 16 bits, so the result is a valid GL depth format whatever is
// passed.
GLenum DepthInternalFormat(D3DFORMAT f)
{
    switch (f)
    {
    case D3DFMT_D24S8:
        return GL_DEPTH24_STENCIL8;
    case D3DFMT_D24X8:
        return GL_DEPTH_COMPONENT24;
    case D3DFMT_D32:
        return GL_DEPTH_COMPONENT32;
    default:
        return GL_DEPTH_COMPONENT16;
    }
}

// SDL counts 24 bits for its 8-8-8 formats with an unused byte, so everything above 16 maps to the
// 32-bit format.
D3DFORMAT FormatOfBits(int bits)
{
    return bits <= 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
}

// A window with the GL attributes of the parameters, for devices made without one.
SDL_Window* CreateHiddenWindow(const D3DPRESENT_PARAMETERS& p)
{
    // An unset back buffer format counts as 32 bits, and an unset width or height becomes 64.
    const int bits = p.BackBufferFormat == D3DFMT_R5G6B5 ? 16 : 32;
    const bool depth = p.EnableAutoDepthStencil != FALSE;
    const bool stencil = depth && p.AutoDepthStencilFormat == D3DFMT_D24S8;
    const int w = p.BackBufferWidth ? int(p.BackBufferWidth) : 64;
    const int h = p.BackBufferHeight ? int(p.BackBufferHeight) : 64;
    // The attributes have to be set before the window is made, because its pixel format is chosen
    // at creation. Each failed try asks for less, and the loop ends when PrepareWindowAttributes
    // refuses attempt 5. The caller then gets null and can still read SDL's error.
    for (int attempt = 0; PrepareWindowAttributes(bits, depth, stencil, int(p.MultiSampleType), attempt);
         ++attempt)
    {
        SDL_Window* window = SDL_CreateWindow("device", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w,
                                              h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) return window;
    }
    return nullptr;
}

// The interface object that answers capability questions and makes devices. It owns no GL objects:
// the visual and the caps are file globals, shared by its instances. The private destructor means
// it must live on the heap and end through Release.
class cGLDirect3D final : public Direct3D8
{
public:
    ULONG AddRef() override { return ++m_nRef; }
    ULONG Release() override
    {
        const ULONG n = --m_nRef;
        if (n == 0) delete this;
        return n;
    }
    UINT GetAdapterCount() override { return 1; }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSample) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, SDL_Window* focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* params, Device8** device) override;

private:
    ~cGLDirect3D() override = default;
    // Depth formats are limited by the visual of the window. With 24 depth bits and no stencil,
    // D16 and D24X8 pass, while D24S8 and D32 fail.
    static bool DepthAvailable(D3DFORMAT f)
    {
        const int bits = DepthBits(f);
        if (!bits || g_Visual.depth < bits) return false;
        return f != D3DFMT_D24S8 || g_Visual.stencil >= 8;
    }
    ULONG m_nRef = 1;
};

// Adapter 0 is the only one, in line with GetAdapterCount, and it stands for SDL's display 0.
HRESULT cGLDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return D3DERR_NOTAVAILABLE;
    *mode = {UINT(m.w), UINT(m.h), UINT(m.refresh_rate), FormatOfBits(SDL_BITSPERPIXEL(m.format))};
    return D3D_OK;
}

HRESULT cGLDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD usage,
                                       D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat)
{
    if (adapter != 0) return D3DERR_INVALIDCALL;
    // Usage is looked at before the resource type. A depth texture is therefore refused, since
    // depth works only as a surface, and a render target texture is judged by the short render
    // target list instead of the wider texture list.
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return resourceType == D3DRTYPE_SURFACE && DepthAvailable(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_RENDERTARGET)
        return IsRenderTargetFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (resourceType == D3DRTYPE_TEXTURE) return IsTextureFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    return GetFormatInfo(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT cGLDirect3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT renderTargetFormat,
                                            D3DFORMAT depthStencilFormat)
{
    if (adapter != 0) return D3DERR_INVALIDCALL;
    return IsRenderTargetFormat(renderTargetFormat) && DepthAvailable(depthStencilFormat)
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT cGLDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE, D3DFORMAT, BOOL,
                                                D3DMULTISAMPLE_TYPE multiSample)
{
    if (adapter != 0) return D3DERR_INVALIDCALL;
    // The numeric value of a multisample type is its sample count, so it can be compared directly:
    // a visual with 4 samples accepts the types up to 4.
    return multiSample == D3DMULTISAMPLE_NONE || g_Visual.samples >= int(multiSample) ? D3D_OK
                                                                                      : D3DERR_NOTAVAILABLE;
}

// Returns the saved caps when a device has been made before. Otherwise it creates and releases a
// small device to obtain them. A failure is not remembered, so the next call tries again.
HRESULT cGLDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE, D3DCAPS8* caps)
{
    if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
    if (!g_bHaveCaps)
    {
        // No device yet: ask a throw-away context.
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = p.BackBufferHeight = 1;
        p.BackBufferFormat = D3DFMT_A8R8G8B8;
        p.Windowed = TRUE;
        Device8* device = nullptr;
        // CreateDevice overwrites both globals: the hidden window prepares attributes of its own,
        // and Init stores the bits of the temporary context. Copies are taken so that the earlier
        // values can come back.
        const cVisual visual = g_Visual;
        const cPrepared prepared = g_Prepared;
        const HRESULT hr = CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device);
        if (device) device->Release();
        // The window code may still rely on the attributes it prepared.
        if (prepared.valid)
            PrepareWindowAttributes(prepared.colourBits, prepared.depth, prepared.stencil,
                                    prepared.multisample, prepared.attempt);
        else
            SDL_GL_ResetAttributes();
        // This has to follow PrepareWindowAttributes, which writes both globals itself. The saved
        // visual may hold bits read from a real context, and those must win over the requested
        // ones.
        g_Prepared = prepared;
        g_Visual = visual;
        if (FAILED(hr)) return D3DERR_NOTAVAILABLE;
    }
    *caps = g_LastCaps;
    return D3D_OK;
}

// Checks the arguments before making a window or context. The output is cleared first, so a caller
// sees null after later failures. An unknown back buffer format is accepted as unset, whereas a
// known one must be usable as a render target.
HRESULT cGLDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE type, SDL_Window* focusWindow, DWORD,
                                  D3DPRESENT_PARAMETERS* params, Device8** device)
{
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) || !params ||
        params->BackBufferCount > 1 ||
        (params->BackBufferFormat != D3DFMT_UNKNOWN && !IsRenderTargetFormat(params->BackBufferFormat)) ||
        (params->EnableAutoDepthStencil && !IsDepthFormat(params->AutoDepthStencilFormat)))
        return D3DERR_INVALIDCALL;
    // The device window takes precedence over the focus window. Only when both are null is a
    // hidden one made, and then the device owns it and destroys it. A window passed in keeps the
    // pixel format it was created with, so its attributes must have been prepared beforehand.
    SDL_Window* window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    bool own = false;
    if (!window)
    {
        window = CreateHiddenWindow(*params);
        if (!window)
        {
            platform::LogError(kSender, "Can't create a window for the device: %s\n", SDL_GetError());
            return D3DERR_NOTAVAILABLE;
        }
        own = true;
    }
    cGLDevice* d = new cGLDevice(window, own, *params);
    HRESULT hr = D3D_OK;
    // Init reports the reason through hr. The destructor can handle a half-built device: it skips
    // GL names that are zero, and makes no GL call when there is no context.
    if (!d->Init(hr))
    {
        d->Release();
        return hr;
    }
    g_LastCaps = d->GetCaps();
    g_bHaveCaps = true;
    *device = d;
    return D3D_OK;
}

} // namespace

// Gives out a reference to the shared global, so a write through it changes what the later depth
// and multisample checks answer.
cVisual& CurrentVisual()
{
    return g_Visual;
}

// SDL's video subsystem must already run, because the object's methods query displays and create
// windows through it. The new object starts with one reference, which belongs to the caller.
Direct3D8* GLDirect3DCreate8(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    return new cGLDirect3D;
}

// The version is checked here before a replacement factory sees it, so the same mismatch gives
// null whichever factory is set.
Direct3D8* Direct3DCreate8(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return (g_Factory ? g_Factory : &GLDirect3DCreate8)(sdkVersion);
}

// Returns the previous factory so that the caller can put it back later. Passing null selects the
// GL one again.
Direct3DFactory SetDirect3DFactory(Direct3DFactory factory)
{
    const Direct3DFactory old = g_Factory;
    g_Factory = factory;
    return old;
}

void SetGLOptions(const cGLOptions& options)
{
    g_Options = options;
}

// Sets the attributes for the next window, so it must run before SDL_CreateWindow. Callers count
// attempt up from 0 until a window can be made or this returns false. The cuts add up: 1 drops
// multisampling, 2 stencil, 3 limits depth to 16 bits, 4 drops alpha. With 32-bit colour, stencil
// and 4 samples, attempt 0 asks for depth 24, stencil 8 and 4 samples; attempt 3 asks for 16, 0
// and 0.
bool PrepareWindowAttributes(int colourBits, bool depth, bool stencil, int multisample, int attempt)
{
    if (attempt < 0 || attempt > 4) return false;
    const bool c16 = colourBits <= 16;
    int depthBits = 0, stencilBits = 0;
    if (c16)
        depthBits = 16; // a 16-bit back buffer always gets D16 and no stencil
    else if (depth || stencil)
    {
        depthBits = stencil ? 24 : 16;
        stencilBits = stencil ? 8 : 0;
    }
    // Requests are narrowed to 0, 2 or 4 samples: 0 and 4 pass through, and other values become 2.
    int samples = multisample == 0 ? 0 : (multisample == 4 ? 4 : 2);
    int alpha = c16 ? 0 : 8;
    if (attempt >= 1) samples = 0;
    if (attempt >= 2) stencilBits = 0;
    if (attempt >= 3 && depthBits > 16) depthBits = 16;
    if (attempt >= 4) alpha = 0;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, c16 ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, c16 ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, c16 ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    // A compatibility context is needed because the device uses fixed-function calls such as
    // glTexEnvi and glTexGenfv, which a core profile does not have.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    // The requested numbers serve until Init reads the real ones. g_Prepared keeps the raw
    // arguments, attempt included, so that repeating the call yields the same attributes.
    g_Visual = {c16 ? 16 : 32, alpha, depthBits, stencilBits, samples};
    g_Prepared = {true, colourBits, depth, stencil, multisample, attempt};
    return true;
}

// The cast gives null for a null pointer and for a device of another class, such as one from a
// replacement factory. The outputs are then left alone.
bool ReadBackBuffer(Device8* device, std::vector<BYTE>& pixels, UINT& width, UINT& height)
{
    cGLDevice* d = dynamic_cast<cGLDevice*>(device);
    if (!d) return false;
    d->ReadBackBuffer(pixels, width, height);
    return true;
}

bool UsesBlockCompression(Device8* device)
{
    cGLDevice* d = dynamic_cast<cGLDevice*>(device);
    return d && d->UsesBlockCompression();
}

// Needs a current context. missing is set to the requirement about to be tested, so an early
// return already carries the text that Init logs, and it is cleared on success.
bool cGLApi::Load(const char*& missing)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    int major = 0, minor = 0;
    if (version) std::sscanf(version, "%d.%d", &major, &minor);
    // Turns the version into one number, so 2.1 becomes 21 and 4.4 becomes 44. An unreadable
    // version stays 0 and fails the first test.
    const int v = major * 10 + minor;
    missing = "OpenGL 2.1";
    if (v < 21) return false;
    missing = "framebuffer objects";
    // Framebuffer objects are core from OpenGL 3.0 and BGRA vertex arrays from 3.2, so the
    // extensions matter only below those versions.
    if (v < 30 && !HasExtension(ext, "GL_ARB_framebuffer_object") &&
        !HasExtension(ext, "GL_EXT_framebuffer_object"))
        return false;
    missing = "BGRA vertex colours";
    if (v < 32 && !HasExtension(ext, "GL_ARB_vertex_array_bgra") &&
        !HasExtension(ext, "GL_EXT_vertex_array_bgra"))
        return false;
    struct cEntry
    {
        bool ok;
        const char* name;
    };
    // The whole table is evaluated before the loop looks at it, so one absent function does not
    // stop the others from loading, and the first gap in table order is the one reported. The
    // framebuffer functions have a second name for drivers that offer only the EXT extension.
    const cEntry entries[] = {
        {LoadProc(ActiveTexture, "glActiveTexture"), "glActiveTexture"},
        {LoadProc(ClientActiveTexture, "glClientActiveTexture"), "glClientActiveTexture"},
        {LoadProc(DrawRangeElements, "glDrawRangeElements"), "glDrawRangeElements"},
        {LoadProc(CompressedTexImage2D, "glCompressedTexImage2D"), "glCompressedTexImage2D"},
        {LoadProc(BlendEquation, "glBlendEquation"), "glBlendEquation"},
        {LoadProc(GenBuffers, "glGenBuffers"), "glGenBuffers"},
        {LoadProc(DeleteBuffers, "glDeleteBuffers"), "glDeleteBuffers"},
        {LoadProc(BindBuffer, "glBindBuffer"), "glBindBuffer"},
        {LoadProc(BufferData, "glBufferData"), "glBufferData"},
        {LoadProc(BufferSubData, "glBufferSubData"), "glBufferSubData"},
        {LoadProc(GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT"), "glGenFramebuffers"},
        {LoadProc(DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT"),
         "glDeleteFramebuffers"},
        {LoadProc(BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT"), "glBindFramebuffer"},
        {LoadProc(FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT"),
         "glFramebufferTexture2D"},
        {LoadProc(FramebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT"),
         "glFramebufferRenderbuffer"},
        {LoadProc(CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT"),
         "glCheckFramebufferStatus"},
        {LoadProc(GenRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT"), "glGenRenderbuffers"},
        {LoadProc(DeleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT"),
         "glDeleteRenderbuffers"},
        {LoadProc(BindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT"), "glBindRenderbuffer"},
        {LoadProc(RenderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT"),
         "glRenderbufferStorage"},
    };
    for (const cEntry& e : entries)
        if (!e.ok)
        {
            missing = e.name;
            return false;
        }
    // Support for this is optional: InitGLState tests the pointer before it calls it. The version
    // and extension test comes first because a non-null pointer does not prove that the function
    // works.
    if (v >= 32 || HasExtension(ext, "GL_ARB_provoking_vertex") ||
        HasExtension(ext, "GL_EXT_provoking_vertex"))
        LoadProc(ProvokingVertex, "glProvokingVertex", "glProvokingVertexEXT");
    bS3TC = HasExtension(ext, "GL_EXT_texture_compression_s3tc");
    bAnisotropy = HasExtension(ext, "GL_EXT_texture_filter_anisotropic") ||
                  HasExtension(ext, "GL_ARB_texture_filter_anisotropic");
    bMirrorClamp = HasExtension(ext, "GL_ATI_texture_mirror_once") ||
                   HasExtension(ext, "GL_EXT_texture_mirror_clamp") || v >= 44;
    // A value of 1 means no anisotropic filtering, so it is right when the extension is absent.
    // The query is skipped in that case because GL would report an error for an unknown name.
    maxAnisotropy = 1.0f;
    if (bAnisotropy) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
    // This counts the fixed-function units, the ones with texture environments and coordinate
    // generation. The number of image units available to shaders is often larger and would be the
    // wrong limit here.
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &textureUnits);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    missing = nullptr;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Device life

cGLDevice::cGLDevice(SDL_Window* window, bool ownWindow, const D3DPRESENT_PARAMETERS& params)
    : cDeviceCore(params), m_pWindow(window), m_bOwnWindow(ownWindow)
{
    // Records the window really in use, which may be the focus window or a hidden one rather than
    // the one named in the parameters.
    m_Params.hDeviceWindow = window;
    m_bNoBlockCompression = g_Options.bNoBlockCompression;
    m_bFailBufferObjects = g_Options.bFailBufferObjects;
}

// Order matters: GL objects are deleted while their context is current, then the context is
// released and deleted, and the window goes last. Without a context the function pointers were not
// loaded, so the GL part is skipped. A window supplied from outside is left alone.
cGLDevice::~cGLDevice()
{
    if (m_Context)
    {
        MakeCurrent();
        if (m_WhiteTexture) glDeleteTextures(1, &m_WhiteTexture);
        if (m_AutoDepthBuffer) m_Api.DeleteRenderbuffers(1, &m_AutoDepthBuffer);
        SDL_GL_MakeCurrent(m_pWindow, nullptr);
        SDL_GL_DeleteContext(m_Context);
    }
    if (m_bOwnWindow) SDL_DestroyWindow(m_pWindow);
}

// GL calls go to whichever context is current on the thread, and another device may have changed
// that. The methods here that use GL therefore start with this. Comparing first avoids a needless
// and possibly slow switch.
void cGLDevice::MakeCurrent()
{
    if (SDL_GL_GetCurrentContext() != m_Context) SDL_GL_MakeCurrent(m_pWindow, m_Context);
}

// The result is preset to a failure, so the early returns need not set it. The context must be
// current before the API is loaded and the attributes are read, and the unit count must be known
// before InitGLState loops over it.
bool cGLDevice::Init(HRESULT& result)
{
    result = D3DERR_NOTAVAILABLE;
    m_Context = SDL_GL_CreateContext(m_pWindow);
    if (!m_Context)
    {
        platform::LogError(kSender, "Can't create an OpenGL context: %s\n", SDL_GetError());
        return false;
    }
    MakeCurrent();
    const char* missing = nullptr;
    if (!m_Api.Load(missing))
    {
        platform::LogError(kSender, "The OpenGL driver lacks %s\n", missing);
        return false;
    }
    int depth = 0, stencil = 0, samples = 0, alpha = 0;
    // A driver may grant more or fewer bits than were requested. The context's own values replace
    // the requested ones here, before CheckVisual relies on them.
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
    g_Visual.depth = depth;
    g_Visual.stencil = stencil;
    g_Visual.samples = samples;
    g_Visual.alpha = alpha;
    if (!CheckVisual(m_Params)) return false;

    m_Caps.MaxTextureWidth = m_Caps.MaxTextureHeight = DWORD(std::max(64, m_Api.maxTextureSize));
    m_Caps.MaxAnisotropy = m_Api.bAnisotropy ? DWORD(std::max(1.0f, m_Api.maxAnisotropy)) : 1;
    // Clamping keeps at least one unit even if the driver reports none, and never more than the
    // D3D_MAX_STAGES stages. A driver with 4 units gives 4.
    m_UnitCount = std::clamp(m_Api.textureUnits, 1, int(D3D_MAX_STAGES));
    m_Caps.MaxSimultaneousTextures = DWORD(m_UnitCount);
    m_Caps.MaxActiveLights = DWORD(std::clamp(m_Api.maxLights, 1, int(D3D_MAX_LIGHTS)));
    InitGLState();
    ApplySwapInterval(m_Params);
    result = D3D_OK;
    return true;
}

// Compares the parameters with g_Visual. A window's pixel format cannot change after creation, so
// asking for more than it has can only be refused. Depth and stencil matter only when an automatic
// depth buffer is wanted: a visual with 24 depth bits and no stencil passes for D24X8 but not for
// D24S8.
bool cGLDevice::CheckVisual(const D3DPRESENT_PARAMETERS& params)
{
    if (params.EnableAutoDepthStencil)
    {
        const int bits = DepthBits(params.AutoDepthStencilFormat);
        if (g_Visual.depth < bits || (params.AutoDepthStencilFormat == D3DFMT_D24S8 && g_Visual.stencil < 8))
        {
            platform::LogError(
                kSender, "The window's visual has %d depth and %d stencil bits, too few for format %d\n",
                g_Visual.depth, g_Visual.stencil, int(params.AutoDepthStencilFormat));
            return false;
        }
    }
    if (params.MultiSampleType != D3DMULTISAMPLE_NONE && g_Visual.samples < int(params.MultiSampleType))
    {
        platform::LogError(kSender, "The window's visual has %d samples, %d were asked for\n",
                           g_Visual.samples, int(params.MultiSampleType));
        return false;
    }
    return true;
}

void cGLDevice::ApplySwapInterval(const D3DPRESENT_PARAMETERS& params)
{
    // Without vsync support the swap simply is not synchronised.
    SDL_GL_SetSwapInterval(params.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC ? 1 : 0);
}

// Sets up a new context and brings m_Applied, the record of what GL currently holds, into line
// with it. It needs the context current, the API loaded and m_UnitCount final.
void cGLDevice::InitGLState()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // the engine's rows are not padded
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    if (m_Api.ProvokingVertex)
        m_Api.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION); // flat shading takes vertex 0
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Eye planes are taken through the modelview of their moment: the identity gives camera space.
    static const GLfloat s_Planes[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // The environment mode and the eye planes belong to a texture unit, not to the context as a
    // whole, so they are set once for each unit in use.
    for (int i = 0; i < m_UnitCount; ++i)
    {
        m_Api.ActiveTexture(GL_TEXTURE0 + i);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexGenfv(GL_S, GL_EYE_PLANE, s_Planes[0]);
        glTexGenfv(GL_T, GL_EYE_PLANE, s_Planes[1]);
        glTexGenfv(GL_R, GL_EYE_PLANE, s_Planes[2]);
    }
    m_Api.ActiveTexture(GL_TEXTURE0);
    static const BYTE s_White[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_WhiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
    // GL's default minification filter expects mip levels. This texture has only one, so without a
    // plain filter it would be incomplete and would not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, s_White);
    m_Applied = cGLApplied();
    // The value -1 is not a texture environment enum, so these entries cannot pass for settings GL
    // already has.
    for (cUnitSetup& u : m_Applied.unit)
        std::fill(std::begin(u.env), std::end(u.env), -1);
    // These two entries repeat the calls made just above: unit 0 is active and has the white
    // texture bound.
    m_Applied.activeTexture = 0;
    m_Applied.unit[0].texture = m_WhiteTexture;
    // With no target recorded as bound, the first ApplyTarget call binds one and sets the
    // viewport.
    m_pBoundColour = m_pBoundDepth = nullptr;
}

// The visual is checked before anything changes, so a refused reset leaves the cached state as it
// was. Window and context are kept, and only the record of what has been sent to GL is thrown
// away.
HRESULT cGLDevice::DoReset(const D3DPRESENT_PARAMETERS& params)
{
    if (!CheckVisual(params)) return D3DERR_NOTAVAILABLE;
    MakeCurrent();
    ApplySwapInterval(params);
    // Everything is sent again after a reset.
    m_Applied = cGLApplied();
    for (cUnitSetup& u : m_Applied.unit)
        std::fill(std::begin(u.env), std::end(u.env), -1);
    m_pBoundColour = m_pBoundDepth = nullptr;
    return D3D_OK;
}

// Asks for the size in pixels, which can differ from the window's size on high-density displays.
// Both sides are at least 1, so a missing or collapsed window does not lead to an empty target.
void cGLDevice::DoGetBackBufferSize(UINT& width, UINT& height)
{
    int w = 0, h = 0;
    if (m_pWindow) SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
    width = UINT(std::max(w, 1));
    height = UINT(std::max(h, 1));
}

void cGLDevice::DoGetDisplayMode(D3DDISPLAYMODE& mode)
{
    SDL_DisplayMode m{};
    // SDL returns a negative index on failure, which becomes display 0. If the current mode cannot
    // be read either, the desktop mode of display 0 is used.
    const int index = std::max(0, SDL_GetWindowDisplayIndex(m_pWindow));
    if (SDL_GetCurrentDisplayMode(index, &m) != 0) SDL_GetDesktopDisplayMode(0, &m);
    mode = {UINT(std::max(m.w, 0)), UINT(std::max(m.h, 0)), UINT(m.refresh_rate),
            FormatOfBits(SDL_BITSPERPIXEL(m.format))};
}

HRESULT cGLDevice::DoPresent()
{
    MakeCurrent();
    SDL_GL_SwapWindow(m_pWindow);
    return D3D_OK;
}

// ---------------------------------------------------------------------------------------------
// Buffers

HRESULT cGLDevice::DoCreateBuffer(cBuffer& buffer)
{
    // Gives the caller the same result as a real allocation failure, before GL is touched.
    if (m_bFailBufferObjects) return D3DERR_OUTOFVIDEOMEMORY;
    MakeCurrent();
    // GL keeps error flags until they are read. Old ones are drained first so that the test after
    // BufferData speaks for this buffer alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLuint name = 0;
    m_Api.GenBuffers(1, &name);
    const bool vertices = buffer.GetKind() == cResource::e_VertexBuffer;
    if (vertices)
        BindArrayBuffer(name);
    else
        BindElementBuffer(name);
    m_Api.BufferData(vertices ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(buffer.GetSize()),
                     buffer.GetData(),
                     (buffer.GetUsage() & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    if (!name || glGetError() != GL_NO_ERROR)
    {
        // The target is unbound before the name is deleted, so a dead buffer is not left as the
        // current binding.
        if (vertices)
            BindArrayBuffer(0);
        else
            BindElementBuffer(0);
        if (name) m_Api.DeleteBuffers(1, &name);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // Stored only on success. DoUploadBuffer and DoDestroy both treat an object of 0 as nothing to
    // do.
    buffer.m_Object = name;
    return D3D_OK;
}

// Sends the bytes from begin up to, but not including, end out of the buffer's own memory copy. A
// range of 64 to 96 writes 32 bytes at offset 64.
void cGLDevice::DoUploadBuffer(cBuffer& buffer, UINT begin, UINT end, bool discard)
{
    if (!buffer.m_Object) return;
    MakeCurrent();
    const bool vertices = buffer.GetKind() == cResource::e_VertexBuffer;
    const GLenum target = vertices ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
    if (vertices)
        BindArrayBuffer(buffer.m_Object);
    else
        BindElementBuffer(buffer.m_Object);
    if (discard) // orphan the old storage so a draw still reading it is not waited for
        m_Api.BufferData(target, GLsizeiptr(buffer.GetSize()), nullptr,
                         (buffer.GetUsage() & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    // After a discard, the bytes outside this range are undefined in the new storage until a later
    // upload fills them.
    m_Api.BufferSubData(target, GLintptr(begin), GLsizeiptr(end - begin), buffer.GetData() + begin);
}

// Deletes the GL objects of a resource and also clears the cached references to them. GL may give
// a deleted name to the next object, so a stale entry could make a new object look as if it were
// already bound.
void cGLDevice::DoDestroy(cResource& resource)
{
    if (!m_Context) return;
    MakeCurrent();
    switch (resource.GetKind())
    {
    case cResource::e_VertexBuffer:
    case cResource::e_IndexBuffer:
    {
        cBuffer& b = static_cast<cBuffer&>(resource);
        if (!b.m_Object) break;
        // GL unbinds a deleted buffer.
        if (m_Applied.arrayBuffer == b.m_Object) m_Applied.arrayBuffer = 0;
        if (m_Applied.elementBuffer == b.m_Object) m_Applied.elementBuffer = 0;
        m_Api.DeleteBuffers(1, &b.m_Object);
        b.m_Object = 0;
        break;
    }
    case cResource::e_Texture:
    {
        cTexture& t = static_cast<cTexture&>(resource);
        // The framebuffers deleted below may include the bound one, in which case GL falls back to
        // the window. Forgetting the target makes ApplyTarget bind again.
        if (m_pBoundColour && m_pBoundColour->GetTexture() == &t) m_pBoundColour = nullptr;
        for (GLuint& fbo : t.m_Framebuffers)
            if (fbo)
            {
                m_Api.DeleteFramebuffers(1, &fbo);
                fbo = 0;
            }
        if (t.m_Object)
        {
            // The marker ~0u stands for an unknown binding and differs from the deleted name, so a
            // texture that later reuses that name is not mistaken for one already bound.
            for (cUnitSetup& u : m_Applied.unit)
                if (u.texture == t.m_Object) u.texture = ~0u;
            glDeleteTextures(1, &t.m_Object);
            t.m_Object = 0;
        }
        break;
    }
    case cResource::e_Surface:
    {
        cSurface& s = static_cast<cSurface&>(resource);
        // The cached pointer must not outlive the surface, because ApplyTarget compares it with
        // the depth surface that is set.
        if (m_pBoundDepth == &s) m_pBoundDepth = nullptr;
        if (s.m_Object) m_Api.DeleteRenderbuffers(1, &s.m_Object);
        s.m_Object = 0;
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Textures

cGLDevice::cTexFormat cGLDevice::GetTexFormat(const cTexture& texture) const
{
    // Tested before the format, because these textures keep their Direct3D format on the outside
    // while GL stores them as 32-bit pixels.
    if (texture.m_bWidened || texture.m_bDecodeBlocks) return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    switch (texture.GetFormat())
    {
    case D3DFMT_L8:
        return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false};
    case D3DFMT_A8L8:
        return {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false};
    case D3DFMT_A8:
        return {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, false};
    // 5-6-5 has red in the high bits, which GL describes as RGB with a plain packed type. The
    // formats with alpha or an unused bit on top are described as BGRA with a reversed packed
    // type, so their 16-bit words can be sent unchanged.
    case D3DFMT_R5G6B5:
        return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
    case D3DFMT_X1R5G5B5:
        return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
    case D3DFMT_A1R5G5B5:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
    case D3DFMT_A4R4G4B4:
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
    // Without alpha in the internal format, the X byte never shows as alpha.
    case D3DFMT_X8R8G8B8:
        return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    // DXT1 as RGBA, since its transparent texels decode with alpha 0.
    case D3DFMT_DXT1:
        return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
    case D3DFMT_DXT3:
        return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
    case D3DFMT_DXT5:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
    default:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    }
}

// Uploads borrow unit 0. Recording the texture in m_Applied tells the next draw that the unit's
// earlier binding is gone.
void cGLDevice::BindForUpload(GLuint texture)
{
    SetActiveTexture(0);
    glBindTexture(GL_TEXTURE_2D, texture);
    m_Applied.unit[0].texture = texture;
}

// Allocates one level of the texture bound to the active unit and, with fromData, fills it.
// Without data GL gets a null pointer and the contents are undefined. The compressed path passes
// the level's data whatever fromData says, since it also needs the data's size.
void cGLDevice::DefineLevel(cTexture& texture, UINT level, bool fromData)
{
    const cTexFormat f = GetTexFormat(texture);
    const GLsizei w = GLsizei(texture.GetWidth(level)), h = GLsizei(texture.GetHeight(level));
    const BYTE* data = fromData ? texture.GetLevelData(level).data() : nullptr;
    if (f.compressed)
        m_Api.CompressedTexImage2D(GL_TEXTURE_2D, GLint(level), GLenum(f.internal), w, h, 0,
                                   GLsizei(texture.GetLevelData(level).size()),
                                   texture.GetLevelData(level).data());
    else if (texture.m_bDecodeBlocks && data)
    {
        // The scratch memory is also used by ReadBackBuffer, so its contents last only until the
        // next use. That is enough here, because GL has read the pixels by the time the upload
        // call returns.
        m_Scratch.resize(size_t(w) * size_t(h) * 4);
        DecodeBlocks(texture.GetFormat(), data, UINT(w), UINT(h), m_Scratch.data());
        glTexImage2D(GL_TEXTURE_2D, GLint(level), f.internal, w, h, 0, f.format, f.type, m_Scratch.data());
    }
    else
        glTexImage2D(GL_TEXTURE_2D, GLint(level), f.internal, w, h, 0, f.format, f.type, data);
}

HRESULT cGLDevice::DoCreateTexture(cTexture& texture)
{
    MakeCurrent();
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    texture.m_Object = name;
    const cFormatInfo* info = GetFormatInfo(texture.GetFormat());
    // The format must be in the table, as info is used without a null test. The flag has to be set
    // before DefineLevel runs, because GetTexFormat chooses the storage by it.
    texture.m_bDecodeBlocks = info->block && !UsesBlockCompression();
    BindForUpload(name);
    // Every level is defined at once, so that a texture is complete whatever its image later supplies;
    // the top level keeps a mip filter on a single level from sampling an incomplete chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // The texture must have at least one level, since the subtraction would wrap at 0. GL's own
    // default allows far more levels than are defined here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture.GetLevels() - 1));
    for (UINT i = 0; i < texture.GetLevels(); ++i)
        DefineLevel(texture, i, !texture.IsRenderTarget());
    if (glGetError() != GL_NO_ERROR) return D3DERR_OUTOFVIDEOMEMORY; // DoDestroy deletes the name
    // The new GL object starts with GL's default sampler settings, so anything cached for an
    // earlier object no longer applies.
    texture.m_Sampler = cSamplerCache();
    return D3D_OK;
}

void cGLDevice::DoUploadLevel(cTexture& texture, UINT level)
{
    if (!texture.m_Object) return;
    MakeCurrent();
    BindForUpload(texture.m_Object);
    const cTexFormat f = GetTexFormat(texture);
    // Block formats define the level anew, either compressed or through the decoder. Plain formats
    // overwrite the storage that DoCreateTexture made, which spares a new allocation.
    if (f.compressed || texture.m_bDecodeBlocks)
        DefineLevel(texture, level, true);
    else
        glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(texture.GetWidth(level)),
                        GLsizei(texture.GetHeight(level)), f.format, f.type,
                        texture.GetLevelData(level).data());
}

// On failure the name stays in the surface, where DoDestroy finds it and deletes it. Old errors
// are drained first so that the final test covers only these calls.
HRESULT cGLDevice::DoCreateDepthStencil(cSurface& surface)
{
    MakeCurrent();
    while (glGetError() != GL_NO_ERROR)
    {
    }
    m_Api.GenRenderbuffers(1, &surface.m_Object);
    m_Api.BindRenderbuffer(GL_RENDERBUFFER, surface.m_Object);
    m_Api.RenderbufferStorage(GL_RENDERBUFFER, DepthInternalFormat(surface.GetFormat()),
                              GLsizei(surface.GetWidth()), GLsizei(surface.GetHeight()));
    return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

// ---------------------------------------------------------------------------------------------
// Targets

GLuint cGLDevice::GetAutoDepthBuffer()
{
    // The window's depth buffer cannot join a framebuffer object: texture targets get one of their own.
    const UINT w = GetBackBufferWidth(), h = GetBackBufferHeight();
    if (m_AutoDepthBuffer && m_AutoDepthWidth == w && m_AutoDepthHeight == h) return m_AutoDepthBuffer;
    // When the back buffer changes size, the same name gets new storage, so framebuffers that
    // already have it attached keep a valid attachment.
    if (!m_AutoDepthBuffer) m_Api.GenRenderbuffers(1, &m_AutoDepthBuffer);
    m_Api.BindRenderbuffer(GL_RENDERBUFFER, m_AutoDepthBuffer);
    m_Api.RenderbufferStorage(GL_RENDERBUFFER, DepthInternalFormat(m_Params.AutoDepthStencilFormat),
                              GLsizei(w), GLsizei(h));
    m_AutoDepthWidth = w;
    m_AutoDepthHeight = h;
    return m_AutoDepthBuffer;
}

// Makes a colour surface and an optional depth surface the current GL target and records the pair,
// its size and its row direction. For the back buffer the depth surface is only recorded, because
// framebuffer 0 comes with the window's own depth buffer.
bool cGLDevice::BindTarget(cSurface& colour, cSurface* depth)
{
    MakeCurrent();
    UINT w, h;
    if (colour.GetType() == cSurface::e_BackBuffer)
    {
        m_Api.BindFramebuffer(GL_FRAMEBUFFER, 0);
        m_bFlipY = false;
        DoGetBackBufferSize(w, h);
    }
    else
    {
        cTexture& t = *colour.GetTexture();
        const UINT level = colour.GetLevel();
        // Each level gets its own framebuffer, created on first use and kept until the texture is
        // destroyed. The attachments are set on every bind, since the depth surface may differ
        // from last time.
        GLuint& fbo = t.m_Framebuffers[level];
        if (!fbo) m_Api.GenFramebuffers(1, &fbo);
        m_Api.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        m_Api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.m_Object,
                                   GLint(level));
        GLuint rb = 0;
        bool stencil = false;
        if (depth)
        {
            rb = depth->GetType() == cSurface::e_AutoDepth ? GetAutoDepthBuffer() : depth->m_Object;
            stencil = GetFormatInfo(depth->GetFormat())->stencil;
        }
        // Attaching 0 detaches, which removes a depth or stencil buffer left by an earlier bind. A
        // format with stencil uses the same renderbuffer at both points.
        m_Api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
        m_Api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      stencil ? rb : 0);
        GLenum status = m_Api.CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE && t.GetFormat() == D3DFMT_R5G6B5 && !t.m_bWidened)
        {
            // GL 2.1 need not render into 5-6-5: keep the texture's format outside, store 32 bits inside.
            t.m_bWidened = true;
            // The flag was set first because DefineLevel picks the 32-bit storage by it. All
            // levels are redefined, as mixed formats would leave the texture incomplete. Their
            // previous contents are lost. The flag also keeps this from running twice for one
            // texture.
            BindForUpload(t.m_Object);
            for (UINT i = 0; i < t.GetLevels(); ++i)
                DefineLevel(t, i, false);
            m_Api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.m_Object,
                                       GLint(level));
            status = m_Api.CheckFramebufferStatus(GL_FRAMEBUFFER);
        }
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            platform::LogError(kSender, "SetRenderTarget: the framebuffer is incomplete (0x%X)\n",
                               int(status));
            // GL still has the incomplete framebuffer bound. Null pointers match no set target, so
            // the next ApplyTarget call binds again.
            m_pBoundColour = m_pBoundDepth = nullptr;
            return false;
        }
        m_bFlipY = true;
        w = t.GetWidth(level);
        h = t.GetHeight(level);
    }
    glViewport(0, 0, GLsizei(w), GLsizei(h));
    m_TargetWidth = w;
    m_TargetHeight = h;
    m_pBoundColour = &colour;
    m_pBoundDepth = depth;
    // The row direction and size may have changed with the target, so projection and render state
    // are marked to be applied again.
    m_Dirty |= e_DirtyProjection | e_DirtyRenderState;
    return true;
}

// Brings GL into line with the target the device has set, and does nothing when they already
// agree. The back buffer needs the extra size test because a resized window keeps the same surface
// object while its viewport becomes outdated.
void cGLDevice::ApplyTarget()
{
    bool stale = m_pBoundColour != m_pTarget || m_pBoundDepth != m_pDepth;
    if (!stale && m_pTarget == &m_BackBuffer)
    {
        UINT w, h;
        DoGetBackBufferSize(w, h);
        stale = w != m_TargetWidth || h != m_TargetHeight;
    }
    // If the set target cannot be bound, output goes to the window instead. The recorded pair then
    // still differs from the set one, so the next call tries again.
    if (stale && !BindTarget(*m_pTarget, m_pDepth)) BindTarget(m_BackBuffer, m_pAutoDepth);
}

HRESULT cGLDevice::DoSetRenderTarget(cSurface& colour, cSurface* depth)
{
    if (BindTarget(colour, depth)) return D3D_OK;
    ApplyTarget(); // back to the target that was set
    return D3DERR_INVALIDCALL;
}

HRESULT cGLDevice::DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                           DWORD stencil)
{
    MakeCurrent();
    // Must come before the clear, since the rectangles below are clipped and flipped by the size
    // and direction of the bound target.
    ApplyTarget();
    // Device clears ignore the write masks; GL clears obey them.
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        bits |= GL_COLOR_BUFFER_BIT;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The record follows what GL now has, so the next state flush can see that the mask
        // differs from the render state. The depth and stencil masks below are handled the same
        // way.
        m_Applied.colorMask = 0xF;
        float c[4];
        UnpackColor(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
    }
    if (flags & D3DCLEAR_ZBUFFER)
    {
        bits |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        m_Applied.depthMask = 1;
        glClearDepth(z);
    }
    if (flags & D3DCLEAR_STENCIL)
    {
        bits |= GL_STENCIL_BUFFER_BIT;
        glStencilMask(~0u);
        m_Applied.stencilWriteMask = ~0u;
        glClearStencil(GLint(stencil));
    }
    m_Dirty |= e_DirtyRenderState; // the masks go back to the states at the next draw
    if (count == 0)
    {
        glClear(bits);
        return D3D_OK;
    }
    // glClear ignores the viewport but obeys the scissor box, so the rectangles are cleared one by
    // one through it. The test is switched off afterwards because the full clear above counts on
    // it being off.
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i)
    {
        const D3DRECT& r = rects[i];
        const int x1 = std::max(0, int(r.x1)), y1 = std::max(0, int(r.y1));
        const int x2 = std::min(int(m_TargetWidth), int(r.x2)), y2 = std::min(int(m_TargetHeight), int(r.y2));
        // Skips rectangles that are empty or lie wholly outside the target. A negative size would
        // be a GL error.
        if (x2 <= x1 || y2 <= y1) continue;
        // Rectangles count rows from the top; the window's rows go up, a texture target's match.
        const int y = m_bFlipY ? y1 : int(m_TargetHeight) - y2;
        // In a window 480 rows high, a rectangle from row 10 to row 50 starts at y = 480 - 50 =
        // 430 and is 40 rows high.
        glScissor(x1, y, x2 - x1, y2 - y1);
        glClear(bits);
    }
    glDisable(GL_SCISSOR_TEST);
    return D3D_OK;
}

// Returns the window's pixels as tightly packed B, G, R, A rows and resizes the vector to fit. It
// reads framebuffer 0 even while a texture is the render target.
void cGLDevice::ReadBackBuffer(std::vector<BYTE>& pixels, UINT& width, UINT& height)
{
    MakeCurrent();
    DoGetBackBufferSize(width, height);
    m_Api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    m_pBoundColour = m_pBoundDepth = nullptr; // the next draw binds its target again
    glReadBuffer(GL_BACK);
    const size_t row = size_t(width) * 4;
    m_Scratch.resize(row * height);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, m_Scratch.data());
    // GL's rows go up from the bottom; a surface's row 0 is the top.
    pixels.resize(row * height);
    // With 480 rows, output row 0 comes from GL row 479 and output row 479 from GL row 0.
    for (UINT y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * y, m_Scratch.data() + row * (height - 1 - y), row);
}

// Pastes the pixels from ReadBackBuffer into a picture of the display, at the place where the
// window sits. The image must have 4 bytes per pixel and rows without padding.
HRESULT cGLDevice::DoReadFrontBuffer(cSurface& image, const D3DDISPLAYMODE&)
{
    std::vector<BYTE> pixels;
    UINT w = 0, h = 0;
    ReadBackBuffer(pixels, w, h);
    int x0 = 0, y0 = 0;
    SDL_GetWindowPosition(m_pWindow, &x0, &y0);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_pWindow)), &bounds) == 0)
    {
        // SDL gives window positions in a space that spans the displays, while the image covers
        // one display. A window at x 2000 on a display that begins at 1920 lands in column 80. If
        // the bounds cannot be read, the position is used as it is.
        x0 -= bounds.x;
        y0 -= bounds.y;
    }
    // Only the window's own pixels can be read; the rest of the display stays black.
    const int iw = int(image.GetWidth()), ih = int(image.GetHeight());
    BYTE* dst = image.GetImageData();
    std::memset(dst, 0, size_t(iw) * size_t(ih) * 4);
    for (int y = 0; y < int(h); ++y)
    {
        const int dy = y0 + y;
        // A window can hang over the edge of its display, so rows, and likewise columns below,
        // that fall outside the image are dropped.
        if (dy < 0 || dy >= ih) continue;
        for (int x = 0; x < int(w); ++x)
        {
            const int dx = x0 + x;
            if (dx < 0 || dx >= iw) continue;
            BYTE* d = dst + (size_t(dy) * iw + dx) * 4;
            // Takes only blue, green and red, and then sets alpha to 255, because the alpha left
            // in the back buffer depends on what was drawn there.
            std::memcpy(d, pixels.data() + (size_t(y) * w + x) * 4, 3);
            d[3] = 255;
        }
    }
    return D3D_OK;
}

} // namespace d3d8gl
