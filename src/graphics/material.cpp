/*
 * Turns a material into renderer state: culling, alpha test and up to two texture stages, with an
 * atlas frame or sphere-map coordinates where needed. Device state outlives a draw, so g_State
 * records what earlier calls left on the stages, and the next Apply or ApplyTexture undoes it
 * before setting its own. Both work on the renderer's current stage, and Apply selects stage 0
 * again whenever it has visited stage 1. The rest looks textures up by name and creates, destroys
 * and lists the one material manager.
 */
#include "graphics/material.h"

#include "core/log.h"
#include "core/mat4.h"
#include "graphics/render.h"
#include "graphics/texture.h"
#include "graphics/texture_info.h"

using namespace d3d8gl;
using orv::cRender;

namespace
{

cMaterialManager* g_pMaterials = nullptr;

// Maps a camera-space normal (nx, ny) to (0.5 nx + 0.5, 0.5 ny + 0.5): the sphere map.
const mat4 c_Environment(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f,
                         0.0f, 1.0f);

// Turns off both the colour and the alpha operation, so the stage adds nothing to the result.
const cRender::cStageOps c_StageOff = {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT,
                                       D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT};

constexpr int c_VertexCoords = -1;
constexpr int c_SphereMap = static_cast<int>(D3DTSS_TCI_CAMERASPACENORMAL);

// What the texture stages hold between two applications. One stage-transform flag serves Apply and
// ApplyTexture alike: either may have left a frame transform or generated coordinates on the current
// stage that the other must undo before it draws.
struct cMaterialState
{
    // SetFrameTransform writes only the scale and offset entries; the others keep the values they
    // were constructed with.
    mat4 frame;        // the atlas frame transform Apply set
    mat4 textureFrame; // the one ApplyTexture set
    bool bStageTransform = false;
    bool bReflectionStage = false;
};
cMaterialState g_State;

// Slot 0 means not found, so a missing name and a missing manager both give null.
orv::cTexture* FindTexture(const orv::string& name)
{
    if (!orv::g_pTextureManager) return nullptr;
    const unsigned slot = orv::g_pTextureManager->Find(name);
    return slot ? orv::g_pTextureManager->GetAt(slot) : nullptr;
}

void Bind(cRender& render, orv::cTexture* texture)
{
    render.SetTexture(texture ? texture->GetDeviceTexture() : nullptr);
}

// Frame k of the info's first node as F's scale and offset; k is held to the node's frames.
void SetFrameTransform(mat4& m, const cTextureInfo& info, int k)
{
    const cTextureInfo::cNode& node = info.GetNode();
    rectf frame(0.0f, 0.0f, 1.0f, 1.0f);
    if (!node.m_Frames.empty())
    {
        // An index outside the frames is clamped: with four frames, -1 gives frame 0 and 7 gives
        // frame 3. A node without frames keeps the whole texture.
        const int last = static_cast<int>(node.m_Frames.size()) - 1;
        frame = node.m_Frames[static_cast<size_t>(k < 0 ? 0 : (k > last ? last : k))];
    }
    // A coordinate u becomes u * w + x. With w = 0.25 and x = 0.5, the range 0..1 lands on
    // 0.5..0.75 of the atlas.
    m(0, 0) = frame.w;
    m(1, 1) = frame.h;
    m(3, 0) = frame.x;
    m(3, 1) = frame.y;
}

// Undoes a frame transform or generated coordinates on the current stage.
void ResetStageTransform(cRender& render)
{
    // The flag spares the renderer these calls when the last material used plain vertex
    // coordinates.
    if (!g_State.bStageTransform) return;
    render.SetTexCoordSource(c_VertexCoords);
    render.SetTransform(cRender::e_Texture, g_Identity);
    g_State.bStageTransform = false;
}

void SetCullMode(cRender& render, DWORD mode)
{
    if (Device8* device = render.GetDevice()) device->SetRenderState(D3DRS_CULLMODE, mode);
}

} // namespace

// Only the record is cleared; the renderer is not touched. Call it when the stages really hold
// their defaults, or a leftover transform would no longer be undone.
void ResetMaterialState()
{
    g_State = cMaterialState();
}

void cMaterial::SetDiffuse(const orv::string& textureName)
{
    // Only the pointers are set here. m_strDiffuse, which Dump prints, is left to the caller.
    m_pDiffuse = FindTexture(textureName);
    // Cleared first, so a texture without info does not keep the atlas frames of the previous one.
    m_pTextureInfo = nullptr;
    if (cTextureInfos* infos = GetTextureInfos())
        if (const unsigned slot = infos->Find(textureName)) m_pTextureInfo = infos->GetAt(slot);
}

void cMaterial::SetReflection(const orv::string& textureName)
{
    m_pReflection = FindTexture(textureName);
}

