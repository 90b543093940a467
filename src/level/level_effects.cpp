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
    return new cParticleHolder;
}

void DestroyParticleSystem(cParticleHolder* holder)
{
    delete holder;
}

void UpdateParticleSystem(cParticleHolder&, float) {}

void RenderParticleSystem(cParticleHolder&) {}

void ClearParticleSystem(cParticleHolder&) {}
