#pragma once
// The renderer: one global instance that owns the 3D device (platform/d3d8.h) made for the game
// window. It runs the frame (begin, clear, end, present) with the recovery from a lost device, and
// gives the rest of the program a small drawing interface whose setters skip the device call when
// nothing changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/mat4.h"
#include "core/rect.h"
#include "core/vec.h"
#include "graphics/image.h"
#include "platform/d3d8.h"
#include "platform/platform_log.h"

namespace orv
{

// Layout of one vertex: position, normal, diffuse colour and one set of texture coordinates.
struct cVertexFormat
{
    bool bPosition = false;
    bool bNormal = false;
    bool bDiffuse = false;
    int nTexCoords = 0; // floats, 0 to 4

    // Stride in bytes.
    int GetSize() const { return 12 * bPosition + 12 * bNormal + 4 * bDiffuse + 4 * nTexCoords; }
    // Flexible-vertex-format code; 0 for an all-zero record.
    d3d8gl::DWORD GetFVF() const;
    bool operator==(const cVertexFormat& o) const
    {
        return bPosition == o.bPosition && bNormal == o.bNormal && bDiffuse == o.bDiffuse &&
               nTexCoords == o.nTexCoords;
    }
    bool operator!=(const cVertexFormat& o) const { return !(*this == o); }
};

// A texture on the device, owned by the texture that holds it. Deleting it releases the device
// texture and unbinds it wherever the renderer still has it bound.
class cDeviceTexture
{
public:
    cDeviceTexture() = default;
    cDeviceTexture(const cDeviceTexture&) = delete;
    cDeviceTexture& operator=(const cDeviceTexture&) = delete;
    ~cDeviceTexture();

    unsigned m_nWidth = 0;
    unsigned m_nHeight = 0;
    unsigned m_nDepth = 1;
    cImage::cFormatInfo m_Format = cImage::GetFormatInfo(0);
    int m_nFilter = 0;  // cRender::eFilter
    int m_nAddress = 1; // 1 wrap
    // Levels: in a description, those wanted for a mip filter kind (0: the full chain); in a made
    // texture, those it has.
    unsigned m_nLevels = 0;
    d3d8gl::Texture8* m_pTexture = nullptr;
};

class cRender
{
public:
    // What the window asks of the device.
    struct cSettings
    {
        int nColorBits = 32;
        bool bDepthBuffer = true;
        bool bStencilBuffer = false;
        int nMultisample = 0;
        bool bVSync = false;
    };

    enum eClear
    {
        e_ClearTarget = 1,
        e_ClearZBuffer = 2,
        e_ClearStencil = 4,
    };

    // Kind k is the device's primitive type k + 1.
    enum ePrimitive
    {
        e_PointList = 0,
        e_LineList = 1,
        e_LineStrip = 2,
        e_TriangleList = 3,
        e_TriangleStrip = 4,
        e_TriangleFan = 5,
    };

    enum eTransform
    {
        e_Projection = 0,
        e_View = 1,
        e_World = 2,
        e_Texture = 3,
    };

    // Filter kinds of a device texture: minification/magnification and mip filter.
    enum eFilter
    {
        e_FilterPoint = 0,         // point, no mips
        e_FilterLinear = 1,        // linear, no mips
        e_FilterBilinear = 2,      // linear, point mip
        e_FilterTrilinear = 3,     // linear, linear mip
        e_FilterAnisotropic = 4,   // anisotropic, point mip
        e_FilterAnisotropicMip = 5 // anisotropic, linear mip
    };

    static constexpr int e_UsageStatic = 0;
    static constexpr int e_UsageDynamic = 0x200;
    static constexpr int e_MaxStages = 4;
    static constexpr int e_MaxLights = 4;

    // One vertex or index buffer. Static buffers keep their bytes across Free and Init (a memory copy
    // stands in while there is no device); dynamic ones come back empty after a reset, to be refilled
    // by their owner. Made and listed by the renderer, deleted by its owner through DeleteBuffer.
    class cBuffer
    {
    public:
        bool IsIndex() const { return m_bIndex; }
        bool HasDeviceBuffer() const { return m_pVertices || m_pIndices; }
        // Writes bytes at an offset: into the device buffer, or into the memory copy while there is
        // none. False when neither holds the range.
        bool Write(unsigned offset, const void* data, unsigned size);

        bool m_bIndex = false;
        d3d8gl::VertexBuffer8* m_pVertices = nullptr;
        d3d8gl::IndexBuffer8* m_pIndices = nullptr;
        int m_nUsage = e_UsageStatic;
        unsigned m_nSize = 0;
        std::unique_ptr<uint8_t[]> m_pCopy; // only while the device buffer is absent

    private:
        friend class cRender;
        d3d8gl::HRESULT Lock(d3d8gl::BYTE** data, d3d8gl::DWORD flags);
        void Unlock();
        void ReleaseDevice();
        bool CreateDevice(d3d8gl::Device8* device);
    };