int cMaterial::Apply(int k) const
{
    if (!orv::g_pRender) return 0;
    cRender& render = *orv::g_pRender;
    const bool diffuse = m_pDiffuse != nullptr;
    const bool reflection = m_pReflection != nullptr;
    const bool alpha = diffuse && orv::IsAlpha(m_pDiffuse);
    // This only computes the matrix. It is sent to the renderer further down, and only when there
    // is a diffuse texture.
    if (m_pTextureInfo) SetFrameTransform(g_State.frame, *m_pTextureInfo, k);

    ResetStageTransform(render);
    if (g_State.bReflectionStage && !reflection)
    {
        // Stage 1 would otherwise go on mixing the earlier material's reflection into this one.
        // Stage 0 is selected again because the code below works on the current stage.
        render.SetStage(1);
        render.SetTexCoordSource(c_VertexCoords);
        render.SetTransform(cRender::e_Texture, g_Identity);
        render.SetTextureStageOps(c_StageOff);
        render.SetTexture(nullptr);
        render.SetStage(0);
        g_State.bReflectionStage = false;
    }

    // Cut-out surfaces are drawn from both sides, and only texels with alpha above 0.5 pass: 0.4
    // is dropped, 0.6 is drawn. With a reflection, alpha steers the blend instead, so the surface
    // is culled and drawn without this test.
    if (alpha && !reflection)
    {
        SetCullMode(render, D3DCULL_NONE);
        render.SetAlphaTest(D3DCMP_GREATER, 0.5f);
    }
    else
    {
        // The culled winding is swapped while a render target is bound. Both branches set culling
        // and the alpha test, since either may be left over from the previous material.
        SetCullMode(render, render.IsRenderTargetBound() ? D3DCULL_CCW : D3DCULL_CW);
        render.SetAlphaTest(0, 0.0f);
    }

    if (diffuse)
    {
        if (m_pTextureInfo)
        {
            render.SetTransform(cRender::e_Texture, g_State.frame);
            // Tells the next Apply or ApplyTexture that this stage needs its coordinates and
            // transform put back.
            g_State.bStageTransform = true;
        }
        Bind(render, m_pDiffuse);
        if (reflection)
        {
            render.SetStage(1);
            render.SetTexCoordSource(c_SphereMap);
            render.SetTransform(cRender::e_Texture, c_Environment);
            // An opaque diffuse gets the reflection added; one with alpha shows the reflection where it
            // is transparent and keeps its own alpha.
            render.SetTextureStageOps({alpha ? D3DTOP_BLENDCURRENTALPHA : D3DTOP_ADD, D3DTA_CURRENT,
                                       D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE});
            Bind(render, m_pReflection);
            render.SetStage(0);
            g_State.bReflectionStage = true;
        }
    }
    else if (reflection)
    {
        // A reflection alone takes the current stage instead of stage 1, so it is recorded in
        // bStageTransform, the flag that ResetStageTransform checks.
        render.SetTexCoordSource(c_SphereMap);
        render.SetTransform(cRender::e_Texture, c_Environment);
        Bind(render, m_pReflection);
        g_State.bStageTransform = true;
    }
    else
        render.SetTexture(nullptr);
    return 0;
}

// Leaves culling, the alpha test and the stage operations as they are, for callers that set these
// themselves.
int cMaterial::ApplyTexture(int k) const
{
    if (!orv::g_pRender) return 0;
    cRender& render = *orv::g_pRender;
    ResetStageTransform(render);
    if (m_pTextureInfo)
    {
        SetFrameTransform(g_State.textureFrame, *m_pTextureInfo, k);
        render.SetTransform(cRender::e_Texture, g_State.textureFrame);
        g_State.bStageTransform = true;
    }
    // The reflection stands in for a missing diffuse texture and is then mapped by the vertex
    // coordinates, not as a sphere map. With neither, the stage is unbound.
    Bind(render, m_pDiffuse ? m_pDiffuse : m_pReflection);
    return 0;
}

cMaterialManager* GetMaterials()
{
    return g_pMaterials;
}

void CreateMaterialManager()
{
    if (g_pMaterials)
    {
        orv::LogWarn("CreateMaterialManager", "Already exist\n");
        return;
    }
    g_pMaterials = new cMaterialManager();
    g_pMaterials->Add(new cMaterial("unnamed"), true);
    orv::LogText("CreateMaterialManager", "Ok\n");
}

void DestroyMaterialManager()
{
    if (!g_pMaterials) return;
    delete g_pMaterials;
    g_pMaterials = nullptr;
    orv::LogText("DestroyMaterialManager", "Ok\n");
}

namespace
{
const char* const c_MaterialLine =
    "  +----+-----------------+----------------------+----------------------+\n";

// The figure tells whether the texture was found, not how many there are: "stone(1)" has a
// texture, "stone(0)" is only a name.
orv::string TextureText(const orv::string& name, const orv::cTexture* texture)
{
    return name + "(" + (texture ? "1" : "0") + ")";
}
} // namespace

bool cMaterialManager::Dump() const
{
    orv::LogPrint("Materials.\n");
    orv::LogPrint(c_MaterialLine);
    orv::LogPrint("  |  # |            name |         diffuse(cnt) |      reflection(cnt) |\n");
    orv::LogPrint(c_MaterialLine);
    for (unsigned slot = 0; slot < Count(); ++slot)
    {
        const cMaterial* m = Get(slot);
        // Empty slots get no row but still count in the total below, which is the container's
        // Count().
        if (!m) continue;
        const orv::string diffuse = TextureText(m->m_strDiffuse, m->m_pDiffuse);
        const orv::string reflection = TextureText(m->m_strReflection, m->m_pReflection);
        // The arguments are passed by address, so they and the two texts need to be named locals
        // that outlive the call.
        const orv::cFormatArg id(m->m_nId), name(m->m_strName), d(diffuse), r(reflection);
        orv::LogPrint("  | %2i | %15s | %20s | %20s |\n", &id, &name, &d, &r);
    }
    orv::LogPrint(c_MaterialLine);
    const orv::cFormatArg total(Count()), global(1);
    orv::LogPrint("  Total count: %i. Global count: %i\n", &total, &global);
    return true;
}
