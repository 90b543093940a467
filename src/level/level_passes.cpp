// The level's frame passes: the fixed tick, the per-frame update with the collision pass, and the
// drawing of backgrounds, objects, effects and particles.
#include "core/game.h"
#include "core/sound.h"
#include "effects/effect_formats.h"
#include "effects/particle_holder.h"
#include "graphics/material.h"
#include "graphics/render.h"
#include "graphics/scene.h"
#include "graphics/texture.h"
#include "level/brick_batches.h"
#include "level/game_services.h"
#include "level/level.h"
#include "level/overlay_cells.h"
#include "objects/object.h"
#include "platform/window.h"

namespace
{

// The game reads relative mouse motion; the cursor stays in the middle of the window.
void CentreCursor()
{
    if (!orv::g_hWnd) return;
    int width = 0;
    int height = 0;
    if (!wnd::GetClientRect(orv::g_hWnd, &width, &height)) return;
    int x = width / 2;
    int y = height / 2;
    if (wnd::ClientToScreen(orv::g_hWnd, &x, &y)) wnd::SetCursorPos(x, y);
}

constexpr float c_fAlphaRef = 0.05f;
// How much of each background picture's height the screen shows, bottom to top.
constexpr float c_fBaseRange = 0.7f;
constexpr float c_fOverlayRange = 0.8f;

// The gun's bullets and the laser: one object for many bullets, or for a whole beam.
bool IsWeaponObject(const cObject* object)
{
    const unsigned type = object->GetType();
    return type == cObject::e_Bullets || type == cObject::e_Laser;
}

} // namespace

void cLevel::TickObjects()
{
    for (iterator it = Begin(); it != End(); ++it)
        (*it)->Tick();
}

void cLevel::UpdateObjects(float dt, unsigned skipType)
{
    for (iterator it = Begin(); it != End(); ++it)
        if (skipType == 0 || (*it)->GetType() != skipType) (*it)->Update(dt);
}

bool cLevel::HoldsPointer() const
{
    return !IsLevelPreview() && m_State >= e_lvlStart && m_State <= e_lvlLostLife;
}

void cLevel::Tick()
{
    if (!IsLevelPreview()) CentreCursor();
    if (orv::g_pSoundManager && orv::g_pSoundManager->Is3DPending()) orv::g_pSoundManager->Apply3D();
    TickEffects();

    if (m_State < e_lvlStart || m_State > e_lvlFinish)
    {
        FlushRemoved();
        return;
    }
    if (m_State == e_lvlFinish && m_Result == e_resAbort)
    {
        Clear();
        if (cGameServices* services = GetGameServices()) services->EndLevel(this);
        SetState(e_lvlNone);
    }
    m_BackOffset[0] += 0.0001f;
    m_BackOffset[1] += 0.0006f;
    TickObjects();
    FlushRemoved();
}

void cLevel::Update(float dt)
{
    if (m_State == e_lvlStart || m_State == e_lvlPlaying || m_State == e_lvlLostLife)
    {
        if (cScene* scene = GetCurrentScene()) scene->m_CameraCounter.Update(dt);
        UpdateObjects(dt, 0);
        Collide();
        TickBonusTimer(&m_TimeMagnet, 2, dt);
        TickBonusTimer(&m_TimeRobotScore, 13, dt);
        TickBonusTimer(&m_TimeBatAttraction, 18, dt);
        TickBonusTimer(&m_TimeEvilGuard, 21, dt);
        UpdateBombing(dt);
        TickBonusTimer(&m_TimeInvisibleBricks, 26, dt);
        TickBonusTimer(&m_TimeFreezeRobots, 30, dt);
        UpdateLightning(dt);
        UpdateMeteors(dt);
        TickBonusTimer(&m_TimeJumpingBricks, 36, dt);
    }
    else if (m_State == e_lvlFinish)
    {
        UpdateObjects(dt, cObject::e_Ball);
        Collide();
    }
    if (m_State == e_lvlPlaying || m_State == e_lvlFinish) SteerBat(dt);
    if (GetGameSettings().iCheatMode != 0) UpdateFreeCamera(dt);
    // The first level gone may have taken the particle system with it.
    if (g_pParticles) UpdateParticleSystem(*g_pParticles, dt);
    FlushRemoved();
}

