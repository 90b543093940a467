/*
 * Runs a timed break: Start hands the present parts to the physics, and Update moves them until
 * the time is spent, then drops them. The time left is stored in the physics object and doubles as
 * the running flag, exactly 0 meaning idle.
 */
#include "effects/break.h"

namespace orv
{

cBreak::~cBreak()
{
    ClearParts();
}

void cBreak::SetPart(unsigned index, const mat4& part)
{
    if (index >= m_Parts.size()) m_Parts.resize(static_cast<size_t>(index) + 1);
    m_Parts[index].matrix = part;
    m_Parts[index].bPresent = true;
}

void cBreak::Start(float time)
{
    if (!m_pPhysics) return;
    m_pPhysics->m_fTimeLeft = time;
    for (unsigned i = 0; i < m_Parts.size(); ++i)
        if (m_Parts[i].bPresent) m_pPhysics->InitPart(i, m_Parts[i].matrix);
}

int cBreak::Update(float dt)
{
    if (!m_pPhysics || m_pPhysics->m_fTimeLeft == 0.0f) return 0;
    for (unsigned i = 0; i < m_Parts.size(); ++i)
        if (m_Parts[i].bPresent) m_pPhysics->UpdatePart(dt, i, m_Parts[i].matrix);
    m_pPhysics->m_fTimeLeft -= dt;
    if (m_pPhysics->m_fTimeLeft > 0.0f) return 1;
    // A remainder such as 0.01 - 0.033 = -0.023 must become exactly 0, or the break would still
    // count as running on the next call.
    m_pPhysics->m_fTimeLeft = 0.0f;
    ClearParts();
    return 2;
}

bool cBreak::IsActive(int index) const
{
    if (!m_pPhysics || m_pPhysics->m_fTimeLeft == 0.0f) return false;
    if (index == -1) return true;
    return index >= 0 && static_cast<size_t>(index) < m_Parts.size() && m_Parts[static_cast<size_t>(index)].bPresent;
}

void cBreak::ClearParts()
{
    for (cPart& part : m_Parts)
        part.bPresent = false;
}

} // namespace orv
