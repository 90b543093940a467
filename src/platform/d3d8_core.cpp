/*
 * Checks device and resource calls, keeps the state they set, and leaves the graphics work to the
 * Do* methods. Setters store a value and raise dirty bits; a draw checks the bound buffers against
 * the vertex layout and hands DoDraw a cDraw. Resources live by two counts, the caller's
 * references and the device's holds on what is bound, and go when both reach zero. Drawing needs
 * BeginScene and a vertex format first. While the device is lost, valid clears and draws return
 * success without reaching the backend, until a Reset succeeds and restores the defaults.
 */
#include "platform/d3d8_core.h"

#include "platform/platform_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace d3d8gl
{

namespace
{

const char* const kSender = "d3d8gl";

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

DWORD FloatBits(float f)
{
    DWORD d;
    std::memcpy(&d, &f, 4);
    return d;
}

// Hands a registered resource to the caller once the backend made it; a failed one is released,
// which also takes it off the device's list.
template <class T, class I> HRESULT KeepOrRelease(T* resource, HRESULT hr, I** out)
{
    // The four Create methods that end here have already set the caller's pointer to null, so it
    // stays null on failure. The resource must be registered before this runs, because Release
    // takes it off the list again.
    if (FAILED(hr))
    {
        resource->Release();
        return hr;
    }
    *out = resource;
    return D3D_OK;
}

// An argument is a source in the low four bits plus the two modifier bits. D3DTA_TFACTOR |
// D3DTA_COMPLEMENT (0x13) passes; D3DTA_SPECULAR (4) and D3DTA_TEMP (5) lie above D3DTA_TFACTOR
// and are refused, as is any bit outside the three masks.
bool ValidArgument(DWORD v)
{
    return (v & ~(D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)) == 0 &&
           (v & D3DTA_SELECTMASK) <= D3DTA_TFACTOR;
}

// Decides whether a stage state may be stored at all. SetTextureStageState refuses a value that
// fails here before it touches the slot, so the backend meets only values from these ranges.
bool ValidStageValue(D3DTEXTURESTAGESTATETYPE type, DWORD v)
{
    switch (type)
    {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP:
        return v >= D3DTOP_DISABLE && v <= D3DTOP_LERP;
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2:
    case D3DTSS_COLORARG0:
    case D3DTSS_ALPHAARG0:
        return ValidArgument(v);
    case D3DTSS_RESULTARG:
        return v == D3DTA_CURRENT; // no temporary register
    case D3DTSS_TEXCOORDINDEX:
        // The low 16 bits choose a vertex coordinate set, 0 to 7, and the bits above choose a
        // generated source. 0x20001 passes as set 1 with the camera-space position; 0x00008 fails
        // on the set and 0x40000 on the source.
        return (v & 0xFFFF) < D3D_MAX_STAGES && (v & ~0xFFFFu) <= D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR &&
               (v & 0xFFFF0000u & ~0x30000u) == 0;
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
    case D3DTSS_ADDRESSW:
        return v >= D3DTADDRESS_WRAP && v <= 5;
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
    case D3DTSS_MIPFILTER:
        return v <= 5;
    case D3DTSS_TEXTURETRANSFORMFLAGS:
        // A count of 0 to 4 in the low three bits, with or without the projected bit. 0x103 (three
        // coordinates, projected) passes; a count of 5, 6 or 7 does not.
        return (v & ~(D3DTTFF_PROJECTED | 7u)) == 0 && (v & 7u) <= 4;
    default:
        // The remaining types, such as the border colour or the LOD bias held as float bits, have
        // no range to check and take any value.
        return true;
    }
}

} // namespace

// A white directional light along +z, with the other fields zero. ResetState fills each slot with
// it, and LightEnable uses it for a light that is switched on before it was ever set.
D3DLIGHT8 DefaultLight()
{
    D3DLIGHT8 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {1, 1, 1, 0};
    l.Direction = {0, 0, 1};
    return l;
}

// Gives the channels in the order r, g, b, a, although the packed colour has alpha on top.
// 0x80FF4000 becomes 1.0, 0.251, 0.0 and 0.502.
void UnpackColor(D3DCOLOR c, float out[4])
{
    out[0] = float((c >> 16) & 255) / 255.0f;
    out[1] = float((c >> 8) & 255) / 255.0f;
    out[2] = float(c & 255) / 255.0f;
    out[3] = float(c >> 24) / 255.0f;
}

// ---------------------------------------------------------------------------------------------
// Resources

cResource::cResource(cDeviceCore* device, eKind kind, D3DPOOL pool)
    : m_pDevice(device), m_Kind(kind), m_Pool(pool)
{
}

// Gives back one hold of a binding. If the caller has already released its last reference, this
// deletes the object, so it must not be touched afterwards.
void cResource::Unhold()
{
    if (m_nHold > 0) --m_nHold;
    DestroyIfUnused();
}

ULONG cResource::ReleaseImpl()
{
    if (m_nRef == 0) return 0;
    // The new count is kept in a local because DestroyIfUnused may delete this object before the
    // return. A bound resource survives its last reference and goes when it is unbound.
    const ULONG n = --m_nRef;
    DestroyIfUnused();
    return n;
}

// Deletes the resource once neither a caller nor a binding needs it. Surfaces marked m_bOwned are
// members of the device or of a texture and die with their owner, so they are left alone here.
void cResource::DestroyIfUnused()
{
    if (m_nRef > 0 || m_nHold > 0 || m_bOwned) return;
    cDeviceCore* device = m_pDevice;
    // The order matters. The backend frees its object while the device still exists, since
    // Unregister may delete a device that was waiting for its last resource. Unregister reads this
    // object's slot, so the delete comes last.
    device->DoDestroy(*this);
    device->Unregister(this);
    delete this;
}

cBuffer::cBuffer(cDeviceCore* device, eKind kind, D3DPOOL pool, UINT size, DWORD usage)
    : cResource(device, kind, pool), m_Data(size, 0), m_Usage(usage)
{
}

// Hands out a pointer into the system-memory copy and notes which bytes may change; nothing
// reaches the backend until UnlockImpl. Locks may nest, and each successful one needs its own
// unlock. On a refused range the caller's pointer is null.
HRESULT cBuffer::LockImpl(UINT offset, UINT size, BYTE** data, DWORD flags)
{
    // The log has overloads for both the buffer interfaces and cResource, and this object is both,
    // so the cast settles which one is used and logs it by its id.
    m_pDevice->Rec(m_Kind == e_VertexBuffer ? "VertexBuffer::Lock" : "IndexBuffer::Lock",
                   static_cast<const cResource*>(this), offset, size, flags);
    if (!data) return D3DERR_INVALIDCALL;
    *data = nullptr;
    const UINT total = GetSize();
    // Compared by subtraction, as offset + size could wrap: offset 16 with size 0xFFFFFFF8 would
    // add up to 8 and seem to fit. Testing offset first keeps the subtraction from going below
    // zero.
    if (offset > total || size > total - offset) return D3DERR_INVALIDCALL;
    if (size == 0) size = total - offset;
    if (!(flags & D3DLOCK_READONLY) && size > 0)
    {
        // Equal ends mean that nothing is dirty yet. Further writing locks widen the range to one
        // span: bytes 0 to 64 and then 128 to 192 give 0 to 192, the gap included, which costs a
        // larger upload but is correct as m_Data holds the whole buffer.
        if (m_DirtyEnd == m_DirtyBegin)
        {
            m_DirtyBegin = offset;
            m_DirtyEnd = offset + size;
        }
        else
        {
            m_DirtyBegin = std::min(m_DirtyBegin, offset);
            m_DirtyEnd = std::max(m_DirtyEnd, offset + size);
        }
        // Only dynamic buffers may throw their contents away.
        if ((flags & D3DLOCK_DISCARD) && (m_Usage & D3DUSAGE_DYNAMIC)) m_bDiscard = true;
    }
    ++m_nLocks;
    ++m_nLockCount;
    *data = m_Data.data() + offset;
    return D3D_OK;
}

// Only the outermost unlock uploads, in one call for the merged range. The range and the discard
// mark are then cleared, so the next lock starts afresh. With read-only locks the range stays
// empty and no upload happens; an unlock without a lock is an error.
HRESULT cBuffer::UnlockImpl()
{
    m_pDevice->Rec(m_Kind == e_VertexBuffer ? "VertexBuffer::Unlock" : "IndexBuffer::Unlock",
                   static_cast<const cResource*>(this));
    if (m_nLocks == 0) return D3DERR_INVALIDCALL;
    if (--m_nLocks > 0) return D3D_OK;
    if (m_DirtyEnd > m_DirtyBegin) m_pDevice->DoUploadBuffer(*this, m_DirtyBegin, m_DirtyEnd, m_bDiscard);
    m_DirtyBegin = m_DirtyEnd = 0;
    m_bDiscard = false;
    return D3D_OK;
}

HRESULT cVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, m_Usage, m_Pool, GetSize(), m_FVF};
    return D3D_OK;
}

