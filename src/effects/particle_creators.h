#pragma once
// How game objects make particles: continuous emitters they hold through a handle, and bursts that
// emit once and go. A creator given no holder, or a holder without a system, still returns a handle,
// a detached one that ignores every call: creation never fails visibly.
#include <memory>

#include "core/vec.h"
#include "effects/particle_emitter.h"
#include "effects/particle_system.h"

// A continuous emitter with the record defaults, appended to any particle pool.
std::unique_ptr<cEmitterHandle> CreateEmitter(cParticlePool* pool, float rate);

std::unique_ptr<cEmitterHandle> CreateSmokeEmitter(cParticleHolder* holder, float rate);
// White fading through white to transparent black.
std::unique_ptr<cEmitterHandle> CreateTailEmitter(cParticleHolder* holder, float rate);
// Particles of 1.28 s: one pass through the 32 atlas frames.
std::unique_ptr<cEmitterHandle> CreateFireTailEmitter(cParticleHolder* holder, float rate);
std::unique_ptr<cShineHandle> CreateShineEmitter(cParticleHolder* holder, float rate);
std::unique_ptr<cEmitterHandle> CreateMenuSmokeEmitter(cMenuParticleHolder* holder, float rate);

// Four smoke particles (an interval of 0.2 read as a count) of 1 to 1.5 s, shrinking by 0.5 per
// second, flying up to 2 per second along each axis.
void EmitSmoke(cParticleHolder* holder, float radius, float sizeMin, float sizeMax, const vec3& pos);
// About count explosion frames of 1.28 s that stay where they start. No burst for a count below 1.
void EmitExplosion(cParticleHolder* holder, int count, float radius, float sizeMin, float sizeMax,
                   const vec3& pos);
// About count sparks of 1.28 s thrown out and upwards, damped and falling. No burst for a count below 1.
void EmitSparks(const vec3& pos, cParticleHolder* holder, int count, float radius, float sizeMin,
                float sizeMax);
