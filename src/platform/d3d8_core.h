#pragma once
// What both devices share: the state table and its defaults, the argument checks, the resource objects
// with their memory copies, locks and reference counts, the lost/reset protocol and the optional call
// log. A backend (the GL device, the recording device) does the real work through the Do* hooks.
#include "platform/d3d8.h"
#include "platform/d3d8_format.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace d3d8gl
{

class cDeviceCore;
class cSurface;

// Base of every object a device hands out. m_nRef counts the caller's references, m_nHold the
// device's own (bindings, a surface's hold on its texture); the object goes when both are zero.
class cResource
{
public:
    enum eKind
    {
        e_VertexBuffer,
        e_IndexBuffer,
        e_Texture,
        e_Surface,
    };

    cResource(cDeviceCore* device, eKind kind, D3DPOOL pool);
    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;
    virtual ~cResource() = default;

    cDeviceCore* GetDevice() const { return m_pDevice; }
    eKind GetKind() const { return m_Kind; }
    D3DPOOL GetPool() const { return m_Pool; }
    // Creation number, for the call log.
    unsigned GetId() const { return m_nId; }
    ULONG GetRefCount() const { return m_nRef; }
    // Whether a reference the caller holds keeps Reset from succeeding.
    virtual bool BlocksReset() const { return m_Pool == D3DPOOL_DEFAULT && m_nRef > 0; }

    void Hold() { ++m_nHold; }
    void Unhold();

protected:
    ULONG AddRefImpl() { return ++m_nRef; }
    ULONG ReleaseImpl();
    void DestroyIfUnused();

    cDeviceCore* m_pDevice;
    eKind m_Kind;
    D3DPOOL m_Pool;
    unsigned m_nId;
    ULONG m_nRef = 1;
    unsigned m_nHold = 0;
    bool m_bOwned = false; // lives inside another object (device or texture), never deleted alone
    size_t m_nSlot = 0;    // index in the device's resource list

    friend class cDeviceCore;
};

// A vertex or index buffer: a memory copy of all its bytes (the managed pool keeps one anyway, and
// locks of dynamic buffers need one to write into) plus the backend's object.
class cBuffer : public cResource
{
public:
    cBuffer(cDeviceCore* device, eKind kind, D3DPOOL pool, UINT size, DWORD usage);

    UINT GetSize() const { return UINT(m_Data.size()); }
    DWORD GetUsage() const { return m_Usage; }
    const BYTE* GetData() const { return m_Data.data(); }
    bool IsLocked() const { return m_nLocks > 0; }
    // Locks taken so far: changes whenever the contents may have.
    unsigned GetLockCount() const { return m_nLockCount; }

    unsigned m_Object = 0; // backend's buffer name

protected:
    HRESULT LockImpl(UINT offset, UINT size, BYTE** data, DWORD flags);
    HRESULT UnlockImpl();

    std::vector<BYTE> m_Data;
    DWORD m_Usage;
    int m_nLocks = 0;
    unsigned m_nLockCount = 0;
    UINT m_DirtyBegin = 0, m_DirtyEnd = 0; // bytes written under the open locks
    bool m_bDiscard = false;
};

class cVertexBuffer final : public VertexBuffer8, public cBuffer
{
public:
    cVertexBuffer(cDeviceCore* device, D3DPOOL pool, UINT size, DWORD usage, DWORD fvf)
        : cBuffer(device, e_VertexBuffer, pool, size, usage), m_FVF(fvf)
    {
    }
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override
    {
        return LockImpl(offset, size, data, flags);
    }
    HRESULT Unlock() override { return UnlockImpl(); }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

private:
    DWORD m_FVF;
};

class cIndexBuffer final : public IndexBuffer8, public cBuffer
{
public:
    cIndexBuffer(cDeviceCore* device, D3DPOOL pool, UINT size, DWORD usage, D3DFORMAT format)
        : cBuffer(device, e_IndexBuffer, pool, size, usage), m_Format(format)
    {
    }
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override
    {
        return LockImpl(offset, size, data, flags);
    }
    HRESULT Unlock() override { return UnlockImpl(); }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

    D3DFORMAT GetFormat() const { return m_Format; }
    UINT GetIndexSize() const { return m_Format == D3DFMT_INDEX32 ? 4 : 2; }

    // The last index range found within its vertex range, so that a buffer drawn the same way every
    // frame is read once; any lock forgets it, as the contents may change under one.
    struct cCheckedRange
    {
        UINT start = 0, count = 0, low = 0, high = 0;
    };
    bool IsChecked(const cCheckedRange& r) const
    {
        return m_nCheckedLocks == GetLockCount() && r.start == m_Checked.start && r.count == m_Checked.count &&
               r.low == m_Checked.low && r.high == m_Checked.high;
    }
    void SetChecked(const cCheckedRange& r)
    {
        m_Checked = r;
        m_nCheckedLocks = GetLockCount();
    }

private:
    D3DFORMAT m_Format;
    cCheckedRange m_Checked;
    unsigned m_nCheckedLocks = ~0u;
};

// Sampler parameters last applied to a GL texture object, so that a draw sets only what changed.
struct cSamplerCache
{
    int minFilter = -1, magFilter = -1, wrapS = -1, wrapT = -1, baseLevel = -1;
    float anisotropy = -1.0f;
    D3DCOLOR border = 0;
};

class cTexture final : public Texture8, public cResource
{
public:
    cTexture(cDeviceCore* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
             D3DPOOL pool);
    ~cTexture() override;

    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    DWORD GetLevelCount() override { return m_Levels; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, Surface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    bool BlocksReset() const override;

    bool IsRenderTarget() const { return (m_Usage & D3DUSAGE_RENDERTARGET) != 0; }
    UINT GetWidth(UINT level = 0) const { return LevelExtent(m_Width, level); }
    UINT GetHeight(UINT level = 0) const { return LevelExtent(m_Height, level); }
    D3DFORMAT GetFormat() const { return m_Format; }
    UINT GetLevels() const { return m_Levels; }
    // The level's bytes (rows of GetPitch), empty for render targets.
    const std::vector<BYTE>& GetLevelData(UINT level) const { return m_Data[level]; }
    cSurface* GetLevelSurface(UINT level);

    // Owned by the backend.
    unsigned m_Object = 0;
    std::vector<unsigned> m_Framebuffers; // per level, made when the level first becomes a target
    bool m_bDecodeBlocks = false;         // block levels are decoded on upload
    bool m_bWidened = false;              // a 16-bit target stored as 32-bit
    cSamplerCache m_Sampler;

private:
    UINT m_Width, m_Height, m_Levels;
    DWORD m_Usage;
    D3DFORMAT m_Format;
    std::vector<std::vector<BYTE>> m_Data;
    std::vector<std::unique_ptr<cSurface>> m_Surfaces;
    std::vector<BYTE> m_Locked; // lock flags + 1 per level, 0 when not locked
};

class cSurface final : public Surface8, public cResource
{
public:
    enum eType
    {
        e_Level,        // a level of a texture
        e_BackBuffer,   // the window's colour buffer
        e_AutoDepth,    // the window's depth buffer
        e_DepthStencil, // made by CreateDepthStencilSurface
        e_Image,        // made by CreateImageSurface, system memory
    };

    cSurface(cDeviceCore* device, eType type, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool);
    // A texture level: its references are holds on the texture.
    cSurface(cTexture* texture, UINT level);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;
    bool BlocksReset() const override;

    eType GetType() const { return m_Type; }
    cTexture* GetTexture() const { return m_pTexture; }
    UINT GetLevel() const { return m_Level; }
    UINT GetWidth() const;
    UINT GetHeight() const;
    D3DFORMAT GetFormat() const { return m_Format; }
    bool IsDepth() const { return m_Type == e_AutoDepth || m_Type == e_DepthStencil; }
    BYTE* GetImageData() { return m_Data.data(); }
    // The device takes and gives back its own references to the surfaces it renders to.
    void HoldTarget();
    void UnholdTarget();
    bool IsLocked() const { return m_bLocked; }

    unsigned m_Object = 0; // backend's renderbuffer of a depth-stencil surface

private:
    eType m_Type;
    cTexture* m_pTexture = nullptr;
    UINT m_Level = 0;
    UINT m_Width, m_Height;
    D3DFORMAT m_Format;
    std::vector<BYTE> m_Data;
    bool m_bLocked = false;

    friend class cDeviceCore;
};

// One stage of the texture blender: its states, bound texture and texture transform.
struct cStage
{
    DWORD state[D3D_STAGESTATE_COUNT];
    cTexture* texture = nullptr;
    D3DMATRIX transform;
};

// A checked draw, as the backend receives it.
struct cDraw
{
    D3DPRIMITIVETYPE type;
    UINT primitives;
    UINT elements; // vertices, or indices when indexed
    bool indexed;
    bool fromMemory;
    UINT startVertex; // plain draws from the stream
    UINT startIndex;  // indexed draws from the index buffer
    UINT minIndex, numVertices;
    UINT baseVertex;
    const void* vertices; // draws from memory
    UINT stride;
    const void* indices;
    bool index32;
};

class cDeviceCore : public Device8
{
public:
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present(const RECT* source, const RECT* dest, SDL_Window* destWindow, const void* dirty) override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          Texture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               VertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IndexBuffer8** buffer) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, Surface8** surface) override;
    HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format, Surface8** surface) override;
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, Surface8** surface) override;
    HRESULT GetRenderTarget(Surface8** surface) override;
    HRESULT GetDepthStencilSurface(Surface8** surface) override;
    HRESULT SetRenderTarget(Surface8* renderTarget, Surface8* depthStencil) override;
    HRESULT GetFrontBuffer(Surface8* destination) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT GetMaterial(D3DMATERIAL8* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, Texture8* texture) override;
    HRESULT GetTexture(DWORD stage, Texture8** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetVertexShader(DWORD fvf) override;
    HRESULT GetVertexShader(DWORD* fvf) override;

    HRESULT SetStreamSource(UINT stream, VertexBuffer8* buffer, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, VertexBuffer8** buffer, UINT* stride) override;
    HRESULT SetIndices(IndexBuffer8* buffer, UINT baseVertexIndex) override;
    HRESULT GetIndices(IndexBuffer8** buffer, UINT* baseVertexIndex) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT startIndex,
                                 UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                            UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                   UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                   const void* vertexData, UINT stride) override;

    void SimulateLoss(UINT lostAnswers) override;

    // Every call from outside is appended to the log as text, e.g. "SetRenderState(22, 2)"; null stops.
    void SetCallLog(std::vector<std::string>* log) { m_pCallLog = log; }
    bool IsRecording() const { return m_pCallLog != nullptr; }
    // Appends one call to the log (resources log their own calls through it).
    template <class... T> void Rec(const char* name, const T&... args)
    {
        if (!m_pCallLog) return;
        std::string text = name;
        text += '(';
        bool first = true;
        (PutArg(text, first, args), ...);
        (void)first;
        text += ')';
        m_pCallLog->push_back(std::move(text));
    }

    // Bookkeeping of the resources (called by them).
    void Register(cResource* resource);
    void Unregister(cResource* resource);
    virtual void DoDestroy(cResource& resource) = 0;
    virtual void DoUploadBuffer(cBuffer& buffer, UINT begin, UINT end, bool discard) = 0;
    virtual void DoUploadLevel(cTexture& texture, UINT level) = 0;