HRESULT cIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = {m_Format, D3DRTYPE_INDEXBUFFER, m_Usage, m_Pool, GetSize()};
    return D3D_OK;
}

cTexture::cTexture(cDeviceCore* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                   D3DPOOL pool)
    : cResource(device, e_Texture, pool), m_Width(width), m_Height(height), m_Levels(levels), m_Usage(usage),
      m_Format(format), m_Data(levels), m_Surfaces(levels), m_Locked(levels, 0)
{
    // One framebuffer entry per level, 0 until one is made. Levels of a render target get no
    // system-memory copy, which is why LockRect has to refuse them.
    m_Framebuffers.assign(levels, 0);
    if (!IsRenderTarget())
        for (UINT i = 0; i < levels; ++i)
            m_Data[i].assign(GetLevelSize(format, GetWidth(i), GetHeight(i)), 0);
}

// Destroying the unique_ptr entries of m_Surfaces needs the complete cSurface type.
cTexture::~cTexture() = default;

HRESULT cTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (!desc || level >= m_Levels) return D3DERR_INVALIDCALL;
    *desc = {m_Format,
             D3DRTYPE_SURFACE,
             m_Usage,
             m_Pool,
             GetLevelSize(m_Format, GetWidth(level), GetHeight(level)),
             D3DMULTISAMPLE_NONE,
             GetWidth(level),
             GetHeight(level)};
    return D3D_OK;
}

// Level surfaces are made on first request and then kept, so asking twice for a level gives the
// same object. The caller must have checked the level, as it indexes m_Surfaces directly. The
// pointer carries no reference of its own.
cSurface* cTexture::GetLevelSurface(UINT level)
{
    if (!m_Surfaces[level]) m_Surfaces[level] = std::make_unique<cSurface>(this, level);
    return m_Surfaces[level].get();
}

HRESULT cTexture::GetSurfaceLevel(UINT level, Surface8** surface)
{
    m_pDevice->Rec("Texture::GetSurfaceLevel", static_cast<const cResource*>(this), level);
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level >= m_Levels) return D3DERR_INVALIDCALL;
    cSurface* s = GetLevelSurface(level);
    s->AddRef();
    *surface = s;
    return D3D_OK;
}

// Hands out the system-memory copy of one level, whole or from the corner of a rectangle. A level
// takes one lock at a time, while different levels may be locked together. The pitch is that of
// the full level even for a rectangle, and a refused lock leaves null bits and a zero pitch.
HRESULT cTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    m_pDevice->Rec("Texture::LockRect", static_cast<const cResource*>(this), level, flags);
    if (!locked || level >= m_Levels) return D3DERR_INVALIDCALL;
    locked->pBits = nullptr;
    locked->Pitch = 0;
    // Render targets live only on the device.
    if (IsRenderTarget() || m_Locked[level]) return D3DERR_INVALIDCALL;
    const cFormatInfo& info = *GetFormatInfo(m_Format);
    const UINT pitch = GetPitch(m_Format, GetWidth(level));
    BYTE* bits = m_Data[level].data();
    if (rect)
    {
        const UINT w = GetWidth(level), h = GetHeight(level);
        // The signs are tested before right and bottom are cast to UINT, and an empty or inverted
        // rectangle is refused. Past this point the start offset lies inside the level.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            UINT(rect->right) > w || UINT(rect->bottom) > h)
            return D3DERR_INVALIDCALL;
        if (info.block)
        {
            // Block formats store 4 by 4 texel blocks, so the corner must fall on a block. Left 8,
            // top 4 starts one pitch down and two blocks in; left 6 is refused.
            if (rect->left % 4 || rect->top % 4) return D3DERR_INVALIDCALL;
            bits += (rect->top / 4) * pitch + (rect->left / 4) * info.bytes;
        }
        else
            bits += rect->top * pitch + rect->left * info.bytes;
    }
    // 0 is unlocked, 1 locked for writing, 2 locked for reading only. UnlockRect uploads after 1
    // and skips the upload after 2, so data written under a read-only lock stays in system memory.
    m_Locked[level] = BYTE((flags & D3DLOCK_READONLY) ? 2 : 1);
    locked->Pitch = int(pitch);
    locked->pBits = bits;
    return D3D_OK;
}

HRESULT cTexture::UnlockRect(UINT level)
{
    m_pDevice->Rec("Texture::UnlockRect", static_cast<const cResource*>(this), level);
    if (level >= m_Levels || !m_Locked[level]) return D3DERR_INVALIDCALL;
    const bool written = m_Locked[level] == 1;
    m_Locked[level] = 0;
    if (written) m_pDevice->DoUploadLevel(*this, level);
    return D3D_OK;
}

// A default-pool texture stands in the way of a reset while the caller refers to it or to one of
// its level surfaces. Holds do not count: a texture that is merely bound passes, and Reset unbinds
// it.
bool cTexture::BlocksReset() const
{
    if (m_Pool != D3DPOOL_DEFAULT) return false;
    if (m_nRef > 0) return true;
    for (const auto& s : m_Surfaces)
        if (s && s->GetRefCount() > 0) return true;
    return false;
}

cSurface::cSurface(cDeviceCore* device, eType type, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool)
    : cResource(device, e_Surface, pool), m_Type(type), m_Width(width), m_Height(height), m_Format(format)
{
    if (type == e_Image) m_Data.assign(GetLevelSize(format, width, height), 0);
    // These two are members of the device, so they start with no references and are not deleted
    // through their count. For them m_nRef counts only what callers have obtained, which is what
    // BlocksReset looks at.
    if (type == e_BackBuffer || type == e_AutoDepth)
    {
        m_bOwned = true;
        m_nRef = 0;
    }
}

// The texture owns its level surfaces through m_Surfaces. Size, format and pool are copied, which
// is enough because this file does not change them on an existing texture.
cSurface::cSurface(cTexture* texture, UINT level)
    : cResource(texture->GetDevice(), e_Surface, texture->GetPool()), m_Type(e_Level), m_pTexture(texture),
      m_Level(level), m_Width(texture->GetWidth(level)), m_Height(texture->GetHeight(level)),
      m_Format(texture->GetFormat())
{
    m_bOwned = true;
    m_nRef = 0;
}

// The first outside reference to a level surface puts one hold on its texture, and further ones
// add none. The texture thus outlives its own last release for as long as the caller keeps the
// surface.
ULONG cSurface::AddRef()
{
    if (m_nRef++ == 0 && m_pTexture) m_pTexture->Hold();
    return m_nRef;
}

// Owned surfaces only count down here; a surface with its own life takes the common path, which
// may delete it. The last reference to a level surface gives back the hold that AddRef took.
ULONG cSurface::Release()
{
    if (m_nRef == 0) return 0;
    if (!m_bOwned) return ReleaseImpl();
    const ULONG n = --m_nRef;
    // The texture may go with its last hold, and this surface with it.
    if (n == 0 && m_pTexture) m_pTexture->Unhold();
    return n;
}

// Keeps a surface alive while it is the target. A level surface needs its texture, a separate
// depth surface holds itself, and the device's own two surfaces need nothing. UnholdTarget must
// follow the same three cases or the counts drift.
void cSurface::HoldTarget()
{
    if (m_pTexture)
        m_pTexture->Hold();
    else if (!m_bOwned)
        Hold();
}

void cSurface::UnholdTarget()
{
    if (m_pTexture)
        m_pTexture->Unhold();
    else if (!m_bOwned)
        Unhold();
}

// The back buffer and its depth buffer are created with size 0 by 0 and ask the device each time,
// so their size follows the device after a reset.
UINT cSurface::GetWidth() const
{
    return (m_Type == e_BackBuffer || m_Type == e_AutoDepth) ? m_pDevice->GetBackBufferWidth() : m_Width;
}

UINT cSurface::GetHeight() const
{
    return (m_Type == e_BackBuffer || m_Type == e_AutoDepth) ? m_pDevice->GetBackBufferHeight() : m_Height;
}