    // A light for slots 0 to 3. Black switches the slot off.
    struct cLight
    {
        float r = 0.0f, g = 0.0f, b = 0.0f;
        vec3 vPosition;      // position of a point light, direction of a directional one
        float fPoint = 0.0f; // non-zero: point light
        float fRange = 0.0f; // attenuation distance: linear attenuation 1 / range
    };

    // Colour and alpha operations of a texture stage, in device codes.
    struct cStageOps
    {
        d3d8gl::DWORD colorOp, colorArg1, colorArg2;
        d3d8gl::DWORD alphaOp, alphaArg1, alphaArg2;
        bool operator==(const cStageOps& o) const
        {
            return colorOp == o.colorOp && colorArg1 == o.colorArg1 && colorArg2 == o.colorArg2 &&
                   alphaOp == o.alphaOp && alphaArg1 == o.alphaArg1 && alphaArg2 == o.alphaArg2;
        }
        bool operator!=(const cStageOps& o) const { return !(*this == o); }
    };

    // Counts of one frame.
    struct cFrameStats
    {
        int nVertices = 0;
        int nPrimitives = 0;
        int nCalls = 0;
    };

    // The owner of the render-target textures (the texture manager): they do not survive a reset,
    // so the renderer lets go of them before and has them made again after.
    class cRenderTargetOwner
    {
    public:
        virtual void ReleaseRenderTargets() = 0;
        virtual void RestoreRenderTargets() = 0;

    protected:
        // Owners are deleted as themselves, never through this interface.
        virtual ~cRenderTargetOwner() = default;
    };

    cRender();
    ~cRender();
    cRender(const cRender&) = delete;
    cRender& operator=(const cRender&) = delete;

    // --- Device and frame ---

    // Creates the device for the game window: 0 ok, 1 no desktop mode, 2 no device interface, 3 no
    // device. May clear the stencil and multisample wishes the hardware cannot meet.
    int Init(const cSettings& settings);
    // Releases every device object; static buffer contents are kept for the next Init.
    void Free();
    // 0 draw this frame; 3 no device; 5 device lost; 6 skip this frame.
    int Begin();
    void End();
    // Presents; a lost device is noticed here.
    void SwapBuffers();
    void SetClearColor(float r, float g, float b, float a);
    // Flags of eClear; depth and stencil only where the device has them.
    void Clear(int flags);
    // The window's visible area as 24-bit RGB rows, the bottom row first; null when there is no
    // device, the display cannot be read or the area is empty. `area` receives {x, y, w, h}.
    std::unique_ptr<uint8_t[]> ReadFrontBuffer(recti* area = nullptr);
    // Writes the device's capabilities to the console and the log.
    bool DumpCaps();
    // (Re)makes the depth-stencil surface render targets use: 0, or 3 without a device.
    int d3dRecreateDepthStencil();
    // The display changed under the device: the next Begin tests it.
    void SetLost() { m_bLost = true; }
    bool IsLost() const { return m_bLost; }
    void SetRenderTargetOwner(cRenderTargetOwner* owner) { m_pTargetOwner = owner; }

    bool HasDevice() const { return m_pDevice != nullptr; }
    // Whether the device has a depth buffer. This, not the settings' wish, decides: a 16-bit back
    // buffer always gets one.
    bool HasDepthBuffer() const { return m_pDevice && m_Present.EnableAutoDepthStencil; }
    bool HasStencilBuffer() const { return HasDepthBuffer() && m_Settings.bStencilBuffer; }
    d3d8gl::Device8* GetDevice() const { return m_pDevice; }
    const cSettings& GetSettings() const { return m_Settings; }
    const d3d8gl::D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_Present; }
    const d3d8gl::D3DCAPS8& GetCaps() const { return m_Caps; }
    const cFrameStats& GetFrameStats() const { return m_Frame; }
    const cFrameStats& GetLastFrameStats() const { return m_LastFrame; }

    // --- States, transforms and draws ---

    void SetHardwareDefaults();
    void SetSoftwareDefaults();

    // Depth switches for the 3D passes. Not cached: some passes change these device states directly.
    // The test is only switched on where the device has a depth buffer.
    void SetDepthTest(bool on);
    void SetDepthCompare(d3d8gl::D3DCMPFUNC func);
    void SetDepthWrite(bool on);
    // Fixed-function lighting. Not cached, like the depth switches.
    void SetLighting(bool on);
    // Back-face culling with the renderer's winding (clockwise, counter-clockwise while a render
    // target is bound, whose projection flips y), or none. Not cached.
    void SetCulling(bool on);

