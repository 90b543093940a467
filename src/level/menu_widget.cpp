// The menu background: backdrop, bosses and smoke, menu music, and the bat and level previews drawn
// into "rt_menu".
#include "level/menu_widget.h"

#include "core/log.h"
#include "core/random.h"
#include "core/sound.h"
#include "effects/effect_formats.h"
#include "effects/flying_sprites.h"
#include "effects/particle_system.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_manager.h"
#include "graphics/render.h"
#include "graphics/scene.h"
#include "graphics/texture.h"
#include "level/game_services.h"
#include "level/level.h"
#include "level/theme.h"
#include "level/theme_feed.h"
#include "objects/bat.h"
#include "objects/object_support.h"

namespace
{

// One thirtieth of a second, the fixed step Tick passes on. A boss clock of 1.0 therefore runs out
// after about 30 ticks.
constexpr float c_Tick = 0.033333335f;
constexpr float c_fAlphaRef = 0.05f;
const char* const c_Music = "music000";

// Seconds to the next boss; it belongs to the run and keeps its value while a level runs.
float s_BossClock = 1.0f;

// Null without a scene manager; m_pScene and m_pBatScene can hold that null, so each use tests
// them first.
cScene* FindScene(const orv::string& name)
{
    cSceneManager* scenes = GetScenes();
    return scenes ? scenes->GetByName(name) : nullptr;
}

void ApplyDefaultMaterial()
{
    if (cMaterialManager* materials = GetMaterials()) materials->Get(0)->Apply(0);
}

// The scene's camera "camera" from its start, its frames repeating.
void StartCamera(cScene* scene)
{
    if (!scene) return;
    scene->SetCamera("camera");
    scene->m_CameraCounter.Reset(cFrameCounter::e_fcLoop, true);
    scene->m_CameraCounter.m_nMode = cFrameCounter::e_fcLoop;
}

// Looked up again on each call rather than kept, and null without a sound manager.
orv::cMusic* MenuMusic()
{
    return orv::g_pSoundManager ? orv::g_pSoundManager->m_Musics.GetByName(c_Music) : nullptr;
}

} // namespace

void cMenuWidget::ResetBossClockForTests()
{
    s_BossClock = 1.0f;
}

float cMenuWidget::GetBossClock()
{
    return s_BossClock;
}

// The particles are created before the bosses effect, which is built on the same holder. Without a
// texture manager m_pTarget stays null, and PreviewTarget then keeps both previews from drawing.
cMenuWidget::cMenuWidget() : orv::cWidget("menu"), m_pParticles(new cMenuParticleHolder)
{
    m_pTarget = orv::g_pTextureManager ? orv::g_pTextureManager->GetByName("rt_menu") : nullptr;
    m_pScene = FindScene("gui00");
    m_pBackdropMaterial = FindMaterial("gui00");
    m_pOverlayMaterial = FindMaterial("gui02");
    m_pBackdropMesh = FindMesh("gui00");
    m_pMiddleMesh = FindMesh("gui01");
    m_pOverlayMesh = FindMesh("gui02");
    StartCamera(m_pScene);
    if (!IsDefaultMesh(m_pBackdropMesh)) CopyAnimationSet(m_Animation, "gui00");
    CreateMenuParticles(m_pParticles.get());
    m_pBosses.reset(new cBossesEffect(m_pParticles.get()));
}

cMenuWidget::~cMenuWidget()
{
    // The bosses go while the menu particles they were built on still exist; only then are the
    // particles destroyed.
    m_pBosses->RemoveAll();
    DestroyMenuParticles(m_pParticles.get());
    m_pBosses.reset();
}

// The current level counts as a preview only while the services' flag is up, so the menu does not
// tick, update or draw a level that is current for another reason.
cLevel* cMenuWidget::PreviewLevel() const
{
    const cGameServices* services = GetGameServices();
    return services && services->IsLevelPreview() ? services->GetCurrentLevel() : nullptr;
}