HRESULT cSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    DWORD usage = 0;
    if (m_Type == e_BackBuffer) usage = D3DUSAGE_RENDERTARGET;
    if (IsDepth()) usage = D3DUSAGE_DEPTHSTENCIL;
    // Comes last because it overrides the values above for a level surface. A texture that is no
    // render target reports 0 here, whatever other usage it was created with.
    if (m_pTexture) usage = m_pTexture->IsRenderTarget() ? D3DUSAGE_RENDERTARGET : 0;
    const D3DMULTISAMPLE_TYPE ms = (m_Type == e_BackBuffer || m_Type == e_AutoDepth)
                                       ? m_pDevice->m_Params.MultiSampleType
                                       : D3DMULTISAMPLE_NONE;
    *desc = {m_Format, D3DRTYPE_SURFACE, usage,      m_Pool, GetLevelSize(m_Format, GetWidth(), GetHeight()),
             ms,       GetWidth(),       GetHeight()};
    return D3D_OK;
}

// A level surface passes the lock on to its texture, so both routes share one lock state. Of the
// other types only image surfaces have memory to lock, one lock at a time, and a rectangle is
// refused for block formats.
HRESULT cSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (m_pTexture) return m_pTexture->LockRect(m_Level, locked, rect, flags);
    m_pDevice->Rec("Surface::LockRect", static_cast<const cResource*>(this), flags);
    if (!locked) return D3DERR_INVALIDCALL;
    locked->pBits = nullptr;
    locked->Pitch = 0;
    if (m_Type != e_Image || m_bLocked) return D3DERR_INVALIDCALL;
    const cFormatInfo* info = GetFormatInfo(m_Format);
    const UINT pitch = GetPitch(m_Format, m_Width);
    BYTE* bits = m_Data.data();
    if (rect)
    {
        if (info->block || rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
            rect->top >= rect->bottom || UINT(rect->right) > m_Width || UINT(rect->bottom) > m_Height)
            return D3DERR_INVALIDCALL;
        bits += rect->top * pitch + rect->left * info->bytes;
    }
    m_bLocked = true;
    locked->Pitch = int(pitch);
    locked->pBits = bits;
    return D3D_OK;
}

HRESULT cSurface::UnlockRect()
{
    if (m_pTexture) return m_pTexture->UnlockRect(m_Level);
    m_pDevice->Rec("Surface::UnlockRect", static_cast<const cResource*>(this));
    if (m_Type != e_Image || !m_bLocked) return D3DERR_INVALIDCALL;
    m_bLocked = false;
    return D3D_OK;
}

