/*
 * Turns a holder into one of its system's particle pools and adds an emitter record there. The
 * Create functions wrap the record in a handle that the caller owns and steers; the Emit functions
 * fill in a burst record and keep no link to it. A missing holder or system leads to a detached
 * handle in the first case and to no burst in the second.
 */
#include "effects/particle_creators.h"

namespace
{

cParticleSystem* SystemOf(cParticleHolder* holder)
{
    return holder ? holder->m_pSystem : nullptr;
}

// A burst record in the pool: the interval stands for its count.
cEmitter* AddBurst(cParticlePool& pool, float interval, float radius, float sizeMin, float sizeMax,
                   const vec3& pos)
{
    // The fields not set here, such as life and velocity, keep the record's defaults unless the
    // caller changes them afterwards.
    cEmitter* e = pool.AddEmitter();
    e->m_nFlags = cEmitterCore::e_Burst;
    e->m_fInterval = interval;
    e->m_fRadius = radius;
    e->m_fSizeMin = sizeMin;
    e->m_fSizeMax = sizeMax;
    e->m_vPos = pos;
    return e;
}

} // namespace

std::unique_ptr<cEmitterHandle> CreateEmitter(cParticlePool* pool, float rate)
{
    // A null record is passed on deliberately: it makes the handle detached, so callers get a
    // usable object either way.
    return std::make_unique<cEmitterHandle>(pool ? pool->AddEmitter() : nullptr, rate);
}

std::unique_ptr<cEmitterHandle> CreateSmokeEmitter(cParticleHolder* holder, float rate)
{
    cParticleSystem* s = SystemOf(holder);
    return CreateEmitter(s ? &s->GetSmoke() : nullptr, rate);
}

std::unique_ptr<cEmitterHandle> CreateTailEmitter(cParticleHolder* holder, float rate)
{
    cParticleSystem* s = SystemOf(holder);
    std::unique_ptr<cEmitterHandle> h = CreateEmitter(s ? &s->GetTail() : nullptr, rate);
    h->UseColors();
    h->SetColors(0xFFFFFFFFu, 0xFFFFFFFFu, 0x00000000u);
    return h;
}

std::unique_ptr<cEmitterHandle> CreateFireTailEmitter(cParticleHolder* holder, float rate)
{
    cParticleSystem* s = SystemOf(holder);
    std::unique_ptr<cEmitterHandle> h = CreateEmitter(s ? &s->GetFireTail() : nullptr, rate);
    // Equal bounds remove the random spread. Over 32 frames, 1.28 s gives each frame 0.04 s.
    h->SetLife(1.28f, 1.28f);
    return h;
}

std::unique_ptr<cShineHandle> CreateShineEmitter(cParticleHolder* holder, float rate)
{
    cParticleSystem* s = SystemOf(holder);
    // Built directly because CreateEmitter can only return a cEmitterHandle.
    return std::make_unique<cShineHandle>(s ? s->GetShine().AddEmitter() : nullptr, rate);
}

std::unique_ptr<cEmitterHandle> CreateMenuSmokeEmitter(cMenuParticleHolder* holder, float rate)
{
    // The menu has its own holder and system types, so SystemOf cannot be used here.
    cMenuParticles* s = holder ? holder->m_pSystem : nullptr;
    return CreateEmitter(s ? &s->GetSmoke() : nullptr, rate);
}

void EmitSmoke(cParticleHolder* holder, float radius, float sizeMin, float sizeMax, const vec3& pos)
{
    cParticleSystem* s = SystemOf(holder);
    if (!s) return;
    cEmitter* e = AddBurst(s->GetSmoke(), 0.2f, radius, sizeMin, sizeMax, pos);
    e->m_fLifeMin = 1.0f;
    e->m_fLifeMax = 1.5f;
    // Over a life of 1 to 1.5 s a particle loses 0.5 to 0.75 of its size, which matters when
    // choosing sizeMin.
    e->m_fSizeSpeed = -0.5f;
    e->m_vVelocityMin = vec3(-2.0f, -2.0f, -2.0f);
    e->m_vVelocityMax = vec3(2.0f, 2.0f, 2.0f);
}

void EmitExplosion(cParticleHolder* holder, int count, float radius, float sizeMin, float sizeMax,
                   const vec3& pos)
{
    cParticleSystem* s = SystemOf(holder);
    // A record without a count would never emit and never be marked dead: it would stay until a clear.
    if (!s || count <= 0) return;
    // A count of 10 becomes an interval of 0.1. The cast matters: integer division would give 0
    // for any count above 1.
    cEmitter* e =
        AddBurst(s->GetExplosion(), 1.0f / static_cast<float>(count), radius, sizeMin, sizeMax, pos);
    e->m_fLifeMin = e->m_fLifeMax = 1.28f;
}

void EmitSparks(const vec3& pos, cParticleHolder* holder, int count, float radius, float sizeMin,
                float sizeMax)
{
    cParticleSystem* s = SystemOf(holder);
    // The count test also protects the division below, where 0 would make the interval infinite.
    if (!s || count <= 0) return;
    cEmitter* e = AddBurst(s->GetSpark(), 1.0f / static_cast<float>(count), radius, sizeMin, sizeMax, pos);
    e->m_fLifeMin = e->m_fLifeMax = 1.28f;
    // The spread is even in x and y, but z starts at 0, so no spark is thrown downwards.
    e->m_vVelocityMin = vec3(-30.0f, -30.0f, 0.0f);
    e->m_vVelocityMax = vec3(30.0f, 30.0f, 60.0f);
}