protected:
    explicit cDeviceCore(const D3DPRESENT_PARAMETERS& params);
    ~cDeviceCore() override;

    // Backend hooks; the core has checked the arguments.
    virtual HRESULT DoCreateBuffer(cBuffer& buffer) = 0;
    virtual HRESULT DoCreateTexture(cTexture& texture) = 0;
    virtual HRESULT DoCreateDepthStencil(cSurface& surface) = 0;
    virtual HRESULT DoSetRenderTarget(cSurface& colour, cSurface* depth) = 0;
    virtual HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                            DWORD stencil) = 0;
    virtual HRESULT DoDraw(const cDraw& draw) = 0;
    virtual HRESULT DoPresent() = 0;
    virtual HRESULT DoReset(const D3DPRESENT_PARAMETERS& params) = 0;
    virtual HRESULT DoReadFrontBuffer(cSurface& image, const D3DDISPLAYMODE& mode) = 0;
    virtual void DoGetDisplayMode(D3DDISPLAYMODE& mode) = 0;
    virtual void DoGetBackBufferSize(UINT& width, UINT& height) = 0;
    // Whether the backend can draw from the buffer (the GL device needs its buffer object).
    virtual bool IsDrawable(const cBuffer&) const { return true; }

    // The defaults of a new or reset device.
    void ResetState();
    bool HasAutoDepth() const { return m_pAutoDepth != nullptr; }
    const cVertexLayout& GetLayout() const { return m_Layout; }
    UINT GetBackBufferWidth() const;
    UINT GetBackBufferHeight() const;

    // Change marks the backend reads and clears at its next draw.
    enum : unsigned
    {
        e_DirtyRenderState = 1u << 0,
        e_DirtyWorld = 1u << 1,
        e_DirtyView = 1u << 2,
        e_DirtyProjection = 1u << 3,
        e_DirtyLights = 1u << 4,
        e_DirtyMaterial = 1u << 5,
        e_DirtyVertex = 1u << 6,
        e_DirtyTarget = 1u << 7,
        e_DirtyStages = 1u << 8,
        e_DirtyAll = 0x1FF,
    };
    unsigned m_Dirty = e_DirtyAll;
    unsigned m_StageDirty = 0xFF;     // one bit per stage
    unsigned m_TexMatrixDirty = 0xFF; // one bit per stage

    D3DPRESENT_PARAMETERS m_Params;
    D3DCAPS8 m_Caps{};
    DWORD m_RenderState[D3D_RENDERSTATE_COUNT];
    cStage m_Stage[D3D_MAX_STAGES];
    D3DMATRIX m_World, m_View, m_Projection;
    D3DLIGHT8 m_Light[D3D_MAX_LIGHTS];
    bool m_LightSet[D3D_MAX_LIGHTS];
    bool m_LightOn[D3D_MAX_LIGHTS];
    D3DMATERIAL8 m_Material;
    DWORD m_FVF = 0;
    cVertexLayout m_Layout;
    bool m_bLayoutValid = false;
    cVertexBuffer* m_pStream = nullptr;
    UINT m_Stride = 0;
    cIndexBuffer* m_pIndices = nullptr;
    UINT m_BaseVertex = 0;
    cSurface* m_pTarget = nullptr; // never null
    cSurface* m_pDepth = nullptr;
    cSurface m_BackBuffer;
    cSurface* m_pAutoDepth = nullptr; // &m_AutoDepth when the device has one
    cSurface m_AutoDepth;