// Image surfaces are in system memory and may be kept across a reset. The back buffer and the
// depth surfaces block it while the caller has a reference; a level surface does so only for a
// default-pool texture.
bool cSurface::BlocksReset() const
{
    switch (m_Type)
    {
    case e_Level:
        return m_Pool == D3DPOOL_DEFAULT && m_nRef > 0;
    case e_Image:
        return false;
    default:
        return m_nRef > 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Device

cDeviceCore::cDeviceCore(const D3DPRESENT_PARAMETERS& params)
    : m_Params(params),
      m_BackBuffer(this, cSurface::e_BackBuffer, 0, 0, params.BackBufferFormat, D3DPOOL_DEFAULT),
      m_AutoDepth(this, cSurface::e_AutoDepth, 0, 0, params.AutoDepthStencilFormat, D3DPOOL_DEFAULT)
{
    // m_pAutoDepth stays null without an automatic depth buffer, although the member m_AutoDepth
    // exists either way. The code asks this pointer, not the parameters, which depth surface is
    // the default.
    if (params.EnableAutoDepthStencil) m_pAutoDepth = &m_AutoDepth;
    m_Caps.DeviceType = D3DDEVTYPE_HAL;
    // CreateTexture and CreateDepthStencilSurface check sizes against these two limits, and
    // GetDeviceCaps hands out the whole record.
    m_Caps.MaxTextureWidth = m_Caps.MaxTextureHeight = 2048;
    m_Caps.MaxAnisotropy = 1;
    m_Caps.MaxTextureBlendStages = m_Caps.MaxSimultaneousTextures = D3D_MAX_STAGES;
    m_Caps.MaxActiveLights = D3D_MAX_LIGHTS;
    m_Caps.MaxPrimitiveCount = 0xFFFFF;
    m_Caps.MaxVertexIndex = 0xFFFFFF;
    m_Caps.MaxStreams = 1;
    // Set directly so that ResetState, which ends by binding the default targets, finds valid old
    // ones. Both are the device's own surfaces, for which holding and unholding do nothing.
    m_pTarget = &m_BackBuffer;
    m_pDepth = m_pAutoDepth;
    ResetState();
}

cDeviceCore::~cDeviceCore() = default;

// The size is asked of the backend on each call and not cached. The cast is needed because
// DoGetBackBufferSize is not const.
UINT cDeviceCore::GetBackBufferWidth() const
{
    UINT w = 0, h = 0;
    const_cast<cDeviceCore*>(this)->DoGetBackBufferSize(w, h);
    return w;
}

UINT cDeviceCore::GetBackBufferHeight() const
{
    UINT w = 0, h = 0;
    const_cast<cDeviceCore*>(this)->DoGetBackBufferSize(w, h);
    return h;
}

// Sets the defaults for the constructor and for Reset. m_pAutoDepth has to be right beforehand,
// since both the depth test and the bound depth surface come from it. States not named below are
// zero, which turns blending, the alpha test, fog and the stencil test off.
void cDeviceCore::ResetState()
{
    std::memset(m_RenderState, 0, sizeof(m_RenderState));
    DWORD* rs = m_RenderState;
    rs[D3DRS_ZENABLE] = m_pAutoDepth ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;

    for (DWORD i = 0; i < D3D_MAX_STAGES; ++i)
    {
        cStage& st = m_Stage[i];
        std::memset(st.state, 0, sizeof(st.state));
        // Stage 0 alone is active, multiplying its texture with the current colour and taking
        // alpha from the texture. Stages 1 to 7 are disabled, and each stage reads the coordinate
        // set of its own number.
        st.state[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st.state[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st.state[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st.state[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st.state[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st.state[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        st.state[D3DTSS_TEXCOORDINDEX] = i;
        st.state[D3DTSS_ADDRESSU] = st.state[D3DTSS_ADDRESSV] = st.state[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        st.state[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        st.state[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        st.state[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        st.state[D3DTSS_MAXANISOTROPY] = 1;
        st.state[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        st.state[D3DTSS_COLORARG0] = st.state[D3DTSS_ALPHAARG0] = st.state[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        BindTexture(i, nullptr);
        st.transform = Identity();
    }
    m_World = m_View = m_Projection = Identity();
    for (DWORD i = 0; i < D3D_MAX_LIGHTS; ++i)
    {
        m_Light[i] = DefaultLight();
        // The slot holds a default light, but while m_LightSet is false GetLight and
        // GetLightEnable fail for it.
        m_LightSet[i] = m_LightOn[i] = false;
    }
    m_Material = D3DMATERIAL8{};
    m_FVF = 0;
    m_bLayoutValid = false;
    m_Layout = cVertexLayout();
    BindStream(nullptr, 0);
    BindIndices(nullptr, 0);
    SetTargetInternal(&m_BackBuffer, m_pAutoDepth);
    // The arrays above were written without marking anything, so everything is marked now and the
    // backend's old state cannot pass for current. 0xFF is one bit for each of the eight stages.
    m_Dirty = e_DirtyAll;
    m_StageDirty = m_TexMatrixDirty = 0xFF;
}

// Unbinds what the caller bound and goes back to the device's own targets. Resources whose last
// reference was already released are deleted on the way.
void cDeviceCore::ReleaseBindings()
{
    for (DWORD i = 0; i < D3D_MAX_STAGES; ++i)
        BindTexture(i, nullptr);
    BindStream(nullptr, 0);
    BindIndices(nullptr, 0);
    SetTargetInternal(&m_BackBuffer, m_pAutoDepth);
}

// Each stage owns one hold on its texture. Binding the same texture again returns early and leaves
// the stage clean, which spares the backend the work.
void cDeviceCore::BindTexture(DWORD stage, cTexture* texture)
{
    cTexture* old = m_Stage[stage].texture;
    if (old == texture) return;
    if (texture) texture->Hold();
    m_Stage[stage].texture = texture;
    // Last, because this may delete the old texture; by now the stage no longer points to it.
    if (old) old->Unhold();
    m_StageDirty |= 1u << stage;
    m_Dirty |= e_DirtyStages;
}

void cDeviceCore::BindStream(cVertexBuffer* buffer, UINT stride)
{
    // Stored before the early return below, since the same buffer may be set again with another
    // stride.
    m_Stride = stride;
    m_Dirty |= e_DirtyVertex;
    if (m_pStream == buffer) return;
    if (buffer) buffer->Hold();
    cVertexBuffer* old = m_pStream;
    m_pStream = buffer;
    if (old) old->Unhold();
}

void cDeviceCore::BindIndices(cIndexBuffer* buffer, UINT base)
{
    // As with the stride, a new base vertex counts even when the buffer is the same one.
    m_BaseVertex = base;
    m_Dirty |= e_DirtyVertex;
    if (m_pIndices == buffer) return;
    if (buffer) buffer->Hold();
    cIndexBuffer* old = m_pIndices;
    m_pIndices = buffer;
    if (old) old->Unhold();
}

// Takes the new holds before it gives back the old ones. When a surface stays bound, the other
// order could drop its last hold and delete it in between. The colour surface must not be null; a
// null depth surface means drawing without depth.
void cDeviceCore::SetTargetInternal(cSurface* colour, cSurface* depth)
{
    cSurface* oldColour = m_pTarget;
    cSurface* oldDepth = m_pDepth;
    colour->HoldTarget();
    if (depth) depth->HoldTarget();
    m_pTarget = colour;
    m_pDepth = depth;
    // The constructor sets the first target without holds to give back.
    if (oldColour) oldColour->UnholdTarget();
    if (oldDepth) oldDepth->UnholdTarget();
    m_Dirty |= e_DirtyTarget | e_DirtyProjection | e_DirtyRenderState;
}

// The id comes from a rising counter and names the object in the log. The slot is its place in
// m_Resources, which lets Unregister find it without a search.
void cDeviceCore::Register(cResource* resource)
{
    resource->m_nId = m_nNextId++;
    resource->m_nSlot = m_Resources.size();
    m_Resources.push_back(resource);
}

void cDeviceCore::Unregister(cResource* resource)
{
    const size_t slot = resource->m_nSlot;
    if (slot < m_Resources.size() && m_Resources[slot] == resource)
    {
        // The last entry fills the gap and learns its new slot. From A, B, C, D, removing B at
        // slot 1 leaves A, D, C with D at slot 1. The order of the list therefore means nothing,
        // and removing the last entry just overwrites it with itself.
        m_Resources[slot] = m_Resources.back();
        m_Resources[slot]->m_nSlot = slot;
        m_Resources.pop_back();
    }
    // A device released earlier than its resources stays until the last of them has gone, and is
    // deleted here. Callers must not use the device after this returns, unless they know it still
    // has references or resources.
    if (!m_bReleasing && m_nRef == 0 && m_Resources.empty()) delete this;
}

ULONG cDeviceCore::AddRef()
{
    Rec("AddRef");
    return ++m_nRef;
}

// The last release first drops the bindings, so resources kept only by them go too. If others
// remain, the device outlives this call and Unregister deletes it later; resources use m_pDevice
// while they are being destroyed, so it must not go before them.
ULONG cDeviceCore::Release()
{
    Rec("Release");
    if (m_nRef == 0) return 0;
    if (--m_nRef > 0) return m_nRef;
    // Unbinding can empty m_Resources. This flag keeps Unregister from deleting the device in the
    // middle of ReleaseBindings; the test below then does it once.
    m_bReleasing = true;
    ReleaseBindings();
    m_bReleasing = false;
    if (m_Resources.empty())
        delete this;
    else
        platform::LogWarn(kSender, "Device released while %d of its resources are still held\n",
                          int(m_Resources.size()));
    return 0;
}

// Steps the simulated loss along as the caller polls. After SimulateLoss(2) the answers are
// DEVICELOST, DEVICELOST, then DEVICENOTRESET until a Reset succeeds; with 0 the first answer is
// already DEVICENOTRESET. Polling is what moves the state on, so each call counts.
HRESULT cDeviceCore::TestCooperativeLevel()
{
    Rec("TestCooperativeLevel");
    switch (m_Loss)
    {
    case e_Operational:
        return D3D_OK;
    case e_Lost:
        if (m_nLostAnswers > 0)
        {
            --m_nLostAnswers;
            return D3DERR_DEVICELOST;
        }
        m_Loss = e_NotReset;
        return D3DERR_DEVICENOTRESET;
    default:
        return D3DERR_DEVICENOTRESET;
    }
}

void cDeviceCore::SimulateLoss(UINT lostAnswers)
{
    Rec("SimulateLoss", lostAnswers);
    m_Loss = e_Lost;
    m_nLostAnswers = lostAnswers;
}

// Runs in three steps: check the parameters, make sure the caller has let go of default-pool
// objects, then reset the backend and restore the defaults. Bad parameters leave the device as it
// was. Later failures leave it not reset, and the caller may try again once the cause is gone.
// Success also ends an open scene.
HRESULT cDeviceCore::Reset(D3DPRESENT_PARAMETERS* params)
{
    Rec("Reset", static_cast<const D3DPRESENT_PARAMETERS*>(params));
    if (!params || params->BackBufferCount > 1 ||
        (params->BackBufferFormat != D3DFMT_UNKNOWN && !IsRenderTargetFormat(params->BackBufferFormat)) ||
        (params->EnableAutoDepthStencil && !IsDepthFormat(params->AutoDepthStencilFormat)))
        return D3DERR_INVALIDCALL;
    // Nothing of the default pool may be held across a reset: that is what catches release-list bugs.
    int blocking = 0;
    std::string names;
    auto note = [&](const cResource* r)
    {
        // Counts each blocking object but names only the first four, which keeps the message
        // short.
        if (blocking++ < 4) names += (names.empty() ? "" : ", ") + Describe(r);
    };
    for (const cResource* r : m_Resources)
        if (r->BlocksReset()) note(r);
    if (m_BackBuffer.BlocksReset()) note(&m_BackBuffer);
    if (m_AutoDepth.BlocksReset()) note(&m_AutoDepth);
    if (blocking)
    {
        platform::LogWarn(
            kSender,
            "Reset refused: %d objects of the default pool or surface references are still held (%s)\n",
            blocking, names.c_str());
        // From here Present gives DEVICELOST and draws do nothing, just as after a real loss,
        // until a later Reset succeeds.
        m_Loss = e_NotReset;
        m_bInScene = false;
        return D3DERR_INVALIDCALL;
    }
    // The new parameters are passed in while m_Params still holds the old ones, so a failed reset
    // does not record settings that never took effect.
    const HRESULT hr = DoReset(*params);
    if (FAILED(hr))
    {
        m_Loss = e_NotReset;
        return hr;
    }
    // Bound textures did not block the reset, so they are let go here. The two surface formats and
    // m_pAutoDepth are then brought up to date before ResetState, which binds the default targets
    // from them.
    ReleaseBindings();
    m_Params = *params;
    m_BackBuffer.m_Format = params->BackBufferFormat;
    m_AutoDepth.m_Format = params->AutoDepthStencilFormat;
    m_pAutoDepth = params->EnableAutoDepthStencil ? &m_AutoDepth : nullptr;
    ResetState();
    m_bInScene = false;
    m_Loss = e_Operational;
    return D3D_OK;
}

HRESULT cDeviceCore::BeginScene()
{
    Rec("BeginScene");
    if (m_bInScene) return D3DERR_INVALIDCALL;
    m_bInScene = true;
    return D3D_OK;
}

HRESULT cDeviceCore::EndScene()
{
    Rec("EndScene");
    if (!m_bInScene) return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return D3D_OK;
}

// The arguments are checked before the loss, so a wrong call is INVALIDCALL even on a lost device.
// Any state but operational gives DEVICELOST, which tells the caller to start polling
// TestCooperativeLevel.
HRESULT cDeviceCore::Present(const RECT* source, const RECT* dest, SDL_Window* destWindow, const void* dirty)
{
    Rec("Present");
    if (source || dest || destWindow || dirty) return D3DERR_INVALIDCALL;
    if (m_Loss != e_Operational) return D3DERR_DEVICELOST;
    return DoPresent();
}

// Clearing depth needs a bound depth surface, and clearing stencil one whose format has stencil
// bits. One unmet request refuses the whole call, colour included. These checks come before the
// loss test, so errors show up even while the device is lost.
HRESULT cDeviceCore::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                           DWORD stencil)
{
    Rec("Clear", count, flags, color, z, stencil);
    if (flags == 0 || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) || (count && !rects))
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_ZBUFFER) && !m_pDepth) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && (!m_pDepth || !GetFormatInfo(m_pDepth->GetFormat())->stencil))
        return D3DERR_INVALIDCALL;
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too. It
    // applies even when the depth buffer is not being cleared.
    if (!(z >= 0.0f && z <= 1.0f)) return D3DERR_INVALIDCALL;
    if (m_Loss != e_Operational) return D3D_OK;
    return DoClear(rects ? count : 0, rects, flags, color, z, stencil);
}

HRESULT cDeviceCore::GetDeviceCaps(D3DCAPS8* caps)
{
    Rec("GetDeviceCaps");
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = m_Caps;
    return D3D_OK;
}

HRESULT cDeviceCore::GetDisplayMode(D3DDISPLAYMODE* mode)
{
    Rec("GetDisplayMode");
    if (!mode) return D3DERR_INVALIDCALL;
    DoGetDisplayMode(*mode);
    return D3D_OK;
}

// Textures go to the default or the managed pool only. Dynamic ones may not be managed, and render
// targets must be in the default pool with a format that can be drawn to. The caller's pointer is
// cleared before the checks, so it is null after each later failure.
HRESULT cDeviceCore::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                   D3DPOOL pool, Texture8** texture)
{
    Rec("CreateTexture", width, height, levels, usage, format, pool);
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || height == 0 || width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight ||
        !IsTextureFormat(format) || (usage & ~(D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) ||
        (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED) ||
        ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED))
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && (pool != D3DPOOL_DEFAULT || !IsRenderTargetFormat(format)))
        return D3DERR_INVALIDCALL;
    const UINT full = FullLevelCount(width, height);
    // 0 asks for the full mip chain. The texture stores the resolved number, so GetLevelCount and
    // the level checks work with real levels.
    if (levels == 0) levels = full;
    if (levels > full) return D3DERR_INVALIDCALL;
    cTexture* t = new cTexture(this, width, height, levels, usage, format, pool);
    // Registered before the backend creates its part, so that a failure can go through the
    // ordinary Release and be taken off the list again.
    Register(t);
    return KeepOrRelease(t, DoCreateTexture(*t), texture);
}

HRESULT cDeviceCore::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                        VertexBuffer8** buffer)
{
    Rec("CreateVertexBuffer", length, usage, fvf, pool);
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    const DWORD known = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
    if (length == 0 || (usage & ~known) || pool > D3DPOOL_SYSTEMMEM ||
        ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED))
        return D3DERR_INVALIDCALL;
    // With a format given, the buffer must hold at least one whole vertex of it. Format 0 is
    // allowed and skips the check; draws go by the layout from SetVertexShader anyway, not by this
    // one.
    if (fvf)
    {
        cVertexLayout layout;
        if (!GetVertexLayout(fvf, &layout) || length < layout.size) return D3DERR_INVALIDCALL;
    }
    cVertexBuffer* b = new cVertexBuffer(this, pool, length, usage, fvf);
    Register(b);
    return KeepOrRelease(b, DoCreateBuffer(*b), buffer);
}

HRESULT cDeviceCore::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                       IndexBuffer8** buffer)
{
    Rec("CreateIndexBuffer", length, usage, format, pool);
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    const DWORD known = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
    if (length == 0 || (usage & ~known) || pool > D3DPOOL_SYSTEMMEM ||
        ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    cIndexBuffer* b = new cIndexBuffer(this, pool, length, usage, format);
    Register(b);
    return KeepOrRelease(b, DoCreateBuffer(*b), buffer);
}

// Makes a depth surface for use with texture render targets, limited to texture size and without
// multisampling. It is in the default pool, so the caller must release it before a Reset.
HRESULT cDeviceCore::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                               D3DMULTISAMPLE_TYPE multiSample, Surface8** surface)
{
    Rec("CreateDepthStencilSurface", width, height, format, multiSample);
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight ||
        !IsDepthFormat(format) || multiSample != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    cSurface* s = new cSurface(this, cSurface::e_DepthStencil, width, height, format, D3DPOOL_DEFAULT);
    Register(s);
    return KeepOrRelease(s, DoCreateDepthStencil(*s), surface);
}

HRESULT cDeviceCore::CreateImageSurface(UINT width, UINT height, D3DFORMAT format, Surface8** surface)
{
    Rec("CreateImageSurface", width, height, format);
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const cFormatInfo* info = GetFormatInfo(format);
    // The limit is wider than for textures because an image surface is plain system memory with no
    // backend object, so there is no Do* call that could fail. Depth formats are refused.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || !info || info->depth)
        return D3DERR_INVALIDCALL;
    cSurface* s = new cSurface(this, cSurface::e_Image, width, height, format, D3DPOOL_SYSTEMMEM);
    Register(s);
    *surface = s;
    return D3D_OK;
}

// Index 0 is the one back buffer there is. The reference given out makes Reset refuse until the
// caller releases it.
HRESULT cDeviceCore::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, Surface8** surface)
{
    Rec("GetBackBuffer", index, type);
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
    m_BackBuffer.AddRef();
    *surface = &m_BackBuffer;
    return D3D_OK;
}

HRESULT cDeviceCore::GetRenderTarget(Surface8** surface)
{
    Rec("GetRenderTarget");
    if (!surface) return D3DERR_INVALIDCALL;
    m_pTarget->AddRef();
    *surface = m_pTarget;
    return D3D_OK;
}

HRESULT cDeviceCore::GetDepthStencilSurface(Surface8** surface)
{
    Rec("GetDepthStencilSurface");
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (!m_pDepth) return D3DERR_NOTFOUND;
    m_pDepth->AddRef();
    *surface = m_pDepth;
    return D3D_OK;
}

// Accepts the back buffer or a level of a render-target texture as colour, and a depth surface at
// least as large. The casts assume that each surface passed in is a cSurface; the device check
// then refuses those of another device.
HRESULT cDeviceCore::SetRenderTarget(Surface8* renderTarget, Surface8* depthStencil)
{
    Rec("SetRenderTarget", static_cast<const Surface8*>(renderTarget),
        static_cast<const Surface8*>(depthStencil));
    // With null the current target stays, but it still goes through the checks below, as the new
    // depth surface has to suit it.
    cSurface* colour = renderTarget ? static_cast<cSurface*>(renderTarget) : m_pTarget;
    cSurface* depth = static_cast<cSurface*>(depthStencil);
    if (colour->GetDevice() != this) return D3DERR_INVALIDCALL;
    const bool texture = colour->GetType() == cSurface::e_Level;
    if (!(colour->GetType() == cSurface::e_BackBuffer || (texture && colour->GetTexture()->IsRenderTarget())))
        return D3DERR_INVALIDCALL;
    if (depth)
    {
        // The depth surface must cover the target in both directions: 640 by 480 is refused for a
        // 512 by 512 texture, since 480 is less than 512.
        if (depth->GetDevice() != this || !depth->IsDepth() || depth->GetWidth() < colour->GetWidth() ||
            depth->GetHeight() < colour->GetHeight())
            return D3DERR_INVALIDCALL;
        if (depth->GetType() == cSurface::e_DepthStencil && !texture)
        {
            // The window's framebuffer cannot take another depth buffer.
            platform::LogError(kSender,
                               "SetRenderTarget: the window's back buffer takes only its own depth buffer\n");
            return D3DERR_INVALIDCALL;
        }
    }
    // The backend goes first. If it refuses, the recorded targets and their holds are unchanged.
    const HRESULT hr = DoSetRenderTarget(*colour, depth);
    if (FAILED(hr)) return hr;
    SetTargetInternal(colour, depth);
    return D3D_OK;
}

// The destination must be an unlocked A8R8G8B8 image surface of this device. It is measured
// against the display mode and not the window; a larger one is accepted, a smaller one refused.
HRESULT cDeviceCore::GetFrontBuffer(Surface8* destination)
{
    Rec("GetFrontBuffer", static_cast<const Surface8*>(destination));
    cSurface* image = static_cast<cSurface*>(destination);
    if (!image || image->GetDevice() != this || image->GetType() != cSurface::e_Image ||
        image->GetFormat() != D3DFMT_A8R8G8B8 || image->IsLocked())
        return D3DERR_INVALIDCALL;
    D3DDISPLAYMODE mode{};
    DoGetDisplayMode(mode);
    if (image->GetWidth() < mode.Width || image->GetHeight() < mode.Height) return D3DERR_INVALIDCALL;
    return DoReadFrontBuffer(*image, mode);
}

// Stores the matrix and marks it for the next draw. World, view and projection are marked on each
// call, changed or not.
HRESULT cDeviceCore::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    Rec("SetTransform", state, matrix);
    if (!matrix) return D3DERR_INVALIDCALL;
    switch (state)
    {
    case D3DTS_WORLD:
        m_World = *matrix;
        m_Dirty |= e_DirtyWorld;
        return D3D_OK;
    case D3DTS_VIEW:
        m_View = *matrix;
        m_Dirty |= e_DirtyView;
        return D3D_OK;
    case D3DTS_PROJECTION:
        m_Projection = *matrix;
        m_Dirty |= e_DirtyProjection;
        return D3D_OK;
    default:
        if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
        {
            // Materials set a texture transform on every apply; most are the one already there.
            D3DMATRIX& slot = m_Stage[state - D3DTS_TEXTURE0].transform;
            // Compared byte by byte, so 0.0 and -0.0 count as different. That costs a needless
            // update but cannot miss a change.
            if (std::memcmp(&slot, matrix, sizeof(D3DMATRIX)) == 0) return D3D_OK;
            slot = *matrix;
            m_TexMatrixDirty |= 1u << (state - D3DTS_TEXTURE0);
            return D3D_OK;
        }
        return D3DERR_INVALIDCALL;
    }
}

HRESULT cDeviceCore::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    Rec("GetTransform", state);
    if (!matrix) return D3DERR_INVALIDCALL;
    switch (state)
    {
    case D3DTS_WORLD:
        *matrix = m_World;
        return D3D_OK;
    case D3DTS_VIEW:
        *matrix = m_View;
        return D3D_OK;
    case D3DTS_PROJECTION:
        *matrix = m_Projection;
        return D3D_OK;
    default:
        if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
        {
            *matrix = m_Stage[state - D3DTS_TEXTURE0].transform;
            return D3D_OK;
        }
        return D3DERR_INVALIDCALL;
    }
}

