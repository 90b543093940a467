#pragma once
// Inside of the GL device: the GL entry points it loads, the GL state it last set, and the device class.
// Only d3d8_gl*.cpp include this.
#include "platform/d3d8_core.h"
#include "platform/d3d8_gl.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

namespace d3d8gl
{

// GL entry points beyond 1.1, loaded from the context.
struct cGLApi
{
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    void(APIENTRY* ClientActiveTexture)(GLenum) = nullptr;
    PFNGLDRAWRANGEELEMENTSPROC DrawRangeElements = nullptr;
    PFNGLCOMPRESSEDTEXIMAGE2DPROC CompressedTexImage2D = nullptr;
    PFNGLBLENDEQUATIONPROC BlendEquation = nullptr;
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLPROVOKINGVERTEXPROC ProvokingVertex = nullptr;

    bool bS3TC = false;
    bool bAnisotropy = false;
    bool bMirrorClamp = false;
    float maxAnisotropy = 1.0f;
    int textureUnits = 1;
    int maxTextureSize = 64;
    int maxLights = 8;

    // Null when a required entry point is missing (the name is in missing).
    bool Load(const char*& missing);
};

// One texture unit's fixed-function setup.
struct cUnitSetup
{
    int enabled = -1;
    GLuint texture = ~0u;
    int texGen = -1;                // the generated-coordinate flags of D3DTSS_TEXCOORDINDEX
    GLint env[16];                  // colour then alpha: combine mode, 3 sources, 3 operands, scale
    std::uint64_t envColor = ~0ull; // outside the colour range: unknown
    float lodBias = -1.0f;
    int texArray = -1;
    bool texMatrixKnown = false;
    D3DMATRIX texMatrix{}; // as loaded into GL, after the coordinate padding
};

// What was last sent to GL, so that a draw sends only differences. -1 means unknown.
struct cGLApplied
{
    int depthTest = -1, depthFunc = -1, depthMask = -1, cullFace = -1, frontFace = -1, polygonMode = -1;
    int shadeModel = -1, alphaTest = -1, alphaFunc = -1, blend = -1, blendSrc = -1, blendDst = -1;
    int blendEquation = -1, dither = -1, fog = -1, fogMode = -1, stencilTest = -1, stencilFunc = -1;
    int stencilFail = -1, stencilZFail = -1, stencilPass = -1, lighting = -1, localViewer = -1;
    int normalize = -1, colorMask = -1, polygonOffset = -1, separateSpecular = -1, multisample = -1;
    int colorMaterial = -1;
    bool materialKnown = false;
    D3DMATERIAL8 material{}; // as sent: the specular colour is zero while specular light is off
    float alphaRef = -1.0f, fogStart = -1.0f, fogEnd = -1.0f, fogDensity = -1.0f, pointSize = -1.0f;
    DWORD fogColor = ~0u, ambient = ~0u, stencilRef = ~0u, stencilMask = ~0u, stencilWriteMask = 0;
    int activeTexture = -1, clientActiveTexture = -1;
    GLuint arrayBuffer = ~0u, elementBuffer = ~0u;
    int vertexArray = -1, normalArray = -1, colorArray = -1;
    cUnitSetup unit[D3D_MAX_STAGES];
};

class cGLDevice final : public cDeviceCore
{
public:
    cGLDevice(SDL_Window* window, bool ownWindow, const D3DPRESENT_PARAMETERS& params);
    ~cGLDevice() override;

    // Makes the context; false (with the reason logged) when the device cannot work.
    bool Init(HRESULT& result);
    void ReadBackBuffer(std::vector<BYTE>& pixels, UINT& width, UINT& height);
    bool UsesBlockCompression() const { return m_Api.bS3TC && !m_bNoBlockCompression; }
    const D3DCAPS8& GetCaps() const { return m_Caps; }

    void DoDestroy(cResource& resource) override;
    void DoUploadBuffer(cBuffer& buffer, UINT begin, UINT end, bool discard) override;
    void DoUploadLevel(cTexture& texture, UINT level) override;

protected:
    HRESULT DoCreateBuffer(cBuffer& buffer) override;
    HRESULT DoCreateTexture(cTexture& texture) override;
    HRESULT DoCreateDepthStencil(cSurface& surface) override;
    HRESULT DoSetRenderTarget(cSurface& colour, cSurface* depth) override;
    HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                    DWORD stencil) override;
    HRESULT DoDraw(const cDraw& draw) override;
    HRESULT DoPresent() override;
    HRESULT DoReset(const D3DPRESENT_PARAMETERS& params) override;
    HRESULT DoReadFrontBuffer(cSurface& image, const D3DDISPLAYMODE& mode) override;
    void DoGetDisplayMode(D3DDISPLAYMODE& mode) override;
    void DoGetBackBufferSize(UINT& width, UINT& height) override;
    bool IsDrawable(const cBuffer& buffer) const override { return buffer.m_Object != 0; }

private:
    struct cTexFormat
    {
        GLint internal;
        GLenum format, type;
        bool compressed;
    };
    void MakeCurrent();
    cTexFormat GetTexFormat(const cTexture& texture) const;
    void BindForUpload(GLuint texture);
    void DefineLevel(cTexture& texture, UINT level, bool fromData);
    bool BindTarget(cSurface& colour, cSurface* depth);
    void ApplyTarget();
    GLuint GetAutoDepthBuffer();
    void ApplySwapInterval(const D3DPRESENT_PARAMETERS& params);
    bool CheckVisual(const D3DPRESENT_PARAMETERS& params);
    void InitGLState();

    // Draw-time flush (d3d8_gl_draw.cpp).
    void Flush(const cDraw& draw);
    void ApplyRenderStates();
    void ApplyTransforms();
    void ApplyLights();
    void ApplyMaterial();
    void ApplyColorMaterial();
    void ApplyStages();
    void ApplyUnit(DWORD unit, bool enable, cTexture* texture);
    void ApplySampler(DWORD stage, cTexture& texture);
    void ApplyTextureMatrix(DWORD unit);
    void ApplyArrays(const cDraw& draw);
    void SetActiveTexture(int unit);
    void SetClientActiveTexture(int unit);
    void SetCap(GLenum cap, int& applied, bool on);
    void BindArrayBuffer(GLuint buffer);
    void BindElementBuffer(GLuint buffer);
    void WarnApproximation(DWORD op);

    SDL_Window* m_pWindow;
    bool m_bOwnWindow;
    SDL_GLContext m_Context = nullptr;
    cGLApi m_Api;
    cGLApplied m_Applied;
    bool m_bNoBlockCompression = false;
    bool m_bFailBufferObjects = false;
    GLuint m_WhiteTexture = 0;
    GLuint m_AutoDepthBuffer = 0;
    UINT m_AutoDepthWidth = 0, m_AutoDepthHeight = 0;
    cSurface* m_pBoundColour = nullptr; // what the GL framebuffer binding shows
    cSurface* m_pBoundDepth = nullptr;
    bool m_bFlipY = false; // a texture is the target: its rows follow the device's top-down order
    UINT m_TargetWidth = 1, m_TargetHeight = 1;
    int m_UnitCount = 1;
    unsigned m_WarnedOps = 0;
    std::vector<BYTE> m_Scratch; // decoded block levels, read-back rows
};

// What the visual of the window gives (from PrepareWindowAttributes, then from the context).
struct cVisual
{
    int colourBits = 32, alpha = 0, depth = 16, stencil = 0, samples = 0;
};
cVisual& CurrentVisual();

} // namespace d3d8gl
