#include "core/frame_counter.h"
#include <climits>
#include <cmath>

void cFrameCounter::Reset(int mode, bool rewind)
{
    switch (mode)
    {
    case e_fcNone:
        m_fElapsed = 0.0f;
        if (rewind) m_nFrame = 0;
        break;
    case e_fcOnce:
    case e_fcLoop:
        m_nStep = 1;
        if (rewind)
        {
            m_nFrame = 0;
            m_fElapsed = 0.0f;
        }
        break;
    case e_fcOnceReverse:
    case e_fcLoopReverse:
        m_nStep = -1;
        if (rewind)
        {
            m_nFrame = m_nFrameCount > 1 ? m_nFrameCount - 1 : 0;
            m_fElapsed = 0.0f;
        }
        break;
    case e_fcPingPong:
        if (rewind)
        {
            m_nStep = 1;
            m_fElapsed = 0.0f;
            m_nFrame = 0;
        }
        break;
    default:
        break;
    }
}

namespace
{
// Frame and step come from owners and data; bring them into the valid range before stepping.
int ClampFrame(int frame, int count)
{
    return frame < 0 ? 0 : (frame >= count ? count - 1 : frame);
}
} // namespace

int cFrameCounter::Update(float dt)
{
    if (m_nMode <= e_fcNone || m_nMode > e_fcPingPong || m_nFrameCount < 2) return 0;
    if (dt != dt) return 0;

    const int count = m_nFrameCount;
    long long steps;
    if (!(m_fFramePeriod > 0.0f))
    {
        // A period that is zero, negative or not a number comes from broken data: step once per update
        // that moves time forward, so one-shot animations still end and nothing divides by it.
        m_fElapsed = 0.0f;
        if (!(dt > 0.0f)) return 0;
        steps = 1;
    }
    else
    {
        m_fElapsed += dt;
        if (m_fFramePeriod > m_fElapsed) return 0;
        float n = std::trunc(m_fElapsed / m_fFramePeriod);
        if (n != n) // an endless frame met an endless time
        {
            m_fElapsed = 0.0f;
            return 0;
        }
        if (n < 2147483648.0f)
            m_fElapsed -= n * m_fFramePeriod;
        else
        {
            // A tiny period or a huge time: keep the step count in range and the remainder below a period.
            n = 2147483520.0f; // the largest float below 2^31
            m_fElapsed = std::isfinite(m_fElapsed) ? std::fmod(m_fElapsed, m_fFramePeriod) : 0.0f;
        }
        // Rounding at large times can leave the remainder just outside one period.
        if (!(m_fElapsed >= 0.0f) || !(m_fElapsed < m_fFramePeriod)) m_fElapsed = 0.0f;
        steps = static_cast<long long>(n);
    }

    const int frame = ClampFrame(m_nFrame, count);
    bool stop = false;
    switch (m_nMode)
    {
    case e_fcOnce:
        if (frame + steps >= count)
        {
            m_nFrame = count - 1;
            stop = true;
        }
        else
            m_nFrame = static_cast<int>(frame + steps);
        break;
    case e_fcOnceReverse:
        if (frame - steps < 0)
        {
            m_nFrame = 0;
            stop = true;
        }
        else
            m_nFrame = static_cast<int>(frame - steps);
        break;
    case e_fcLoop:
        m_nFrame = static_cast<int>((frame + steps % count) % count);
        break;
    case e_fcLoopReverse:
        m_nFrame = static_cast<int>(((frame - steps % count) % count + count) % count);
        break;
    case e_fcPingPong:
    {
        // The bounce repeats every 2 (count - 1) steps; as a phase on that cycle the step count costs
        // nothing. Phase p < count - 1 climbs from frame p; the rest descend from frame cycle - p.
        int step = m_nStep < 0 ? -1 : 1;
        if (frame == 0)
            step = 1;
        else if (frame == count - 1)
            step = -1;
        const long long cycle = 2LL * (count - 1);
        const long long phase = (step > 0 ? frame : cycle - frame) % cycle;
        const long long next = (phase + steps % cycle) % cycle;
        m_nFrame = static_cast<int>(next <= count - 1 ? next : cycle - next);
        m_nStep = next < count - 1 ? 1 : -1;
        break;
    }
    default:
        break;
    }

    if (stop)
    {
        m_nMode = e_fcNone;
        Reset(e_fcNone, false);
    }
    return static_cast<int>(steps);
}