// Skips a material whose bytes equal the stored one. Fields left uninitialised by the caller would
// defeat this, as they take part in the comparison.
HRESULT cDeviceCore::SetMaterial(const D3DMATERIAL8* material)
{
    Rec("SetMaterial", material);
    if (!material) return D3DERR_INVALIDCALL;
    // Objects set their colour before each draw, mostly the one already set.
    if (std::memcmp(&m_Material, material, sizeof(D3DMATERIAL8)) == 0) return D3D_OK;
    m_Material = *material;
    m_Dirty |= e_DirtyMaterial;
    return D3D_OK;
}

HRESULT cDeviceCore::GetMaterial(D3DMATERIAL8* material)
{
    Rec("GetMaterial");
    if (!material) return D3DERR_INVALIDCALL;
    *material = m_Material;
    return D3D_OK;
}

// Stores the light without switching it on, which is LightEnable's task. The attenuation and range
// tests are negated so that NaN is refused along with negative values. A bad light leaves the old
// one in place.
HRESULT cDeviceCore::SetLight(DWORD index, const D3DLIGHT8* light)
{
    Rec("SetLight", index, light);
    if (index >= D3D_MAX_LIGHTS || !light || light->Type < D3DLIGHT_POINT ||
        light->Type > D3DLIGHT_DIRECTIONAL ||
        !(light->Attenuation0 >= 0 && light->Attenuation1 >= 0 && light->Attenuation2 >= 0) ||
        !(light->Range >= 0))
        return D3DERR_INVALIDCALL;
    m_Light[index] = *light;
    m_LightSet[index] = true;
    m_Dirty |= e_DirtyLights;
    return D3D_OK;
}

