#pragma once
// The menu background: the widget with the focus whenever no level runs. It draws the animated 3D
// backdrop of the menus with boss sprites flying across it in trails of smoke, plays the menu music,
// draws the screens on top, and renders two live previews into the texture "rt_menu", which the
// screens show: a bat (upgrade screen) and a whole level run without a bat (start screen), built in
// the shared level widgets.
#include <memory>

#include "core/string.h"
#include "core/widget.h"
#include "graphics/animation.h"

namespace orv
{
class cDeviceTexture;
class cTexture;
} // namespace orv

class cBat;
class cBossesEffect;
class cLevel;
class cMaterial;
class cMesh;
class cScene;
struct cMenuParticleHolder;

class cMenuWidget : public orv::cWidget
{
public:
    // Resources by name from the managers (their default entries when missing); the backdrop's camera
    // and animation start repeating.
    cMenuWidget();
    // The bosses and the menu particles go; the preview bat belongs to the normal level and stays.
    ~cMenuWidget() override;

    void Render() override;
    void Tick() override;
    void Update(float dt) override;
    void OnActivate() override;
    void OnDeactivate() override;

    // Previews the bat of that name, created in the normal level; the bat shown before is removed
    // from it at once. An empty name ends the bat preview.
    virtual void ShowBat(const orv::string& name);
    // Previews level `index` of the theme in the level widget of its kind, built without bat, tip or
    // music and put straight into play. An empty name, an unknown theme or level end the preview.
    virtual void ShowLevel(const orv::string& theme, unsigned index);
    // The menu's own particles, where the bosses' smoke goes.
    virtual cMenuParticleHolder* GetParticles() const { return m_pParticles.get(); }
    // Draw the previews into "rt_menu": only when it is a render target with a device texture.
    virtual void RenderBat();
    virtual void RenderLevel();

    // Both previews end.
    void EndPreviews();
    // The previewed bat, null when none is shown or it has gone with a clear of its level.
    cBat* GetPreviewBat();
    cBossesEffect* GetBossesEffect() const { return m_pBosses.get(); }
    const cAnimations& GetBackdropAnimation() const { return m_Animation; }
    cScene* GetScene() const { return m_pScene; }
    cScene* GetBatScene() const { return m_pBatScene; }

    // The boss clock belongs to the run, not to the widget; for tests, which share one run.
    static void ResetBossClockForTests();
    static float GetBossClock();

private:
    // The target's device texture when previews may draw into it; null otherwise.
    orv::cDeviceTexture* PreviewTarget() const;
    // The level the preview runs; null when none is shown.
    cLevel* PreviewLevel() const;
    void EndLevelPreview();
    void LaunchBoss();

    orv::cTexture* m_pTarget = nullptr;
    cScene* m_pBatScene = nullptr;
    // The preview bat by its id in the normal level and that level's clear count when it was made:
    // the level owns the bat, and a clear deletes it and gives its id to something else.
    unsigned m_PreviewBat = 0;
    unsigned m_PreviewBatClears = 0;
    cScene* m_pScene = nullptr;
    cMaterial* m_pBackdropMaterial = nullptr;
    cMaterial* m_pOverlayMaterial = nullptr;
    cMesh* m_pBackdropMesh = nullptr;
    cAnimations m_Animation;
    cMesh* m_pMiddleMesh = nullptr;
    cMesh* m_pOverlayMesh = nullptr;
    std::unique_ptr<cMenuParticleHolder> m_pParticles;
    std::unique_ptr<cBossesEffect> m_pBosses;
};
