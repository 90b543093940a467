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
    m_Parts[index] = std::make_unique<mat4>(part);
}

void cBreak::Start(float time)
{
    if (!m_pPhysics) return;
    m_pPhysics->m_fTimeLeft = time;
    for (unsigned i = 0; i < m_Parts.size(); ++i)
        if (m_Parts[i]) m_pPhysics->InitPart(i, *m_Parts[i]);
}

int cBreak::Update(float dt)
{
    if (!m_pPhysics || m_pPhysics->m_fTimeLeft == 0.0f) return 0;
    for (unsigned i = 0; i < m_Parts.size(); ++i)
        if (m_Parts[i]) m_pPhysics->UpdatePart(dt, i, *m_Parts[i]);
    m_pPhysics->m_fTimeLeft -= dt;
    if (m_pPhysics->m_fTimeLeft > 0.0f) return 1;
    m_pPhysics->m_fTimeLeft = 0.0f;
    ClearParts();
    return 2;
}

bool cBreak::IsActive(int index) const
{
    if (!m_pPhysics || m_pPhysics->m_fTimeLeft == 0.0f) return false;
    if (index == -1) return true;
    return index >= 0 && static_cast<size_t>(index) < m_Parts.size() && m_Parts[static_cast<size_t>(index)];
}

void cBreak::ClearParts()
{
    for (std::unique_ptr<mat4>& part : m_Parts)
        part.reset();
}

} // namespace orv