bool cLevel::TestCollision(float* distance, int* boundA, int* boundB, cObject* a, cObject* b)
{
    if (distance) *distance = 0.0f;
    if (!a || !b || a->GetBoundCount() == 0 || b->GetBoundCount() == 0) return false;
    if (!a->CanCollide(b) || !b->CanCollide(a)) return false;
    // Bullets and beams are not where their object stands: only their own test can tell a hit, and
    // the pass tries a pair of movers the other way round as well.
    if (IsWeaponObject(b) && !IsWeaponObject(a)) return false;
    return a->Intersect(distance, boundA, boundB, b);
}

void cLevel::Collide()
{
    m_CollisionPass.Run(*this);
}

namespace
{

// The fan of a background layer: a centre vertex and the four corners, closed on the first.
void BackgroundFan(cOverlayCells::cVertex (&fan)[6], float x0, float y0, float x1, float y1, float spread, float s0,
                   float t0, float s1, float t1, float depth)
{
    fan[0] = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, depth, (s0 + s1) * 0.5f, (t0 + t1) * 0.5f};
    fan[1] = {x0 * spread, y0, depth, s0, t0};
    fan[2] = {x1 * spread, y0, depth, s1, t0};
    fan[3] = {x1, y1, depth, s1, t1};
    fan[4] = {x0, y1, depth, s0, t1};
    fan[5] = fan[1];
}

} // namespace

void cLevel::DrawBackgroundQuad(float x0, float y0, float x1, float y1, float spread, float s0, float t0, float s1,
                                float t1, float depth)
{
    if (!orv::g_pRender) return;
    cOverlayCells::cVertex fan[6];
    BackgroundFan(fan, x0, y0, x1, y1, spread, s0, t0, s1, t1, depth);
    orv::g_pRender->DrawPrimitives(orv::cRender::e_TriangleFan, 4, 6, fan);
}

void cLevel::Render()
{
    RenderView();
    orv::cWidget::Render();
}

void cLevel::RenderView()
{
    orv::cRender* render = orv::g_pRender;
    cScene* scene = GetCurrentScene();
    const bool backgrounds = render && m_pBackground && m_pBackOverlay;
    // Behind the objects at the far plane the layers shade only the pixels nothing covers: the same
    // picture, since the object pass blends nothing with what lies under it. A texture target may
    // lack a depth buffer, so the menu's preview keeps them first.
    const bool behind = backgrounds && m_bBackgroundsBehind && render->HasDepthBuffer() &&
                        !render->IsRenderTargetBound();
    if (render)
    {
        if (backgrounds)
        {
            if (render->HasDepthBuffer()) render->Clear(orv::cRender::e_ClearZBuffer);
            if (!behind) RenderBackgrounds(*render, 0.0f);
        }
        else
        {
            render->SetClearColor(0.24f, 0.58f, 0.8f, 0.0f);
            render->Clear(orv::cRender::e_ClearTarget | orv::cRender::e_ClearZBuffer);
        }
        render->SetDepthTest(true);
    }
    if (scene) scene->Apply();
    RenderObjects(render);
    if (scene) scene->DisableLights();
    if (behind) RenderBackgroundsBehind(*render);
    RenderObjectsEffects(render);
    if (g_pParticles) RenderParticleSystem(*g_pParticles);
    if (GetGameSettings().iRenderInfo != 0) RenderObjectsDebug(render);
    if (render) render->SetDepthTest(false);
}