HRESULT cDeviceCore::GetLight(DWORD index, D3DLIGHT8* light)
{
    Rec("GetLight", index);
    if (index >= D3D_MAX_LIGHTS || !light || !m_LightSet[index]) return D3DERR_INVALIDCALL;
    *light = m_Light[index];
    return D3D_OK;
}

HRESULT cDeviceCore::LightEnable(DWORD index, BOOL enable)
{
    Rec("LightEnable", index, enable);
    if (index >= D3D_MAX_LIGHTS) return D3DERR_INVALIDCALL;
    // Enabling a light that was never set gives it the default light first. The same happens when
    // it is disabled, and from then on GetLight and GetLightEnable succeed for this index.
    if (!m_LightSet[index])
    {
        m_Light[index] = DefaultLight();
        m_LightSet[index] = true;
    }
    m_LightOn[index] = enable != FALSE;
    m_Dirty |= e_DirtyLights;
    return D3D_OK;
}

HRESULT cDeviceCore::GetLightEnable(DWORD index, BOOL* enable)
{
    Rec("GetLightEnable", index);
    if (index >= D3D_MAX_LIGHTS || !enable || !m_LightSet[index]) return D3DERR_INVALIDCALL;
    *enable = m_LightOn[index] ? TRUE : FALSE;
    return D3D_OK;
}

// Any number from 1 to 255 is accepted and stored, named in the enumeration or not, and the value
// is not checked. An unchanged value returns without marking anything, so repeated calls are
// cheap.
HRESULT cDeviceCore::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    Rec("SetRenderState", state, value);
    if (state == 0 || state >= D3D_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
    if (m_RenderState[state] == value) return D3D_OK;
    m_RenderState[state] = value;
    m_Dirty |= e_DirtyRenderState;
    // A texture stage can take this colour as an argument, so a new value concerns all eight
    // stages and not just the render states.
    if (state == D3DRS_TEXTUREFACTOR)
    {
        m_Dirty |= e_DirtyStages;
        m_StageDirty = 0xFF;
    }
    if (state == D3DRS_SPECULARENABLE) m_Dirty |= e_DirtyMaterial;
    return D3D_OK;
}

HRESULT cDeviceCore::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    Rec("GetRenderState", state);
    if (state == 0 || state >= D3D_RENDERSTATE_COUNT || !value) return D3DERR_INVALIDCALL;
    *value = m_RenderState[state];
    return D3D_OK;
}

HRESULT cDeviceCore::SetTexture(DWORD stage, Texture8* texture)
{
    Rec("SetTexture", stage, static_cast<const Texture8*>(texture));
    cTexture* t = static_cast<cTexture*>(texture);
    if (stage >= D3D_MAX_STAGES || (t && t->GetDevice() != this)) return D3DERR_INVALIDCALL;
    BindTexture(stage, t);
    return D3D_OK;
}

HRESULT cDeviceCore::GetTexture(DWORD stage, Texture8** texture)
{
    Rec("GetTexture", stage);
    if (stage >= D3D_MAX_STAGES || !texture) return D3DERR_INVALIDCALL;
    *texture = m_Stage[stage].texture;
    // The caller gets its own reference and must release it. An empty stage is no error: the
    // result is null with D3D_OK.
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

// Type 0 and values that ValidStageValue refuses are errors. Only the bit of a stage whose value
// really changed is set, so the others need no new work.
HRESULT cDeviceCore::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    Rec("SetTextureStageState", stage, type, value);
    if (stage >= D3D_MAX_STAGES || type == 0 || type >= D3D_STAGESTATE_COUNT || !ValidStageValue(type, value))
        return D3DERR_INVALIDCALL;
    DWORD& slot = m_Stage[stage].state[type];
    if (slot == value) return D3D_OK;
    slot = value;
    m_StageDirty |= 1u << stage;
    m_Dirty |= e_DirtyStages;
    // These two decide which coordinates feed the stage and how they are transformed. The vertex
    // setup and the stage's texture matrix therefore have to be redone as well.
    if (type == D3DTSS_TEXCOORDINDEX || type == D3DTSS_TEXTURETRANSFORMFLAGS)
    {
        m_TexMatrixDirty |= 1u << stage;
        m_Dirty |= e_DirtyVertex;
    }
    return D3D_OK;
}

HRESULT cDeviceCore::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    Rec("GetTextureStageState", stage, type);
    if (stage >= D3D_MAX_STAGES || type == 0 || type >= D3D_STAGESTATE_COUNT || !value)
        return D3DERR_INVALIDCALL;
    *value = m_Stage[stage].state[type];
    return D3D_OK;
}

