#pragma once
// Emitter records and the handles game objects hold on them. A record belongs to its pool's emitter
// list; a handle belongs to the object that asked for it. The two know each other: the handle's
// pointer reaches the record, the record's back link reaches the handle, so that a pool deleting a
// record (after its release, or when the whole pool is cleared or deleted) leaves the handle detached
// and harmless instead of pointing at freed memory.
#include <cstdint>

#include "core/recycling_heap.h"
#include "core/vec.h"

class cParticleHandle;

// The fields every emitter record has, the shine kind included.
struct cEmitterCore
{
    enum eFlags
    {
        e_Dead = 1,
        e_Shine = 2,
        e_Burst = 4,
    };

    cEmitterCore() = default;
    cEmitterCore(const cEmitterCore&) = delete;
    cEmitterCore& operator=(const cEmitterCore&) = delete;
    // Detaches the handle, if one still reaches this record.
    ~cEmitterCore();

    float m_fTime = 0.0f; // emission time not yet spent, seconds
    int m_nFlags = 0;
    int m_nCount = 0;         // to emit in this update
    int m_nEmitted = 0;       // emitted so far; for the shine kind, sparkles alive
    float m_fInterval = 0.0f; // seconds between particles; 0 emits nothing
    vec3 m_vPos;
    float m_fRadius = 0.0f; // half-edge of the start cube; for the shine kind, the streak length

private:
    friend class cParticleHandle;
    cParticleHandle* m_pHandle = nullptr;
};

// A record of the plain, atlas and spark pools.
struct cEmitter : cEmitterCore
{
    float m_fLifeMin = 1.0f, m_fLifeMax = 2.0f;
    float m_fSizeMin = 1.0f, m_fSizeMax = 1.0f;
    float m_fSizeSpeed = 0.0f;
    vec3 m_vVelocityMin, m_vVelocityMax;
    bool m_bFade = true; // white with fading alpha; false: the three-colour gradient
    std::uint32_t m_StartColor = 0xFFFFFFFFu, m_MiddleColor = 0xFFFFFFFFu, m_EndColor = 0xFFFFFFFFu;
};

// A record of the shine pool: sparkles turning about its position, its radius their length.
struct cShineEmitter : cEmitterCore
{
    cShineEmitter()
    {
        m_nFlags = e_Shine;
        m_fRadius = 1.0f;
    }
};

// 1 / rate, or 0 for a rate of 0.
inline float IntervalOf(float rate)
{
    return rate != 0.0f ? 1.0f / rate : 0.0f;
}

// What both handle kinds offer: moving the emitter and setting its radius. A detached handle (null
// record) ignores every call.
// Handles come and go with the objects that trail particles, so they come from the recycling heap.
class cParticleHandle : public orv::cRecycled
{
public:
    cParticleHandle(const cParticleHandle&) = delete;
    cParticleHandle& operator=(const cParticleHandle&) = delete;

    void SetPos(const vec3& pos)
    {
        if (m_pRecord) m_pRecord->m_vPos = pos;
    }
    void SetRadius(float radius)
    {
        if (m_pRecord) m_pRecord->m_fRadius = radius;
    }
    // False once released (plain handles) or once the pool has let go of the record.
    bool IsAttached() const { return m_pRecord != nullptr; }

protected:
    explicit cParticleHandle(cEmitterCore* record);
    // Handles are deleted as their own kind.
    ~cParticleHandle() { Detach(); }
    // Unlinks both ways.
    void Detach();

    cEmitterCore* m_pRecord = nullptr;

    friend struct cEmitterCore;
};

// A handle on a continuous emitter of a plain, atlas or spark pool.
class cEmitterHandle : public cParticleHandle
{
public:
    // On a record the pool already lists (null: a detached handle); the interval is 1 / rate.
    cEmitterHandle(cEmitter* record, float rate);
    // Releases the emitter, so a handle deleted without Release does not leave it emitting for good.
    ~cEmitterHandle() { Release(); }

    // The record is dead and the pool deletes it at its next update; the handle is detached.
    void Release();
    // Back to the creation rate.
    void Start();
    // No new particles; those already out live on; the time accumulated stays.
    void Stop();
    bool IsActive() const { return m_pRecord && m_pRecord->m_fInterval != 0.0f; }
    void SetLife(float min, float max);
    void SetSize(float min, float max);
    void SetSizeSpeed(float speed);
    void SetVelocity(const vec3& min, const vec3& max);
    // Particles use the start, middle and end gradient instead of fading white.
    void UseColors();
    void SetColors(std::uint32_t start, std::uint32_t middle, std::uint32_t end);

    float GetRate() const { return m_fRate; }
    const cEmitter* GetRecord() const { return Record(); }

private:
    cEmitter* Record() const { return static_cast<cEmitter*>(m_pRecord); }

    float m_fRate;
};

// A handle on a shine emitter. After Release it keeps reaching the record while sparkles are alive,
// so they follow its position; the pool detaches it when it deletes the record.
class cShineHandle : public cParticleHandle
{
public:
    cShineHandle(cShineEmitter* record, float rate);
    ~cShineHandle() { Release(); }

    // The record is dead: no new sparkles; it goes once the last one has died.
    void Release();
    const cShineEmitter* GetRecord() const { return static_cast<const cShineEmitter*>(m_pRecord); }
};