void cLevel::RenderBackgroundsBehind(orv::cRender& render)
{
    const mat4 projection = render.GetTransform(orv::cRender::e_Projection);
    const mat4 view = render.GetTransform(orv::cRender::e_View);
    // The depth buffer still holds its clear value, the far plane, wherever no object was drawn.
    render.SetDepthCompare(d3d8gl::D3DCMP_LESSEQUAL);
    render.SetDepthWrite(false);
    RenderBackgrounds(render, 1.0f);
    render.SetDepthWrite(true);
    render.SetDepthCompare(d3d8gl::D3DCMP_LESS);
    render.SetTransform(orv::cRender::e_Projection, projection);
    render.SetTransform(orv::cRender::e_View, view);
}

void cLevel::RenderBackgrounds(orv::cRender& render, float depth)
{
    const mat4 identity;
    render.SetTransform(orv::cRender::e_Projection, identity);
    render.SetTransform(orv::cRender::e_View, identity);
    render.SetTransform(orv::cRender::e_World, identity);
    render.SetVertexFormat(orv::SpriteVertexFormat());
    // The pictures show as they are: unlit, whatever lights and material the last pass left.
    render.SetLighting(false);
    render.SetTexture(m_pBackground->GetDeviceTexture());
    if (IsLevelPreview() || !DrawFoldedBackgrounds(render, depth))
    {
        DrawBackgroundQuad(-1, -1, 1, 1, 1.5f, 0, m_BackOffset[0], 1, m_BackOffset[0] + c_fBaseRange, depth);
        if (!IsLevelPreview()) DrawOverlayPass(render, depth);
    }
    render.SetTexture(nullptr);
    render.SetVertexFormat(orv::cVertexFormat());
    render.SetLighting(true);
}

void cLevel::DrawOverlayPass(orv::cRender& render, float depth)
{
    render.SetAlphaTest(d3d8gl::D3DCMP_GREATER, c_fAlphaRef);
    render.SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
    render.SetTexture(m_pBackOverlay->GetDeviceTexture());
    // Most of the overlay is clear: only the cells where it shows are drawn, when its texture can be
    // read.
    if (m_pOverlayCells->GetSource() != m_pBackOverlay) m_pOverlayCells->Read(m_pBackOverlay, c_fAlphaRef);
    if (m_pOverlayCells->IsRead())
    {
        cOverlayCells::cVertex fan[6];
        BackgroundFan(fan, -1, -1, 1, 1, 1.5f, 0, m_BackOffset[1], 1, m_BackOffset[1] + c_fOverlayRange, depth);
        const std::vector<cOverlayCells::cVertex>& cut = m_pOverlayCells->Cut(fan);
        if (!cut.empty())
            render.DrawPrimitives(orv::cRender::e_TriangleList, static_cast<unsigned>(cut.size() / 3),
                                  static_cast<unsigned>(cut.size()), cut.data());
    }
    else
        DrawBackgroundQuad(-1, -1, 1, 1, 1.5f, 0, m_BackOffset[1], 1, m_BackOffset[1] + c_fOverlayRange, depth);
    render.SetBlend(0, 0);
    render.SetAlphaTest(0, 0.0f);
}