// Decodes the format into a fresh layout before changing anything, so a bad code leaves the
// previous format in force. Code 0 is accepted and clears the format: m_bLayoutValid becomes false
// and draws are refused until another one is set.
HRESULT cDeviceCore::SetVertexShader(DWORD fvf)
{
    Rec("SetVertexShader", fvf);
    cVertexLayout layout;
    if (fvf != 0 && !GetVertexLayout(fvf, &layout)) return D3DERR_INVALIDCALL;
    if (fvf == m_FVF) return D3D_OK;
    m_FVF = fvf;
    m_Layout = layout;
    m_bLayoutValid = fvf != 0;
    m_Dirty |= e_DirtyVertex;
    m_TexMatrixDirty = 0xFF; // coordinate padding depends on the set sizes
    return D3D_OK;
}

HRESULT cDeviceCore::GetVertexShader(DWORD* fvf)
{
    Rec("GetVertexShader");
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = m_FVF;
    return D3D_OK;
}

HRESULT cDeviceCore::SetStreamSource(UINT stream, VertexBuffer8* buffer, UINT stride)
{
    Rec("SetStreamSource", stream, static_cast<const VertexBuffer8*>(buffer), stride);
    cVertexBuffer* b = static_cast<cVertexBuffer*>(buffer);
    if (stream != 0 || (b && b->GetDevice() != this)) return D3DERR_INVALIDCALL;
    BindStream(b, stride);
    return D3D_OK;
}

HRESULT cDeviceCore::GetStreamSource(UINT stream, VertexBuffer8** buffer, UINT* stride)
{
    Rec("GetStreamSource", stream);
    if (stream != 0 || !buffer || !stride) return D3DERR_INVALIDCALL;
    *buffer = m_pStream;
    // Only a bound buffer gains a reference. With none bound the call still succeeds, giving null
    // and the stored stride.
    if (m_pStream) m_pStream->AddRef();
    *stride = m_Stride;
    return D3D_OK;
}

HRESULT cDeviceCore::SetIndices(IndexBuffer8* buffer, UINT baseVertexIndex)
{
    Rec("SetIndices", static_cast<const IndexBuffer8*>(buffer), baseVertexIndex);
    cIndexBuffer* b = static_cast<cIndexBuffer*>(buffer);
    if (b && b->GetDevice() != this) return D3DERR_INVALIDCALL;
    BindIndices(b, baseVertexIndex);
    return D3D_OK;
}

HRESULT cDeviceCore::GetIndices(IndexBuffer8** buffer, UINT* baseVertexIndex)
{
    Rec("GetIndices");
    if (!buffer || !baseVertexIndex) return D3DERR_INVALIDCALL;
    *buffer = m_pIndices;
    if (m_pIndices) m_pIndices->AddRef();
    *baseVertexIndex = m_BaseVertex;
    return D3D_OK;
}

HRESULT cDeviceCore::CheckBufferDraw(const cBuffer* buffer) const
{
    // A draw from a buffer the backend has no object for would read from a stray client address.
    if (!buffer || buffer->IsLocked() || !IsDrawable(*buffer)) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Scans the indices for one outside the half-open range from low to high. With low 0 and high 4,
// index 3 passes and 4 is refused. DrawIndexedPrimitive compares them before the base vertex is
// added.
HRESULT cDeviceCore::CheckIndices(const void* indices, bool index32, UINT count, UINT low, UINT high) const
{
    if (index32)
    {
        const std::uint32_t* p = static_cast<const std::uint32_t*>(indices);
        for (UINT i = 0; i < count; ++i)
            if (p[i] < low || p[i] >= high) return D3DERR_INVALIDCALL;
    }
    else
    {
        std::uint16_t v;
        const BYTE* p = static_cast<const BYTE*>(indices);
        for (UINT i = 0; i < count; ++i)
        {
            // Copied out byte by byte, so 16-bit indices may start at an odd address.
            std::memcpy(&v, p + 2 * i, 2);
            if (v < low || v >= high) return D3DERR_INVALIDCALL;
        }
    }
    return D3D_OK;
}

// Draws from stream 0. Calling outside a scene, without a vertex format or with no primitives is
// an error even on a lost device. The buffer is examined only after the loss test, so a lost
// device does not complain about a missing one.
HRESULT cDeviceCore::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    Rec("DrawPrimitive", type, startVertex, primitiveCount);
    const UINT n = GetElementCount(type, primitiveCount);
    if (!m_bInScene || n == 0 || !m_bLayoutValid) return D3DERR_INVALIDCALL;
    if (m_Loss != e_Operational) return D3D_OK;
    if (FAILED(CheckBufferDraw(m_pStream)) || m_Stride < m_Layout.size) return D3DERR_INVALIDCALL;
    // End of the last vertex in bytes. The last one needs just the layout's size, not a full
    // stride: start 10, 3 elements, stride 32 and size 24 give 12 * 32 + 24 = 408. In 64 bits a
    // large start vertex cannot wrap round to a small number.
    const std::uint64_t end = (std::uint64_t(startVertex) + n - 1) * m_Stride + m_Layout.size;
    if (end > m_pStream->GetSize()) return D3DERR_INVALIDCALL;
    // Zeroed first, so the index and memory fields that do not apply here are null or false.
    cDraw d{};
    d.type = type;
    d.primitives = primitiveCount;
    d.elements = n;
    d.startVertex = startVertex;
    d.stride = m_Stride;
    return DoDraw(d);
}

// Passes a draw on only when the index buffer holds all the indices, the vertex buffer holds the
// whole range the caller names, and each index lies in that range. Together these keep the draw
// inside both buffers.
HRESULT cDeviceCore::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                          UINT startIndex, UINT primitiveCount)
{
    Rec("DrawIndexedPrimitive", type, minIndex, numVertices, startIndex, primitiveCount);
    const UINT n = GetElementCount(type, primitiveCount);
    if (!m_bInScene || n == 0 || numVertices == 0 || !m_bLayoutValid) return D3DERR_INVALIDCALL;
    if (m_Loss != e_Operational) return D3D_OK;
    if (FAILED(CheckBufferDraw(m_pStream)) || FAILED(CheckBufferDraw(m_pIndices)) || m_Stride < m_Layout.size)
        return D3DERR_INVALIDCALL;
    const UINT indexSize = m_pIndices->GetIndexSize();
    // Start 6 with 6 elements of 2 bytes needs 24 bytes, and a buffer of exactly 24 passes.
    if ((std::uint64_t(startIndex) + n) * indexSize > m_pIndices->GetSize()) return D3DERR_INVALIDCALL;
    // The last vertex the range allows, base vertex included: base 100, minimum 0, 4 vertices,
    // stride 32 and size 24 end at 103 * 32 + 24 = 3320.
    const std::uint64_t end =
        (std::uint64_t(m_BaseVertex) + minIndex + numVertices - 1) * m_Stride + m_Layout.size;
    if (end > m_pStream->GetSize()) return D3DERR_INVALIDCALL;
    const cIndexBuffer::cCheckedRange range{startIndex, n, minIndex, minIndex + numVertices};
    // Scanning the indices on each draw would be slow, so a range that passed is noted on the
    // index buffer, and a repeat of the same draw skips the scan. A range that fails is not noted.
    if (!m_pIndices->IsChecked(range))
    {
        if (FAILED(CheckIndices(m_pIndices->GetData() + std::size_t(startIndex) * indexSize, indexSize == 4, n,
                                range.low, range.high)))
            return D3DERR_INVALIDCALL;
        m_pIndices->SetChecked(range);
    }
    cDraw d{};
    d.type = type;
    d.primitives = primitiveCount;
    d.elements = n;
    d.indexed = true;
    d.startIndex = startIndex;
    d.minIndex = minIndex;
    d.numVertices = numVertices;
    d.baseVertex = m_BaseVertex;
    d.stride = m_Stride;
    d.index32 = indexSize == 4;
    return DoDraw(d);
}

// Passes the draw's result through while it unbinds the stream and the indices. It also runs for a
// lost device, so the caller finds the same bindings after a valid draw either way. Draws refused
// for bad arguments do not come here and keep theirs.
HRESULT cDeviceCore::DrawFromMemoryDone(HRESULT hr)
{
    BindStream(nullptr, 0);
    BindIndices(nullptr, 0);
    return hr;
}