    void SetVertexFormat(const cVertexFormat& format);
    const cVertexFormat& GetVertexFormat() const { return m_VertexFormat; }
    void SetTransform(eTransform kind, const mat4& m);
    // The caller's matrices, not the ones sent: world, view, otherwise projection.
    const mat4& GetTransform(eTransform kind) const;
    // world = m x world (m applied first).
    void MultiplyWorld(const mat4& m);
    // world x view, in a matrix the renderer keeps; valid until the next call.
    const mat4* GetWorldView();
    void SetLight(const cLight& light, unsigned index);
    void SetMaterialColor(float r, float g, float b, float a);
    // A zero factor switches blending off.
    void SetBlend(int src, int dest);
    // Function 0 switches the test off; the reference is 0..1.
    void SetAlphaTest(int func, float ref);
    void SetTexture(cDeviceTexture* texture);
    void SetStage(int stage);
    int GetStage() const { return m_nStage; }
    // -1: the vertex's own coordinates; otherwise a generated-coordinate index value.
    void SetTexCoordSource(int source);
    void SetTextureStageOps(const cStageOps& ops);
    void SetTextureFactor(float r, float g, float b, float a);
    // Renders into the texture's level 0, or back to the screen for null.
    void SetRenderTarget(cDeviceTexture* target);
    bool IsRenderTargetBound() const { return m_bTargetBound; }

    cBuffer* CreateVertexBuffer(unsigned size, int usage = e_UsageStatic);
    // 16-bit indices.
    cBuffer* CreateIndexBuffer(unsigned size, int usage = e_UsageStatic);
    // Unlists the record, releases its device buffer and deletes it.
    void DeleteBuffer(cBuffer* buffer);
    const std::vector<cBuffer*>& GetVertexBuffers() const { return m_VertexBuffers; }
    const std::vector<cBuffer*>& GetIndexBuffers() const { return m_IndexBuffers; }
    void SetVertexBuffer(cBuffer* buffer);
    void SetIndexBuffer(cBuffer* buffer, unsigned baseVertex);
    // From the bound buffers: indexed when an index buffer is bound.
    void DrawPrimitives(int kind, unsigned start, unsigned primitives, unsigned vertices);
    // From memory in the current vertex format; 16-bit indices or none.
    void DrawPrimitives(int kind, unsigned primitives, unsigned vertices, const void* vertexData,
                        const uint16_t* indexData = nullptr);

    // Format codes 1..9 of the image table; the description gives size, format, filter and address.
    std::unique_ptr<cDeviceTexture> CreateTexture(const cDeviceTexture& desc);
    std::unique_ptr<cDeviceTexture> CreateRenderTarget(unsigned width, unsigned height);
    // The renderer forgets a device texture that goes away.
    void OnDeviceTextureDeleted(const cDeviceTexture* texture);

    // The drawing area in pixels: the client size, kept by the window's resize handling.
    recti m_Viewport;

private:
    struct cStageCache
    {
        cDeviceTexture* texture;
        int filter;
        int address;
        int texCoordSource;
        cStageOps ops;
    };

    int FillPresentParameters();
    cBuffer* NewBuffer(bool index, unsigned size, int usage);
    int Reset();
    void SaveBuffers(std::vector<cBuffer*>& list);
    void RestoreBuffers(std::vector<cBuffer*>& list);
    void ReleaseDynamicBuffers();
    void RecreateDynamicBuffers();
    void ReleaseSavedTarget();
    void ReleaseOwnDepth();
    void SendProjection();
    void CountDraw(unsigned primitives, unsigned vertices);
    d3d8gl::D3DFORMAT BackBufferFormatFor(d3d8gl::D3DFORMAT desktop) const;

    cSettings m_Settings;
    d3d8gl::Direct3D8* m_pD3D = nullptr;
    platform::LogCallback m_OldPlatformLog = nullptr; // the device layer logs into ours meanwhile
    d3d8gl::Device8* m_pDevice = nullptr;
    bool m_bLost = false;
    d3d8gl::D3DPRESENT_PARAMETERS m_Present{};
    d3d8gl::D3DCAPS8 m_Caps{};
    d3d8gl::Surface8* m_pSavedBackBuffer = nullptr;
    d3d8gl::Surface8* m_pSavedDepth = nullptr;
    d3d8gl::Surface8* m_pOwnDepth = nullptr;
    d3d8gl::D3DCOLOR m_ClearColor = 0;
    d3d8gl::DWORD m_nClearStencil = 0;
    cRenderTargetOwner* m_pTargetOwner = nullptr;
    bool m_bTargetsReleased = false;

    // State caches.
    mat4 m_Projection, m_View, m_World, m_WorldView;
    cVertexFormat m_VertexFormat;
    cBuffer* m_pBoundVertices = nullptr;
    cBuffer* m_pBoundIndices = nullptr;
    uint16_t m_nBaseVertex = 0;
    unsigned m_nLights = 0; // bit per enabled light
    bool m_bAlphaTest = false;
    int m_nAlphaFunc = 0;
    float m_fAlphaRef = 0.0f;
    bool m_bBlend = false;
    int m_nBlendSrc = 0, m_nBlendDest = 0, m_nBlendOp = 1;
    int m_nStage = 0;
    cStageCache m_Stages[e_MaxStages];
    bool m_bTargetBound = false;

    std::vector<cBuffer*> m_VertexBuffers;
    std::vector<cBuffer*> m_IndexBuffers;
    cFrameStats m_Frame;
    cFrameStats m_LastFrame;
};

// The one renderer, null when there is none.
extern cRender* g_pRender;
bool CreateRender();
bool DestroyRender();

} // namespace orv
