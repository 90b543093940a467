// The renderer's cached states: defaults, vertex format, transforms, lights and material, blending and
// alpha test, texture stages and render targets. Every setter compares with what it last sent.
#include <cfloat>
#include <cmath>

#include "core/color.h"
#include "core/log.h"
#include "graphics/render.h"

using namespace d3d8gl;

namespace orv
{

namespace
{

// Sends render states to Direct3D 8 and remembers many of them, so that an unchanged value is not
// sent again. SetHardwareDefaults puts the device in a known state and SetSoftwareDefaults sets
// the remembered values to match; where the two differ, a needed change would be skipped. Depth,
// lighting, culling, transforms and material are sent on each call. Texture calls act on the stage
// chosen by SetStage. SetMaterialColor depends on which lights are on, and SetRenderTarget adjusts
// culling and projection, since a target is drawn with y flipped.
const char* const c_szStep = "  cRender";

const cRender::cStageOps c_DefaultOps = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT,
                                         D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT};

const cRender::cStageOps c_StageOff = {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT,
                                       D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT};

struct cFilterRow
{
    D3DTEXTUREFILTERTYPE minMag, mip;
};
// Indexed by a texture's m_nFilter, so the order is fixed. Rows 0 and 1 use the top level only; in
// the others the second value takes the nearest mip level (point) or blends two (linear).
const cFilterRow c_Filters[6] = {
    {D3DTEXF_POINT, D3DTEXF_NONE},        {D3DTEXF_LINEAR, D3DTEXF_NONE},
    {D3DTEXF_LINEAR, D3DTEXF_POINT},      {D3DTEXF_LINEAR, D3DTEXF_LINEAR},
    {D3DTEXF_ANISOTROPIC, D3DTEXF_POINT}, {D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR},
};

const D3DMATRIX* AsDevice(const mat4& m)
{
    static_assert(sizeof(mat4) == sizeof(D3DMATRIX), "mat4 is sent as it is");
    return reinterpret_cast<const D3DMATRIX*>(&m);
}

D3DCOLORVALUE Colour(float r, float g, float b, float a)
{
    return D3DCOLORVALUE{r, g, b, a};
}

} // namespace

// Two coordinates per vertex fall to the default case, as Direct3D takes a set to have two unless
// told otherwise. Position, diffuse and two coordinates give 0x002 | 0x040 | 0x100 = 0x142.
DWORD cVertexFormat::GetFVF() const
{
    DWORD fvf = 0;
    if (bPosition) fvf |= D3DFVF_XYZ;
    if (bNormal) fvf |= D3DFVF_NORMAL;
    if (bDiffuse) fvf |= D3DFVF_DIFFUSE;
    switch (nTexCoords)
    {
    case 0:
        break;
    case 1:
        fvf |= D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE1(0);
        break;
    case 3:
        fvf |= D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);
        break;
    case 4:
        fvf |= D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE4(0);
        break;
    default:
        fvf |= D3DFVF_TEX1;
        break;
    }
    return fvf;
}

void cRender::SetHardwareDefaults()
{
    if (m_pDevice)
    {
        m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        if (m_Present.EnableAutoDepthStencil) m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        // Direct3D starts stage 0 with an alpha operation that takes the texture's alpha alone,
        // while c_DefaultOps records modulate. Without this line, a request for the default
        // operations would be skipped as already sent and vertex alpha would have no effect.
        m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        for (DWORD stage = 0; stage < e_MaxStages; ++stage)
        {
            m_pDevice->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
            // The device starts stage k on coordinate set k; the cache holds every stage on the
            // vertex's one set.
            if (stage > 0) m_pDevice->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, 0);
        }
        if (m_Caps.MaxAnisotropy > 1)
            for (DWORD stage = 0; stage < e_MaxStages; ++stage)
                m_pDevice->SetTextureStageState(stage, D3DTSS_MAXANISOTROPY, m_Caps.MaxAnisotropy);
        LogText(c_szStep, "Set hardware defaults - ok\n");
    }
    SetSoftwareDefaults();
}