// This getter also tidies up: once the stored id no longer fits, it zeroes the id, drops the bat
// scene and lowers the services' flag. A bat made at clear count 3 is given up as soon as the
// level reports 4.
cBat* cMenuWidget::GetPreviewBat()
{
    if (m_PreviewBat == 0) return nullptr;
    const cGameServices* services = GetGameServices();
    cLevel* level = services ? services->GetImpact() : nullptr;
    // After a clear the id names another object or none; the level's own bat is never ours.
    if (level && level->GetClearCount() == m_PreviewBatClears && level->IsObject(m_PreviewBat) &&
        static_cast<int>(m_PreviewBat) != level->m_BatId)
    {
        cObject* object = level->GetObject(m_PreviewBat);
        if (object->GetType() == cObject::e_Bat) return static_cast<cBat*>(object);
    }
    m_PreviewBat = 0;
    m_pBatScene = nullptr;
    if (cGameServices* owner = GetGameServices()) owner->SetBatPreview(false);
    return nullptr;
}

void cMenuWidget::ShowBat(const orv::string& name)
{
    cGameServices* services = GetGameServices();
    cLevel* level = services ? services->GetImpact() : nullptr;
    // The check comes before the removal because a stale id could name another object, which
    // RemoveObject would then take out of the level.
    if (GetPreviewBat() && level)
    {
        level->RemoveObject(static_cast<int>(m_PreviewBat));
        // Gone now, with its weapons, rather than at the level's next pass.
        level->FlushRemoved();
    }
    m_PreviewBat = 0;
    m_pBatScene = nullptr;
    if (services) services->SetBatPreview(false);
    if (name.empty()) return;

    // The scene is set even when no level exists. The id then stays 0, so Render skips the bat
    // while Tick still advances this camera.
    m_pBatScene = FindScene(name);
    StartCamera(m_pBatScene);
    if (!level)
    {
        orv::LogWarn("cMenuWidget", "ShowBat: no level for bat '%s'\n", name);
        return;
    }
    // The pointer is not kept: later access goes through the id and clear count stored below.
    // `services` needs no test here, since a non-null level can only have come from it.
    cBat* bat = new cBat(level);
    bat->SetBase(name, name);
    m_PreviewBat = bat->GetId();
    m_PreviewBatClears = level->GetClearCount();
    services->SetBatPreview(true);
}

void cMenuWidget::EndLevelPreview()
{
    cGameServices* services = GetGameServices();
    // Without this guard, ending a preview that is not running would clear the current level of a
    // game in progress.
    if (!services || !services->IsLevelPreview()) return;
    services->SetLevelPreview(false);
    services->SetCurrentLevel(nullptr);
}

void cMenuWidget::ShowLevel(const orv::string& theme, unsigned index)
{
    // The old preview ends before the lookup, so an unknown theme or index leaves none rather than
    // the previous one.
    EndLevelPreview();
    if (theme.empty()) return;
    cGameServices* services = GetGameServices();
    const cThemeLevel* record = services ? services->FindThemeLevel(theme, index) : nullptr;
    if (!record)
    {
        orv::LogWarn("cMenuWidget", "ShowLevel: no level %i in theme '%s'\n", index, theme);
        return;
    }
    cLevel* level = record->scroller ? services->GetScroller() : services->GetImpact();
    if (!level) return;
    // The level becomes current before it is fed, but the flag goes up only afterwards, so
    // PreviewLevel returns null until the level is built.
    services->SetCurrentLevel(level);

    // As a started level, without bat, tip, music, bottom and dropped bricks.
    FeedLevelPreview(*level, *record, services->GetBackground(static_cast<int>(index)));
    services->SetLevelPreview(true);
}

void cMenuWidget::EndPreviews()
{
    // Empty names run just the teardown half of both functions; the index 0 is never looked up.
    ShowBat(orv::string());
    ShowLevel(orv::string(), 0);
}

