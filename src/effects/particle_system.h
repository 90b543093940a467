#pragma once
// The level's particle system (seven pools, each with its texture) and the menu background's smoke-only
// one, with the holders through which game objects reach them. A system runs without a level: it
// needs only the texture manager for its textures (none without one) and the renderer for drawing.
#include "effects/particle_pool.h"

class cParticleSystem;
class cMenuParticles;

// What game objects pass to the emitter creators. The level's holder lives while a level does; its
// pointer is null when there is no system.
struct cParticleHolder
{
    cParticleSystem* m_pSystem = nullptr;
};
struct cMenuParticleHolder
{
    cMenuParticles* m_pSystem = nullptr;
};

class cParticleSystem
{
public:
    static constexpr unsigned e_SmokeCapacity = 2000, e_ShineCapacity = 1600, e_FireTailCapacity = 2000,
                              e_SparkCapacity = 1600, e_ExplosionCapacity = 533, e_StarCapacity = 800,
                              e_TailCapacity = 2000;

    cParticleSystem();
    cParticleSystem(const cParticleSystem&) = delete;
    cParticleSystem& operator=(const cParticleSystem&) = delete;

    // Smoke, shine, fire tail, spark, explosion, star, tail, in that order.
    void Update(float dt);
    // Blended pools, then the additive shine and tail, in the camera of the current world and view.
    void Render();
    // Every pool empty; handles still out are detached.
    void Clear();

    cParticlePool& GetSmoke() { return m_Smoke; }
    cShinePool& GetShine() { return m_Shine; }
    cAtlasPool& GetFireTail() { return m_FireTail; }
    cSparkPool& GetSpark() { return m_Spark; }
    cAtlasPool& GetExplosion() { return m_Explosion; }
    // No creator feeds it; it is run and drawn like the others.
    cParticlePool& GetStar() { return m_Star; }
    cParticlePool& GetTail() { return m_Tail; }

private:
    cParticlePool m_Smoke{e_SmokeCapacity};
    cShinePool m_Shine{e_ShineCapacity};
    cAtlasPool m_FireTail{e_FireTailCapacity};
    cSparkPool m_Spark{e_SparkCapacity};
    cAtlasPool m_Explosion{e_ExplosionCapacity};
    cParticlePool m_Star{e_StarCapacity};
    cParticlePool m_Tail{e_TailCapacity};
};

class cMenuParticles
{
public:
    cMenuParticles();
    cMenuParticles(const cMenuParticles&) = delete;
    cMenuParticles& operator=(const cMenuParticles&) = delete;

    void Update(float dt) { m_Smoke.Update(dt); }
    // As the level system's blended pass, for the one pool.
    void Render();
    void Clear() { m_Smoke.Clear(); }
    cParticlePool& GetSmoke() { return m_Smoke; }

private:
    cParticlePool m_Smoke{cParticleSystem::e_SmokeCapacity};
};

// Fill an empty holder with a new system: false, with a warning, when it holds one already (kept) or
// there is no holder.
bool CreateParticleSystem(cParticleHolder* holder);
// Deletes the system and nulls the pointer; nothing for an empty holder.
void DestroyParticleSystem(cParticleHolder* holder);
bool CreateMenuParticles(cMenuParticleHolder* holder);
void DestroyMenuParticles(cMenuParticleHolder* holder);