// Sends nothing itself, so it is right only for a device in the state SetHardwareDefaults leaves.
// Zero is no Direct3D blend factor or compare function, so the first real one differs from the
// cache and is sent.
void cRender::SetSoftwareDefaults()
{
    m_Projection = m_View = m_World = mat4();
    m_VertexFormat = cVertexFormat();
    m_pBoundVertices = m_pBoundIndices = nullptr;
    m_nBaseVertex = 0;
    m_nLights = 0;
    m_bAlphaTest = false;
    m_nAlphaFunc = 0;
    m_fAlphaRef = 0.0f;
    m_bBlend = false;
    m_nBlendSrc = m_nBlendDest = 0;
    m_nBlendOp = D3DBLENDOP_ADD;
    m_nStage = 0;
    // As the device starts: only stage 0 runs.
    for (cStageCache& s : m_Stages)
        s = cStageCache{nullptr, 0, 1, -1, &s == m_Stages ? c_DefaultOps : c_StageOff};
    if (m_pDevice) LogText(c_szStep, "Set software defaults - ok\n");
}

void cRender::SetDepthTest(bool on)
{
    if (m_pDevice)
        m_pDevice->SetRenderState(D3DRS_ZENABLE, on && HasDepthBuffer() ? D3DZB_TRUE : D3DZB_FALSE);
}

void cRender::SetDepthCompare(D3DCMPFUNC func)
{
    if (m_pDevice) m_pDevice->SetRenderState(D3DRS_ZFUNC, func);
}

void cRender::SetDepthWrite(bool on)
{
    if (m_pDevice) m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, on ? TRUE : FALSE);
}

void cRender::SetLighting(bool on)
{
    if (m_pDevice) m_pDevice->SetRenderState(D3DRS_LIGHTING, on ? TRUE : FALSE);
}

void cRender::SetCulling(bool on)
{
    if (!m_pDevice) return;
    // Flipping y for a render target reverses the winding of every triangle, so the culled side is
    // swapped too. SetRenderTarget makes the same swap when the target changes.
    const DWORD mode = !on ? D3DCULL_NONE : m_bTargetBound ? D3DCULL_CCW : D3DCULL_CW;
    m_pDevice->SetRenderState(D3DRS_CULLMODE, mode);
}

void cRender::SetVertexFormat(const cVertexFormat& format)
{
    if (format == m_VertexFormat) return;
    m_VertexFormat = format;
    const DWORD fvf = format.GetFVF();
    if (fvf && m_pDevice) m_pDevice->SetVertexShader(fvf);
}

void cRender::SendProjection()
{
    if (!m_pDevice) return;
    // The depth adjustment is part of the game's picture and kept as it is. A render target's rows are
    // stored the other way up, so y is flipped while one is bound (column 1 as a whole, which also
    // holds for projections with a y offset).
    mat4 sent = m_Projection;
    // Only the copy is changed, so m_Projection stays as given and repeated sends do not add up.
    // For an orthographic matrix with (2,2) = 1 and (3,2) = 0 this moves depth from -1..1 to
    // Direct3D's 0..1: z = -1 gives -0.5 + 0.5 = 0, and z = 1 gives 1.
    sent(2, 2) *= 0.5f;
    sent(3, 2) += 0.5f;
    if (m_bTargetBound)
        for (int row = 0; row < 4; ++row)
            sent(row, 1) = -sent(row, 1);
    m_pDevice->SetTransform(D3DTS_PROJECTION, AsDevice(sent));
}

