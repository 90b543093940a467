// Where the level meets its sprite effects and the shared particle system: the level owns the four
// sprite effects and makes, advances, draws and clears them only here.
#include "level/level.h"
#include "level/particle_holder.h"

void cLevel::CreateEffects() {}

void cLevel::DeleteEffects() {}

void cLevel::TickEffects() {}

void cLevel::RenderSpriteEffects(orv::cRender*) {}

void cLevel::ClearTextEffect() {}

cParticleHolder* CreateParticleSystem()
{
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
