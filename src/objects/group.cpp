/*
 * Init fills a path from the given points, and Update turns the place on it at the current time
 * into the matrix of one step. A line or spline step is the difference from the position kept by
 * the previous update, while a turn comes from the time step alone. Transform then appends that
 * matrix to whatever placement a brick hands in, so it has to be called after Update and once per
 * step. An empty path or the state e_Life leaves an identity step.
 */
#include "objects/group.h"

#include <cmath>

#include "core/log.h"

namespace
{
constexpr float c_fFullTurn = 6.2831855f;
}

cGroup::cGroup(cLevel* level) : cObject(level)
{
    SetState(e_Birth);
}

void cGroup::Init(int kind, const std::vector<vec3>& points, float period, int mode)
{
    m_Path.Clear();
    m_Period = period;
    m_Kind = kind;
    m_Mode = mode;
    m_Time = 0.0f;
    m_Direction = 1.0f;
    const bool moving = kind == e_Line || kind == e_Rotation || kind == e_Spline;
    // The update divides by the period and wraps the time by it: without a positive one the group
    // keeps an empty path and stays where it is.
    if (moving && !(period > 0.0f)) return;
    switch (kind)
    {
    case e_Line:
        // Update reads both points unchecked, so a path with points in it must hold exactly two.
        if (points.size() != 2)
        {
            orv::LogWarn("cGroup", "Init: type = e_Line, points not contain 2 elements\n");
            return;
        }
        m_Path.AddPoint(points[0], 0.0f);
        m_Path.AddPoint(points[1], period);
        break;
    case e_Rotation:
        if (points.size() != 1)
        {
            orv::LogWarn("cGroup", "Init: type = e_Rotation, points not contain 1 element\n");
            return;
        }
        m_Path.AddPoint(points[0], 0.0f);
        m_LastPosition = m_Path.GetValue(0.0f);
        break;
    case e_Spline:
        if (points.size() < 3)
        {
            orv::LogWarn("cGroup", "Init: type = e_Spline, points contain less then 3 elements\n");
            return;
        }
        for (size_t i = 0; i < points.size(); ++i)
            m_Path.AddPoint(points[i], static_cast<float>(i));
        m_Path.SetKnotsByLength(period);
        m_LastPosition = m_Path.GetValue(0.0f);
        break;
    default:
        break;
    }
}

void cGroup::Update(float dt)
{
    // Reset ahead of the early return, so that a finished group does not repeat its last motion.
    m_First.SetIdentity();
    m_Step.SetIdentity();
    if (GetState() == e_Life || m_Path.GetCount() == 0) return;

    m_Time += dt;
    if (m_Time >= m_Period)
    {
        // However many passes a long step spans, the direction turns once.
        m_Time = std::fmod(m_Time, m_Period);
        if (m_Kind == e_Line || m_Kind == e_Spline)
        {
            if (m_Mode == 2)
            {
                SetState(e_Life);
                // The wrap has already cut the time; the full period makes the last step end
                // exactly on the last point.
                m_Time = m_Period;
            }
            else if (m_Mode == 0)
                m_Direction = -m_Direction;
        }
    }
    // On the way back the time counts from the far end: period 4 and time 0.5 give 3.5.
    const float s = m_Direction == 1.0f ? m_Time : m_Period - m_Time;

    switch (m_Kind)
    {
    case e_Line:
    {
        const std::vector<vec3>& p = m_Path.GetPoints();
        // An offset from the first point. In mode 1 the wrap takes it from near the end to near
        // zero, so that step carries the bricks back.
        const vec3 position = (p[1] - p[0]) * (s / m_Period);
        m_Step.SetTranslation(position - m_LastPosition);
        m_LastPosition = position;
        break;
    }
    case e_Spline:
    {
        const vec3 position = m_Path.GetValue(s);
        m_Step.SetTranslation(position - m_LastPosition);
        m_LastPosition = position;
        break;
    }
    case e_Rotation:
    {
        const vec3 centre = m_Path.GetPoints()[0];
        // With a period of 4 a step of 1/30 turns by about 0.052 radians, 3 degrees.
        float angle = dt / m_Period * c_fFullTurn;
        if (m_Mode == 0) angle = -angle;
        mat4 turn;
        turn.SetRotationZ(angle);
        m_Step.SetTranslation(-centre);
        m_Step = m_Step * turn;
        m_Step.Translate(centre);
        break;
    }
    default:
        break;
    }
}

mat4 cGroup::Transform(const mat4& m) const
{
    return m_First * m * m_Step;
}