void cRender::SetTransform(eTransform kind, const mat4& m)
{
    switch (kind)
    {
    case e_Projection:
        m_Projection = m;
        SendProjection();
        return;
    case e_View:
        m_View = m;
        if (m_pDevice) m_pDevice->SetTransform(D3DTS_VIEW, AsDevice(m));
        return;
    case e_World:
        m_World = m;
        if (m_pDevice) m_pDevice->SetTransform(D3DTS_WORLD, AsDevice(m));
        return;
    case e_Texture:
    {
        if (!m_pDevice) return;
        const D3DTRANSFORMSTATETYPE state = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + m_nStage);
        // The form is chosen by the coordinate source at this moment, so SetTexCoordSource must
        // come before the texture matrix.
        if (m_Stages[m_nStage].texCoordSource != -1)
        {
            m_pDevice->SetTransform(state, AsDevice(m));
            return;
        }
        // Two coordinates from the vertex: the 3 x 3 form, translation in row 2.
        mat4 t;
        // Direct3D extends (u, v) to (u, v, 1), so an offset works only from the third row. With
        // m(3,0) = 0.25 in an otherwise identity matrix, t(2,0) becomes 0.25 and u turns into u +
        // 0.25. Row 2 of m is not used.
        for (int c = 0; c < 3; ++c)
        {
            t(0, c) = m(0, c);
            t(1, c) = m(1, c);
            t(2, c) = m(3, c);
        }
        m_pDevice->SetTransform(state, AsDevice(t));
        return;
    }
    }
}

const mat4& cRender::GetTransform(eTransform kind) const
{
    if (kind == e_World) return m_World;
    if (kind == e_View) return m_View;
    return m_Projection;
}

// Vectors are rows, so m applies before the present world matrix, in the object's own space.
void cRender::MultiplyWorld(const mat4& m)
{
    SetTransform(e_World, m * m_World);
}

// The product is rebuilt at each call in a member, so a later call overwrites what an earlier
// pointer shows.
const mat4* cRender::GetWorldView()
{
    m_WorldView = m_World * m_View;
    return &m_WorldView;
}

// A black light means off. The material returns to white when a light comes on and when the last
// one goes out, because SetMaterialColor fills different fields with and without lights. A
// caller's own colour must therefore be set after the lights.
void cRender::SetLight(const cLight& light, unsigned index)
{
    if (index >= e_MaxLights || !m_pDevice) return;
    const unsigned bit = 1u << index;
    if (light.r == 0.0f && light.g == 0.0f && light.b == 0.0f)
    {
        if (m_nLights & bit)
        {
            m_pDevice->LightEnable(index, FALSE);
            m_nLights &= ~bit;
            if (!m_nLights) SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
        return;
    }
    if (!(m_nLights & bit))
    {
        m_pDevice->LightEnable(index, TRUE);
        m_nLights |= bit;
        SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    D3DLIGHT8 l{};
    const D3DVECTOR v{light.vPosition.x, light.vPosition.y, light.vPosition.z};
    if (light.fPoint != 0.0f)
    {
        l.Type = D3DLIGHT_POINT;
        l.Position = v;
    }
    else
    {
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Direction = v;
    }
    l.Diffuse = l.Specular = Colour(light.r, light.g, light.b, 1.0f);
    l.Ambient = Colour(0.0f, 0.0f, 0.0f, 1.0f);
    // This is the largest range Direct3D accepts, so fading comes from attenuation alone. With
    // fRange 10, Attenuation1 is 0.1, and a point light at distance 20 is scaled by 1 / (0.1 * 20)
    // = 0.5.
    l.Range = std::sqrt(FLT_MAX);
    // A light without a distance is not attenuated (1 / 0 would put it out).
    if (light.fRange > 0.0f)
        l.Attenuation1 = 1.0f / light.fRange;
    else
        l.Attenuation0 = 1.0f;
    m_pDevice->SetLight(index, &l);
}

void cRender::SetMaterialColor(float r, float g, float b, float a)
{
    if (!m_pDevice) return;
    D3DMATERIAL8 m{};
    if (m_nLights)
        m.Diffuse = Colour(r, g, b, a);
    else
    {
        // With no light on, emission carries the colour through the lighting stage. Alpha is still
        // taken from diffuse, so it is set there as well.
        m.Emissive = Colour(r, g, b, a);
        m.Diffuse.a = a;
    }
    m_pDevice->SetMaterial(&m);
}

// Zero for either factor turns blending off but keeps the remembered factors, so the calls (5, 6),
// (0, 0), (5, 6) send the factors once and afterwards only toggle the enable state.
void cRender::SetBlend(int src, int dest)
{
    if (!m_pDevice) return;
    if (src == 0 || dest == 0)
    {
        if (m_bBlend)
        {
            m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            m_bBlend = false;
        }
        return;
    }
    if (!m_bBlend)
    {
        m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_bBlend = true;
    }
    if (src != m_nBlendSrc)
    {
        m_pDevice->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(src));
        m_nBlendSrc = src;
    }
    if (dest != m_nBlendDest)
    {
        m_pDevice->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(dest));
        m_nBlendDest = dest;
    }
    if (m_nBlendOp != D3DBLENDOP_ADD)
    {
        m_pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        m_nBlendOp = D3DBLENDOP_ADD;
    }
}