void cMenuWidget::Tick()
{
    if (m_pBatScene) m_pBatScene->m_CameraCounter.Update(c_Tick);
    if (cLevel* level = PreviewLevel()) level->Tick();
    if (m_pScene) m_pScene->m_CameraCounter.Update(c_Tick);
    m_Animation.Update(c_Tick);
    m_pBosses->Tick();
    s_BossClock -= c_Tick;
    // LaunchBoss assigns the clock anew instead of adding to it, so a tick launches at most one
    // boss and the small overshoot below zero is dropped.
    if (s_BossClock < 0.0f) LaunchBoss();
}

void cMenuWidget::LaunchBoss()
{
    // One draw of the game's sequence each, in this order.
    s_BossClock = 5.0f + 2.0f * RandomUnit();
    // Each draw goes into a local first because C++ leaves the evaluation order of function
    // arguments open. A unit draw of 0.5 above gives 5 + 2 * 0.5 = 6 seconds, about 180 ticks.
    const unsigned frame = static_cast<unsigned>(RandomDraw() % 4);
    const float size = 2.0f + RandomUnit();
    // Remainders 0 to 9 start the boss at x 100, the other eleven, 10 to 20, at -100. The flight
    // ends at -x, so it crosses 200 units either way.
    const float x = RandomDraw() % 21 < 10 ? 100.0f : -100.0f;
    const float startHeight = 20.0f + 10.0f * RandomUnit();
    const float endHeight = 20.0f + 10.0f * RandomUnit();
    const float startDepth = 40.0f * RandomUnit() - 20.0f;
    const float endDepth = 40.0f * RandomUnit() - 20.0f;
    const float speed = 0.02f + 0.02f * RandomUnit();
    m_pBosses->AddBoss(frame, size, vec3(x, startHeight, startDepth), vec3(-x, endHeight, endDepth), speed);
}

void cMenuWidget::Update(float dt)
{
    if (cLevel* level = PreviewLevel()) level->Update(dt);
    if (m_pParticles->m_pSystem) m_pParticles->m_pSystem->Update(dt);
}

// A non-null result also proves that the renderer exists, which lets RenderBat and RenderLevel use
// g_pRender untested.
orv::cDeviceTexture* cMenuWidget::PreviewTarget() const
{
    // A target whose device texture failed would let the preview draw over the menu.
    if (!orv::g_pRender || !m_pTarget || !m_pTarget->IsRenderTarget()) return nullptr;
    return m_pTarget->GetDeviceTexture();
}

void cMenuWidget::RenderBat()
{
    orv::cDeviceTexture* target = PreviewTarget();
    // Fetched before m_pBatScene is tested, because this call may itself reset that scene to null.
    cBat* bat = GetPreviewBat();
    if (!target || !bat || !m_pBatScene) return;
    orv::cRender* render = orv::g_pRender;
    render->SetRenderTarget(target);
    if (render->HasDepthBuffer())
    {
        render->Clear(orv::cRender::e_ClearZBuffer);
        render->SetDepthTest(true);
    }
    render->SetVertexFormat(orv::MeshVertexFormat());
    m_pBatScene->Apply();
    bat->Render();
    ApplyDefaultMaterial();
    // The scene's lights are for the bat alone; left on, they would carry over into the stand and
    // later draws.
    m_pBatScene->DisableLights();
    if (m_pOverlayMaterial) m_pOverlayMaterial->ApplyTexture(0);
    // The stand under the bat.
    mat4 rotation;
    rotation.SetRotationZ(3.1415927f);
    mat4 scale;
    // With the half turn, a mesh point (1, 1, 1) lands at about (-3, -1, 2).
    scale.SetScaling(3.0f, 1.0f, 2.0f);
    cMesh::Draw(m_pOverlayMesh, rotation * scale, nullptr);
    render->SetVertexFormat(orv::cVertexFormat());
    render->SetDepthTest(false);
    // Null ends drawing into the texture; otherwise the backdrop would follow into it.
    render->SetRenderTarget(nullptr);
}

