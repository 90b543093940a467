// Where the level meets its sprite effects and the shared particle system: the level owns the four
// sprite effects and makes, advances, draws and clears them only here.
#include "effects/beam_effects.h"
#include "effects/effect_formats.h"
#include "effects/particle_holder.h"
#include "effects/text_effect.h"
#include "level/level.h"

// Allocates the level's sprite effects, then ticks, draws and frees them through null-checked
// pointers, so a level without effects skips the work. Creation overwrites the pointers, so
// DeleteEffects must come before a second call. The free functions below do the same for a
// particle system held in a cParticleHolder, which does not depend on one level.
void cLevel::CreateEffects()
{
    m_pPointerEffect = new cPointerEffect;
    m_pLightningEffect = new cLightningEffect;
    m_pTextEffect = new cTextEffect;
    m_pYoyoEffect = new cYoyoEffect;
}

void cLevel::DeleteEffects()
{
    delete m_pYoyoEffect;
    delete m_pPointerEffect;
    delete m_pTextEffect;
    delete m_pLightningEffect;
    // Nulling the pointers lets later ticks, draws and clears skip, and makes a repeated call
    // harmless.
    m_pYoyoEffect = nullptr;
    m_pPointerEffect = nullptr;
    m_pTextEffect = nullptr;
    m_pLightningEffect = nullptr;
}

void cLevel::TickEffects()
{
    if (m_pLightningEffect) m_pLightningEffect->Tick();
    if (m_pTextEffect) m_pTextEffect->Tick();
    if (m_pYoyoEffect) m_pYoyoEffect->Tick();
}

void cLevel::RenderSpriteEffects(orv::cRender* render)
{
    if (!render) return;
    render->SetVertexFormat(orv::SpriteVertexFormat());
    render->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
    // The casts give the braced list one element type; a null effect stays null and is skipped.
    for (const orv::cSpriteBuffer* effect :
         {static_cast<orv::cSpriteBuffer*>(m_pLightningEffect), static_cast<orv::cSpriteBuffer*>(m_pTextEffect),
          static_cast<orv::cSpriteBuffer*>(m_pYoyoEffect)})
        if (effect) effect->Render();
    // Resets blend and texture so that later draws don't inherit the sprites' state.
    render->SetBlend(0, 0);
    render->SetTexture(nullptr);
}

void cLevel::ClearTextEffect()
{
    if (m_pTextEffect) m_pTextEffect->Clear();
}

cParticleHolder* CreateParticleSystem()
{
    // The caller owns the returned holder.
    cParticleHolder* holder = new cParticleHolder;
    CreateParticleSystem(holder);
    return holder;
}

void UpdateParticleSystem(cParticleHolder& holder, float dt)
{
    if (holder.m_pSystem) holder.m_pSystem->Update(dt);
}

void RenderParticleSystem(cParticleHolder& holder)
{
    if (holder.m_pSystem) holder.m_pSystem->Render();
}

void ClearParticleSystem(cParticleHolder& holder)
{
    if (holder.m_pSystem) holder.m_pSystem->Clear();
}