void cRender::SetAlphaTest(int func, float ref)
{
    if (!m_pDevice) return;
    if (func == 0)
    {
        if (m_bAlphaTest)
        {
            m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            m_bAlphaTest = false;
        }
        return;
    }
    if (!m_bAlphaTest)
    {
        m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        m_bAlphaTest = true;
    }
    if (func != m_nAlphaFunc)
    {
        m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, static_cast<DWORD>(func));
        m_nAlphaFunc = func;
    }
    if (ref != m_fAlphaRef)
    {
        // Out-of-range (or NaN) references are held to the device's 0..255.
        const float scaled = ref * 255.0f;
        // The fraction is dropped, so 0.5 gives 127.5 and is sent as 127. NaN fails both
        // comparisons and becomes 0, which keeps the cast defined.
        const DWORD value = scaled >= 255.0f ? 255u : scaled > 0.0f ? static_cast<DWORD>(scaled) : 0u;
        m_pDevice->SetRenderState(D3DRS_ALPHAREF, value);
        m_fAlphaRef = ref;
    }
}

void cRender::SetTexture(cDeviceTexture* texture)
{
    if (!m_pDevice) return;
    cStageCache& s = m_Stages[m_nStage];
    const DWORD stage = static_cast<DWORD>(m_nStage);
    if (!texture)
    {
        if (s.texture)
        {
            m_pDevice->SetTexture(stage, nullptr);
            s.texture = nullptr;
        }
        return;
    }
    // Filter and addressing are read only when a texture is newly bound to this stage. In Direct3D
    // they belong to the stage and outlast unbinding, so a next texture with equal settings sends
    // neither.
    if (texture == s.texture) return;
    m_pDevice->SetTexture(stage, texture->m_pTexture);
    s.texture = texture;
    if (texture->m_nFilter != s.filter)
    {
        const cFilterRow& f =
            c_Filters[texture->m_nFilter >= 0 && texture->m_nFilter < 6 ? texture->m_nFilter : 0];
        m_pDevice->SetTextureStageState(stage, D3DTSS_MINFILTER, f.minMag);
        m_pDevice->SetTextureStageState(stage, D3DTSS_MAGFILTER, f.minMag);
        m_pDevice->SetTextureStageState(stage, D3DTSS_MIPFILTER, f.mip);
        s.filter = texture->m_nFilter;
    }
    if (texture->m_nAddress != s.address)
    {
        const DWORD a = static_cast<DWORD>(texture->m_nAddress);
        m_pDevice->SetTextureStageState(stage, D3DTSS_ADDRESSU, a);
        m_pDevice->SetTextureStageState(stage, D3DTSS_ADDRESSV, a);
        m_pDevice->SetTextureStageState(stage, D3DTSS_ADDRESSW, a);
        s.address = texture->m_nAddress;
    }
}

void cRender::OnDeviceTextureDeleted(const cDeviceTexture* texture)
{
    // A later texture at the same address must not pass for this one in the cache.
    for (int i = 0; i < e_MaxStages; ++i)
        if (m_Stages[i].texture == texture)
        {
            if (m_pDevice) m_pDevice->SetTexture(static_cast<DWORD>(i), nullptr);
            m_Stages[i].texture = nullptr;
        }
}