void cMenuWidget::RenderLevel()
{
    orv::cDeviceTexture* target = PreviewTarget();
    cLevel* level = PreviewLevel();
    if (!target || !level) return;
    orv::g_pRender->SetRenderTarget(target);
    // Without the screens: they show this very texture, which cannot be read while it is drawn into.
    level->RenderView();
    orv::g_pRender->SetRenderTarget(nullptr);
}

void cMenuWidget::Render()
{
    // The previews come first so that "rt_menu" is finished before the screens, drawn at the very
    // end, show it. The raw id is only a quick test; RenderBat validates the bat.
    if (m_PreviewBat != 0 && m_pBatScene) RenderBat();
    if (PreviewLevel()) RenderLevel();

    orv::cRender* render = orv::g_pRender;
    if (render)
    {
        if (render->HasDepthBuffer())
        {
            render->Clear(orv::cRender::e_ClearZBuffer);
            render->SetDepthTest(true);
        }
        render->SetVertexFormat(orv::MeshVertexFormat());
        if (m_pScene) m_pScene->Apply();
        if (m_pBackdropMaterial)
            m_pBackdropMaterial->Apply(0);
        else
            ApplyDefaultMaterial();
        cMesh::Draw(m_pBackdropMesh, mat4(), &m_Animation);
        ApplyDefaultMaterial();
        if (m_pScene) m_pScene->DisableLights();

        // The middle mesh is drawn from both sides and blended over the backdrop without writing
        // depth, so it cannot hide what is drawn later. The alpha test drops a fragment of alpha
        // 0.04 and lets one of 0.06 blend.
        render->SetCulling(false);
        render->SetDepthWrite(false);
        render->SetAlphaTest(d3d8gl::D3DCMP_GREATER, c_fAlphaRef);
        render->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
        if (m_pBackdropMaterial) m_pBackdropMaterial->ApplyTexture(0);
        cMesh::Draw(m_pMiddleMesh, mat4(), nullptr);

        // Render states persist between draws, so those of the middle mesh are undone before the
        // overlay mesh.
        render->SetBlend(0, 0);
        render->SetAlphaTest(0, 0.0f);
        render->SetCulling(true);
        render->SetDepthWrite(true);
        if (m_pOverlayMaterial) m_pOverlayMaterial->ApplyTexture(0);
        cMesh::Draw(m_pOverlayMesh, mat4(), nullptr);

        if (m_pParticles->m_pSystem) m_pParticles->m_pSystem->Render();

        render->SetVertexFormat(orv::SpriteVertexFormat());
        render->SetCulling(false);
        render->SetDepthWrite(false);
        render->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
        // After the particles, so the boss sprites blend over the smoke already drawn.
        m_pBosses->Render();
        render->SetBlend(0, 0);
        render->SetCulling(true);
        render->SetDepthWrite(true);
        render->SetTexture(nullptr);

        // The 3D states are put back before the base class draws, so the screens do not inherit
        // the depth test or a leftover world transform.
        render->SetVertexFormat(orv::cVertexFormat());
        render->SetDepthTest(false);
        render->SetTransform(orv::cRender::e_World, mat4());
    }
    // Outside the renderer check, so the base class gets its call even when there is no renderer.
    orv::cWidget::Render();
}

void cMenuWidget::OnActivate()
{
    if (orv::cMusic* music = MenuMusic())
    {
        music->Fade(true, 1.0f);
        music->Play();
    }
}

void cMenuWidget::OnDeactivate()
{
    orv::cMusic* music = MenuMusic();
    // Music without a handle is left alone; otherwise it is only faded here, with no explicit
    // stop.
    if (music && music->GetHandle() != 0) music->Fade(false, 1.0f);
}
