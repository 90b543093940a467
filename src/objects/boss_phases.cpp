/*
 * Keeps a gathered time beside the period of each attack phase and a countdown for each ball that
 * hit the boss. Advance picks the next phase and Delay pushes phases back, while Tick lets the
 * ball entries run out.
 */
#include "objects/boss_phases.h"

#include <algorithm>

#include "core/log.h"

void cBossPhaseClock::SetPeriod(int state, float seconds)
{
    if (!IsPhase(state))
    {
        orv::LogWarn("cBoss", "SetPeriod: state invalid (%i)\n", state);
        return;
    }
    m_Period[state - e_bossPhaseFirst] = seconds;
}

float cBossPhaseClock::GetPeriod(int state) const
{
    return IsPhase(state) ? m_Period[state - e_bossPhaseFirst] : 0.0f;
}

float cBossPhaseClock::GetTime(int state) const
{
    return IsPhase(state) ? m_Time[state - e_bossPhaseFirst] : 0.0f;
}

int cBossPhaseClock::Advance(bool walking)
{
    for (int i = 0; i < e_bossPhaseCount; ++i)
    {
        if (m_Period[i] == 0.0f) continue;
        m_Time[i] += c_fBossTick;
        // Time gathers past the period while the boss walks, so overdue phases come as soon as it
        // stands, lower states first.
        if (!walking && m_Time[i] >= m_Period[i])
        {
            m_Time[i] = 0.0f;
            return e_bossPhaseFirst + i;
        }
    }
    return 0;
}

void cBossPhaseClock::Delay(float seconds)
{
    // The time may go below 0, which makes the next wait longer than a full period.
    for (int i = 0; i < e_bossPhaseCount; ++i)
        if (m_Period[i] != 0.0f) m_Time[i] -= seconds;
}

bool cBossBallHits::Contains(unsigned ballId) const
{
    return std::any_of(m_Hits.begin(), m_Hits.end(),
                       [ballId](const cHit& hit) { return hit.ball == ballId; });
}

void cBossBallHits::Add(unsigned ballId)
{
    m_Hits.push_back({ballId, c_fMemory});
}

void cBossBallHits::Tick()
{
    for (cHit& hit : m_Hits)
        hit.seconds -= c_fBossTick;
    m_Hits.erase(
        std::remove_if(m_Hits.begin(), m_Hits.end(), [](const cHit& hit) { return hit.seconds <= 0.0f; }),
        m_Hits.end());
}
