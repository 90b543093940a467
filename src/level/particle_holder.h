#pragma once
// The one particle system both level widgets share, reached through a holder so that level and
// object code need nothing of its inside. The level makes it with the first level widget and frees it
// with the last; the particle code provides the five functions below.
class cParticleSystem;

struct cParticleHolder
{
    cParticleSystem* m_pSystem = nullptr; // owned through the functions below
};

// Null before the first level widget and after the last is gone.
extern cParticleHolder* g_pParticles;

// A new holder with its system; never null.
cParticleHolder* CreateParticleSystem();
// Frees the system and the holder; null does nothing.
void DestroyParticleSystem(cParticleHolder* holder);
// Advances every pool by the frame time.
void UpdateParticleSystem(cParticleHolder& holder, float dt);
// Draws every pool with the current transforms.
void RenderParticleSystem(cParticleHolder& holder);
// Drops every live particle (the level clears it with its objects).
void ClearParticleSystem(cParticleHolder& holder);
