#pragma once
// The one particle system both level widgets share, reached through a holder so that level and
// object code need nothing of its inside. The level makes it with the first level widget and frees it
// with the last.
#include "effects/particle_system.h"

// Null before the first level widget and after the last is gone.
extern cParticleHolder* g_pParticles;

// A new holder with its system; never null. DestroyParticleSystem frees the system, the owner the
// holder.
cParticleHolder* CreateParticleSystem();
// Advances every pool by the frame time; nothing for a holder without a system.
void UpdateParticleSystem(cParticleHolder& holder, float dt);
// Draws every pool with the current transforms.
void RenderParticleSystem(cParticleHolder& holder);
// Drops every live particle (the level clears it with its objects).
void ClearParticleSystem(cParticleHolder& holder);