HRESULT cDeviceCore::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                                     UINT stride)
{
    Rec("DrawPrimitiveUP", type, primitiveCount, vertexData, stride);
    const UINT n = GetElementCount(type, primitiveCount);
    // The length of the caller's memory is unknown, so only the stride can be checked: a vertex
    // must fit in it. The caller answers for there being enough vertices.
    if (!m_bInScene || n == 0 || !vertexData || !m_bLayoutValid || stride < m_Layout.size)
        return D3DERR_INVALIDCALL;
    if (m_Loss != e_Operational) return DrawFromMemoryDone(D3D_OK);
    cDraw d{};
    d.type = type;
    d.primitives = primitiveCount;
    d.elements = n;
    d.fromMemory = true;
    d.vertices = vertexData;
    d.stride = stride;
    return DrawFromMemoryDone(DoDraw(d));
}

// Unlike the draw from buffers, this scans the indices on every call, as nothing can be remembered
// about the caller's memory. The scan comes before the loss test, so a bad index is an error on a
// lost device too.
HRESULT cDeviceCore::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                            UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                            const void* vertexData, UINT stride)
{
    Rec("DrawIndexedPrimitiveUP", type, minIndex, numVertices, primitiveCount, indexData, indexFormat,
        vertexData, stride);
    const UINT n = GetElementCount(type, primitiveCount);
    if (!m_bInScene || n == 0 || numVertices == 0 || !indexData || !vertexData || !m_bLayoutValid ||
        stride < m_Layout.size || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    // The vertex data's extent is only known from the range the caller gives.
    if (FAILED(CheckIndices(indexData, indexFormat == D3DFMT_INDEX32, n, minIndex, minIndex + numVertices)))
        return D3DERR_INVALIDCALL;
    if (m_Loss != e_Operational) return DrawFromMemoryDone(D3D_OK);
    cDraw d{};
    d.type = type;
    d.primitives = primitiveCount;
    d.elements = n;
    d.indexed = true;
    d.fromMemory = true;
    d.minIndex = minIndex;
    d.numVertices = numVertices;
    d.vertices = vertexData;
    d.stride = stride;
    d.indices = indexData;
    d.index32 = indexFormat == D3DFMT_INDEX32;
    return DrawFromMemoryDone(DoDraw(d));
}

// ---------------------------------------------------------------------------------------------
// Call log

void cDeviceCore::PutInt(std::string& s, bool& first, long long v)
{
    // The caller starts with first set to true, and each Put call clears it. The separator thus
    // comes before all arguments but the first.
    if (!first) s += ", ";
    first = false;
    s += std::to_string(v);
}

void cDeviceCore::PutArg(std::string& s, bool& first, float v)
{
    if (!first) s += ", ";
    first = false;
    char buf[32];
    // %g drops needless zeros: 1.0f is logged as 1 and 0.25f as 0.25.
    std::snprintf(buf, sizeof(buf), "%g", double(v));
    s += buf;
}

void cDeviceCore::PutArg(std::string& s, bool& first, const void* p)
{
    if (!first) s += ", ";
    first = false;
    // Tells only whether there was a pointer. An address would differ from run to run and make
    // logs impossible to compare.
    s += p ? "mem" : "null";
}

// Names a resource by its kind and id, for the log and for Reset's warning. Ids come from one
// counter for all kinds, so vb#3 and tex#3 do not occur together on one device.
std::string cDeviceCore::Describe(const cResource* r)
{
    if (!r) return "null";
    switch (r->GetKind())
    {
    case cResource::e_VertexBuffer:
        return "vb#" + std::to_string(r->GetId());
    case cResource::e_IndexBuffer:
        return "ib#" + std::to_string(r->GetId());
    case cResource::e_Texture:
        return "tex#" + std::to_string(r->GetId());
    case cResource::e_Surface:
        break;
    }
    const cSurface* surface = static_cast<const cSurface*>(r);
    switch (surface->GetType())
    {
    case cSurface::e_BackBuffer:
        return "backbuffer";
    case cSurface::e_AutoDepth:
        return "autodepth";
    case cSurface::e_Level:
        // A level surface is not registered and has no id of its own, so it goes by its texture:
        // tex#5/2 is level 2 of texture 5.
        return "tex#" + std::to_string(surface->GetTexture()->GetId()) + "/" +
               std::to_string(surface->GetLevel());
    default:
        return "surf#" + std::to_string(r->GetId());
    }
}

void cDeviceCore::PutArg(std::string& s, bool& first, const cResource* r)
{
    if (!first) s += ", ";
    first = false;
    s += Describe(r);
}

void cDeviceCore::PutArg(std::string& s, bool& first, const Texture8* r)
{
    // Two casts are needed, because the interface and cResource are unrelated until the concrete
    // class joins them. Null stays null through both and is logged as such. The three overloads
    // below work in the same way.
    PutArg(s, first, static_cast<const cResource*>(static_cast<const cTexture*>(r)));
}

void cDeviceCore::PutArg(std::string& s, bool& first, const Surface8* r)
{
    PutArg(s, first, static_cast<const cResource*>(static_cast<const cSurface*>(r)));
}

void cDeviceCore::PutArg(std::string& s, bool& first, const VertexBuffer8* r)
{
    PutArg(s, first, static_cast<const cResource*>(static_cast<const cVertexBuffer*>(r)));
}

void cDeviceCore::PutArg(std::string& s, bool& first, const IndexBuffer8* r)
{
    PutArg(s, first, static_cast<const cResource*>(static_cast<const cIndexBuffer*>(r)));
}

void cDeviceCore::PutArg(std::string& s, bool& first, const D3DMATRIX* m)
{
    if (!first) s += ", ";
    first = false;
    if (!m)
    {
        s += "null";
        return;
    }
    s += '[';
    char buf[32];
    for (int i = 0; i < 16; ++i)
    {
        // Row by row, with a space before all but the first number. Element 12 is m[3][0], so a
        // translation shows as the 13th to 15th numbers.
        std::snprintf(buf, sizeof(buf), i ? " %g" : "%g", double(m->m[i / 4][i % 4]));
        s += buf;
    }
    s += ']';
}

void cDeviceCore::PutArg(std::string& s, bool& first, const D3DLIGHT8* l)
{
    if (!first) s += ", ";
    first = false;
    if (!l)
    {
        s += "null";
        return;
    }
    char buf[192];
    // Type, diffuse colour, position, direction and attenuation only. Lights that differ in their
    // specular or ambient colour, range, falloff or cone angles look alike in the log.
    std::snprintf(buf, sizeof(buf), "{%u %g %g %g pos %g %g %g dir %g %g %g att %g %g %g}", unsigned(l->Type),
                  double(l->Diffuse.r), double(l->Diffuse.g), double(l->Diffuse.b), double(l->Position.x),
                  double(l->Position.y), double(l->Position.z), double(l->Direction.x),
                  double(l->Direction.y), double(l->Direction.z), double(l->Attenuation0),
                  double(l->Attenuation1), double(l->Attenuation2));
    s += buf;
}

void cDeviceCore::PutArg(std::string& s, bool& first, const D3DMATERIAL8* m)
{
    if (!first) s += ", ";
    first = false;
    if (!m)
    {
        s += "null";
        return;
    }
    char buf[256];
    // Diffuse, ambient and emissive colours, marked d, a and e. The specular colour and the power
    // are left out, so a change in those alone does not show.
    std::snprintf(buf, sizeof(buf), "{d %g %g %g %g a %g %g %g %g e %g %g %g %g}", double(m->Diffuse.r),
                  double(m->Diffuse.g), double(m->Diffuse.b), double(m->Diffuse.a), double(m->Ambient.r),
                  double(m->Ambient.g), double(m->Ambient.b), double(m->Ambient.a), double(m->Emissive.r),
                  double(m->Emissive.g), double(m->Emissive.b), double(m->Emissive.a));
    s += buf;
}

void cDeviceCore::PutArg(std::string& s, bool& first, const D3DPRESENT_PARAMETERS* p)
{
    if (!first) s += ", ";
    first = false;
    if (!p)
    {
        s += "null";
        return;
    }
    char buf[128];
    // Records the size, format, multisampling, swap effect and depth settings. The window,
    // windowed flag, refresh rate and presentation interval are not logged.
    std::snprintf(buf, sizeof(buf), "{%u %u fmt %u ms %u swap %u depth %d %u}", p->BackBufferWidth,
                  p->BackBufferHeight, unsigned(p->BackBufferFormat), unsigned(p->MultiSampleType),
                  unsigned(p->SwapEffect), p->EnableAutoDepthStencil, unsigned(p->AutoDepthStencilFormat));
    s += buf;
}

} // namespace d3d8gl