bool cLevel::DrawFoldedBackgrounds(orv::cRender& render, float depth)
{
    // A texture target (the menu's preview) keeps the plain passes, as does a device of one stage.
    const d3d8gl::D3DCAPS8& caps = render.GetCaps();
    orv::cDeviceTexture* overlay = m_pBackOverlay->GetDeviceTexture();
    if (!m_bFoldOverlay || render.IsRenderTargetBound() || caps.MaxSimultaneousTextures < 2 ||
        caps.MaxTextureBlendStages < 2 || !overlay || !m_pBackground->GetDeviceTexture())
        return false;
    // Stage 1 reads the overlay at the base layer's coordinates mapped onto its own range: the fan is
    // the same, so each pixel samples the overlay where its own fan would. Unlike the alpha test of the
    // plain pass, texels of alpha at or under the reference blend in too (by at most that much).
    const float scale = c_fOverlayRange / c_fBaseRange;
    mat4 toOverlay;
    toOverlay(1, 1) = scale;
    toOverlay(3, 1) = m_BackOffset[1] - m_BackOffset[0] * scale;
    render.SetStage(1);
    render.SetTexCoordSource(-1);
    render.SetTransform(orv::cRender::e_Texture, toOverlay);
    render.SetTextureStageOps({d3d8gl::D3DTOP_BLENDTEXTUREALPHA, d3d8gl::D3DTA_TEXTURE, d3d8gl::D3DTA_CURRENT,
                               d3d8gl::D3DTOP_SELECTARG1, d3d8gl::D3DTA_CURRENT, d3d8gl::D3DTA_CURRENT});
    render.SetTexture(overlay);
    render.SetStage(0);
    DrawBackgroundQuad(-1, -1, 1, 1, 1.5f, 0, m_BackOffset[0], 1, m_BackOffset[0] + c_fBaseRange, depth);
    // Stage 1 is left off, as the materials expect it when they do not set it up themselves.
    render.SetStage(1);
    render.SetTexture(nullptr);
    render.SetTextureStageOps({d3d8gl::D3DTOP_DISABLE, d3d8gl::D3DTA_TEXTURE, d3d8gl::D3DTA_CURRENT,
                               d3d8gl::D3DTOP_DISABLE, d3d8gl::D3DTA_TEXTURE, d3d8gl::D3DTA_CURRENT});
    render.SetTransform(orv::cRender::e_Texture, mat4());
    render.SetStage(0);
    return true;
}

void cLevel::RenderObjects(orv::cRender* render)
{
    if (render) render->SetVertexFormat(orv::MeshVertexFormat());
    // Opaque bricks come out the same in any order under the depth test: the still ones go first, a
    // few draws for all, and the walk skips them.
    m_pBrickBatches->Draw(Begin(), End());
    const std::vector<const cObject*>& batched = m_pBrickBatches->GetDrawn();
    size_t next = 0;
    for (iterator it = Begin(); it != End(); ++it)
    {
        if (next < batched.size() && batched[next] == *it)
        {
            ++next;
            continue;
        }
        (*it)->Render();
    }
    if (!render) return;
    render->SetVertexFormat(orv::cVertexFormat());
    render->SetTransform(orv::cRender::e_World, mat4());
    if (cMaterialManager* materials = GetMaterials()) materials->Get(0)->Apply(0);
}

void cLevel::RenderObjectsEffects(orv::cRender* render)
{
    if (render)
    {
        render->SetCulling(false);
        render->SetDepthWrite(false);
        render->SetVertexFormat(orv::MeshVertexFormat());
        render->SetAlphaTest(d3d8gl::D3DCMP_GREATER, c_fAlphaRef);
        render->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
    }
    for (iterator it = Begin(); it != End(); ++it)
        (*it)->RenderEffects();
    if (!render) return;
    render->SetBlend(0, 0);
    render->SetAlphaTest(0, 0.0f);
    render->SetVertexFormat(orv::cVertexFormat());
    render->SetTransform(orv::cRender::e_World, mat4());
    render->SetTransform(orv::cRender::e_Texture, mat4());
    render->SetTexture(nullptr);
    RenderSpriteEffects(render);
}

void cLevel::RenderObjectsDebug(orv::cRender* render)
{
    if (render)
    {
        render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
        render->SetDepthCompare(d3d8gl::D3DCMP_LESSEQUAL);
        render->SetVertexFormat(orv::MeshVertexFormat());
    }
    for (iterator it = Begin(); it != End(); ++it)
        (*it)->RenderDebug();
    if (!render) return;
    render->SetVertexFormat(orv::cVertexFormat());
    render->SetDepthCompare(d3d8gl::D3DCMP_LESS);
}
