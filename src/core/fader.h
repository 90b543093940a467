#pragma once
// A value that glides in a straight line towards a target at a constant speed, advanced by the frame
// time. Instances: float, int, vec3 and color4; distance is the absolute difference or the Euclidean one.
#include "core/color.h"
#include "core/vec.h"
#include <climits>
#include <cmath>

namespace fader_detail
{
inline float Distance(float a, float b)
{
    return std::fabs(b - a);
}
inline float Distance(int a, int b)
{
    return static_cast<float>(std::fabs(static_cast<double>(b) - a));
}
inline float Distance(const vec3& a, const vec3& b)
{
    return (b - a).Length();
}
inline float Distance(const color4& a, const color4& b)
{
    return ::Distance(a, b);
}

inline float Lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}
inline vec3 Lerp(const vec3& a, const vec3& b, float f)
{
    return a + (b - a) * f;
}
inline color4 Lerp(const color4& a, const color4& b, float f)
{
    return a + (b - a) * f;
}
// Truncated towards zero; kept within int so a backwards step past the start stays defined.
inline int Lerp(int a, int b, float f)
{
    const double v = std::trunc(a + (static_cast<double>(b) - a) * f);
    if (!(v > INT_MIN)) return v != v ? a : INT_MIN;
    return v < INT_MAX ? static_cast<int>(v) : INT_MAX;
}
} // namespace fader_detail

template <typename T> struct fader
{
    T m_Start;
    T m_Target;
    T m_Current;
    float m_fSpeed;    // units per second
    float m_fElapsed;  // seconds since the move began
    float m_fDuration; // seconds the move takes; 0 at rest

    explicit fader(const T& value = T(), float speed = 1.0f)
        : m_Start(value), m_Target(value), m_Current(value), m_fSpeed(speed), m_fElapsed(0.0f),
          m_fDuration(0.0f)
    {
    }

    operator const T&() const { return m_Current; }
    const T& Get() const { return m_Current; }
    const T& GetTarget() const { return m_Target; }
    float GetSpeed() const { return m_fSpeed; }

    // Moves from the current value. A move too short to take time, or one whose duration is not a
    // finite number (speed 0, negative or not finite), completes at once.
    void Start(const T& target)
    {
        m_Start = m_Current;
        m_Target = target;
        m_fElapsed = 0.0f;
        m_fDuration = m_fSpeed > 0.0f ? fader_detail::Distance(m_Start, m_Target) / m_fSpeed : 0.0f;
        if (!(m_fDuration >= g_fEpsilon) || !std::isfinite(m_fDuration))
        {
            m_Current = m_Target;
            m_fDuration = 0.0f;
        }
    }

    // 0 at rest, 1 while moving, 2 on the call that arrives.
    int Update(float dt)
    {
        if (m_fElapsed == m_fDuration) return 0;
        if (dt != dt) return 1;
        m_fElapsed += dt;
        // Owners may write the fields directly; a duration that is not positive cannot be divided by.
        if (m_fElapsed >= m_fDuration || !(m_fDuration > 0.0f))
        {
            m_fElapsed = m_fDuration;
            m_Current = m_Target;
            return 2;
        }
        m_Current = fader_detail::Lerp(m_Start, m_Target, m_fElapsed / m_fDuration);
        return 1;
    }

    // Restarts the move from the current value towards the unchanged target.
    void SetSpeed(float speed)
    {
        m_fSpeed = speed;
        Start(m_Target);
    }

    bool IsMoving() const { return m_Current != m_Target; }

    // Jumps to the value, at rest.
    void Set(const T& value)
    {
        m_Start = m_Target = m_Current = value;
        m_fElapsed = m_fDuration = 0.0f;
    }
};

// A fader at rest at -1 or +1 (zero counts as positive), speed 1.
inline fader<float> Sign(const fader<float>& f)
{
    return fader<float>(Sign(f.Get()), 1.0f);
}