private:
    template <class T>
    static std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>> PutArg(std::string& s, bool& first,
                                                                               T v)
    {
        if (std::is_signed_v<T>)
            PutInt(s, first, static_cast<long long>(v));
        else
            PutInt(s, first, static_cast<long long>(static_cast<unsigned long long>(v)));
    }
    static void PutInt(std::string& s, bool& first, long long v);
    // The log's name of a resource: "tex#3", "tex#3/0", "vb#1", "backbuffer".
    static std::string Describe(const cResource* r);
    static void PutArg(std::string& s, bool& first, float v);
    static void PutArg(std::string& s, bool& first, const void* p);
    static void PutArg(std::string& s, bool& first, const cResource* r);
    static void PutArg(std::string& s, bool& first, const Texture8* r);
    static void PutArg(std::string& s, bool& first, const Surface8* r);
    static void PutArg(std::string& s, bool& first, const VertexBuffer8* r);
    static void PutArg(std::string& s, bool& first, const IndexBuffer8* r);
    static void PutArg(std::string& s, bool& first, const D3DMATRIX* m);
    static void PutArg(std::string& s, bool& first, const D3DLIGHT8* l);
    static void PutArg(std::string& s, bool& first, const D3DMATERIAL8* m);
    static void PutArg(std::string& s, bool& first, const D3DPRESENT_PARAMETERS* p);

    enum eLoss
    {
        e_Operational,
        e_Lost,
        e_NotReset,
    };
    HRESULT CheckBufferDraw(const cBuffer* buffer) const;
    HRESULT CheckIndices(const void* indices, bool index32, UINT count, UINT low, UINT high) const;
    HRESULT DrawFromMemoryDone(HRESULT hr);
    void ReleaseBindings();
    void SetTargetInternal(cSurface* colour, cSurface* depth);
    void BindTexture(DWORD stage, cTexture* texture);
    void BindStream(cVertexBuffer* buffer, UINT stride);
    void BindIndices(cIndexBuffer* buffer, UINT base);

    ULONG m_nRef = 1;
    bool m_bReleasing = false;
    std::vector<cResource*> m_Resources;
    unsigned m_nNextId = 1;
    bool m_bInScene = false;
    eLoss m_Loss = e_Operational;
    UINT m_nLostAnswers = 0;
    std::vector<std::string>* m_pCallLog = nullptr;

    friend class cResource;
    friend class cSurface;
};

// The D3D defaults of a light that was enabled without being set: white, directional along +z.
D3DLIGHT8 DefaultLight();
// 0xAARRGGBB as four floats.
void UnpackColor(D3DCOLOR c, float out[4]);

} // namespace d3d8gl