cDeviceTexture::~cDeviceTexture()
{
    // The stages let go of the texture before its release. The null check lets a texture be
    // destroyed when there is no renderer.
    if (g_pRender) g_pRender->OnDeviceTextureDeleted(this);
    if (m_pTexture) m_pTexture->Release();
}

// An index out of range leaves the former stage selected. Other methods index m_Stages with
// m_nStage unchecked and rely on this.
void cRender::SetStage(int stage)
{
    if (stage >= 0 && stage < e_MaxStages) m_nStage = stage;
}

// A source of -1 means the vertex's own coordinates and is sent as set 0; other values go to the
// device unchanged. SetTransform also reads the remembered source to choose its matrix form.
void cRender::SetTexCoordSource(int source)
{
    cStageCache& s = m_Stages[m_nStage];
    if (!m_pDevice || source == s.texCoordSource) return;
    m_pDevice->SetTextureStageState(static_cast<DWORD>(m_nStage), D3DTSS_TEXCOORDINDEX,
                                    source == -1 ? 0u : static_cast<DWORD>(source));
    s.texCoordSource = source;
}

void cRender::SetTextureStageOps(const cStageOps& ops)
{
    cStageCache& s = m_Stages[m_nStage];
    if (!m_pDevice || ops == s.ops) return;
    const DWORD stage = static_cast<DWORD>(m_nStage);
    m_pDevice->SetTextureStageState(stage, D3DTSS_COLOROP, ops.colorOp);
    m_pDevice->SetTextureStageState(stage, D3DTSS_COLORARG1, ops.colorArg1);
    m_pDevice->SetTextureStageState(stage, D3DTSS_COLORARG2, ops.colorArg2);
    m_pDevice->SetTextureStageState(stage, D3DTSS_ALPHAOP, ops.alphaOp);
    m_pDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG1, ops.alphaArg1);
    m_pDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG2, ops.alphaArg2);
    s.ops = ops;
}

void cRender::SetTextureFactor(float r, float g, float b, float a)
{
    if (m_pDevice) m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, PackColor(r, g, b, a));
}

void cRender::SetRenderTarget(cDeviceTexture* target)
{
    if (!m_pDevice) return;
    if (target)
    {
        Surface8* level = nullptr;
        if (!target->m_pTexture || FAILED(target->m_pTexture->GetSurfaceLevel(0, &level)) || !level) return;
        // The screen's surfaces are saved once, on leaving it. Going from one target straight to
        // another keeps that first pair, so a later null returns to the screen and not to the
        // former target.
        if (!m_pSavedBackBuffer)
        {
            if (FAILED(m_pDevice->GetRenderTarget(&m_pSavedBackBuffer))) m_pSavedBackBuffer = nullptr;
            if (FAILED(m_pDevice->GetDepthStencilSurface(&m_pSavedDepth))) m_pSavedDepth = nullptr;
        }
        const HRESULT hr = m_pDevice->SetRenderTarget(level, m_pOwnDepth);
        // The device holds the level while it is the target; our reference would keep every later
        // reset from succeeding.
        level->Release();
        if (FAILED(hr)) return;
        m_bTargetBound = true;
    }
    else
    {
        // Nothing saved (no target was ever bound, or binding failed): the screen is still the target,
        // and setting a null depth surface would detach its depth buffer.
        if (!m_pSavedBackBuffer) return;
        m_pDevice->SetRenderTarget(m_pSavedBackBuffer, m_pSavedDepth);
        ReleaseSavedTarget();
    }
    DWORD cull = D3DCULL_NONE;
    // The device is asked for the mode because SetCulling remembers nothing. Culling that is off
    // stays off; otherwise the side is chosen for the new target.
    if (SUCCEEDED(m_pDevice->GetRenderState(D3DRS_CULLMODE, &cull)) && cull != D3DCULL_NONE)
        m_pDevice->SetRenderState(D3DRS_CULLMODE, m_bTargetBound ? D3DCULL_CCW : D3DCULL_CW);
    // The projection's y flip follows the target.
    SendProjection();
}

} // namespace orv
