/*
 * Keeps the two pointers between an emitter record and its handle in step, and turns handle calls
 * into writes on the record, which its pool reads at its next update. Either side may end first,
 * because whichever goes clears the other's pointer. Releasing marks a record dead, and the pool
 * that owns it does the ending.
 */
#include "effects/particle_emitter.h"

cEmitterCore::~cEmitterCore()
{
    if (m_pHandle) m_pHandle->m_pRecord = nullptr;
}

cParticleHandle::cParticleHandle(cEmitterCore* record) : m_pRecord(record)
{
    if (m_pRecord) m_pRecord->m_pHandle = this;
}

void cParticleHandle::Detach()
{
    if (m_pRecord) m_pRecord->m_pHandle = nullptr;
    m_pRecord = nullptr;
}

cEmitterHandle::cEmitterHandle(cEmitter* record, float rate) : cParticleHandle(record), m_fRate(rate)
{
    if (record) record->m_fInterval = IntervalOf(rate);
}

void cEmitterHandle::Release()
{
    if (!m_pRecord) return;
    // Marked before Detach, since that clears the pointer the record is reached through.
    m_pRecord->m_nFlags |= cEmitterCore::e_Dead;
    Detach();
}

void cEmitterHandle::Start()
{
    if (m_pRecord) m_pRecord->m_fInterval = IntervalOf(m_fRate);
}

void cEmitterHandle::Stop()
{
    // A zero interval makes EmissionCount return before it touches the unspent time.
    if (m_pRecord) m_pRecord->m_fInterval = 0.0f;
}

void cEmitterHandle::SetLife(float min, float max)
{
    if (cEmitter* e = Record()) e->m_fLifeMin = min, e->m_fLifeMax = max;
}

void cEmitterHandle::SetSize(float min, float max)
{
    if (cEmitter* e = Record()) e->m_fSizeMin = min, e->m_fSizeMax = max;
}

void cEmitterHandle::SetSizeSpeed(float speed)
{
    if (cEmitter* e = Record()) e->m_fSizeSpeed = speed;
}

void cEmitterHandle::SetVelocity(const vec3& min, const vec3& max)
{
    if (cEmitter* e = Record()) e->m_vVelocityMin = min, e->m_vVelocityMax = max;
}

void cEmitterHandle::UseColors()
{
    if (cEmitter* e = Record()) e->m_bFade = false;
}

void cEmitterHandle::SetColors(std::uint32_t start, std::uint32_t middle, std::uint32_t end)
{
    if (cEmitter* e = Record()) e->m_StartColor = start, e->m_MiddleColor = middle, e->m_EndColor = end;
}

cShineHandle::cShineHandle(cShineEmitter* record, float rate) : cParticleHandle(record)
{
    if (record) record->m_fInterval = IntervalOf(rate);
}

void cShineHandle::Release()
{
    // The destructor comes here again after an explicit Release; setting the same flag twice
    // changes nothing.
    if (m_pRecord) m_pRecord->m_nFlags |= cEmitterCore::e_Dead;
}
