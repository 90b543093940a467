// Building a level: scene, background, camera and tip, the objects a level is made of, and Clear.
#include "effects/particle_holder.h"
#include "graphics/scene.h"
#include "graphics/texture.h"
#include "level/level.h"
#include "objects/object.h"

cScene* cLevel::GetCurrentScene() const
{
    cSceneManager* scenes = GetScenes();
    if (!scenes) return nullptr;
    return m_SceneIndex < scenes->Count() ? scenes->Get(m_SceneIndex) : scenes->Get(0);
}

int cLevel::SetScene(const orv::string& name)
{
    cSceneManager* scenes = GetScenes();
    m_SceneIndex = scenes ? scenes->Find(name) : 0;
    SetCamera("camera");
    return static_cast<int>(m_SceneIndex);
}

int cLevel::SetBackground(const orv::string& name)
{
    const unsigned index = orv::g_pTextureManager ? orv::g_pTextureManager->Find(name) : 0;
    // An unknown name leaves no background layer: Render clears to a plain colour instead.
    m_pBackground = index != 0 ? orv::g_pTextureManager->Get(index) : nullptr;
    return static_cast<int>(index);
}

int cLevel::SetTip(const orv::string& text)
{
    m_Tip = text;
    return 0;
}

void cLevel::SetCamera(const orv::string& name)
{
    if (cScene* scene = GetCurrentScene()) scene->SetCamera(name);
}

void cLevel::SetCameraMode(int mode)
{
    cScene* scene = GetCurrentScene();
    if (!scene) return;
    if (mode >= cFrameCounter::e_fcNone && mode <= cFrameCounter::e_fcPingPong)
        scene->m_CameraCounter.Reset(mode, false);
    scene->m_CameraCounter.m_nMode = mode;
}

cCamera* cLevel::GetCurrentCamera()
{
    cScene* scene = GetCurrentScene();
    return scene ? &scene->GetCamera() : nullptr;
}

void cLevel::Clear()
{
    ++m_ClearCount;
    m_Moving.Clear();
    m_Static.Clear();
    for (unsigned id : m_Removed)
        if (id < m_RemovedMark.size()) m_RemovedMark[id] = 0;
    m_Removed.clear();
    m_SearchPos = End();
    m_SearchKind = 0;
    // Objects leave the registry one by one before they are deleted; ids then start again at 1.
    m_Objects.Clear();
    m_SearchPos = End();
    // Removals their destructors queued name deleted objects; kept, they would delete the new
    // objects that get those ids.
    m_Removed.clear();
    m_RemovedMark.clear();

    m_BossStrength = 0.0f;
    m_BossDamage = 0.0f;
    m_BatId = 0;
    m_SceneIndex = 0;
    m_WallId = 0;
    m_BossCount = 0;
    m_BatMinX = 0.0f;
    m_BatMaxX = 0.0f;
    m_DestroyedBricks.clear();
    m_WarnedRobots.clear();

    // Another level may already have freed the shared particle system.
    if (g_pParticles) ClearParticleSystem(*g_pParticles);
    ClearTextEffect();
    ClearFlakRequests();
    m_FlakIndex = 0;
    ClearLightnings();
    OnBonusEnd(0);
    m_Tip.clear();
}
