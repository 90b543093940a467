/*
 * Turns a polyline into collision boxes and answers bound queries from them. The constructor
 * copies the points and builds the boxes at once through UpdateBounds, which clears and rebuilds
 * the whole set on each call. GetExtents reads the points, not the boxes, so box depth and height
 * are not in its result.
 */
#include "objects/wall.h"

#include <cmath>
#include <cstdio>

#include "core/log.h"
#include "graphics/mesh_draw.h"

namespace
{
constexpr float c_fQuarterTurn = 1.5707964f;
constexpr float c_fBoxDepth = 15.0f;
constexpr float c_fBoxHeight = 10.0f;
} // namespace

cWall::cWall(cLevel* level, const std::vector<vec3>& points) : cObject(level), m_Points(points)
{
    UpdateBounds();
    SetListKind(e_ListStatic);
}

cBound* cWall::GetBound(int index)
{
    return m_Body.GetBound(static_cast<unsigned>(index));
}

int cWall::GetBoundCount() const
{
    return static_cast<int>(m_Body.GetBoundCount());
}

void cWall::RenderDebug()
{
    SetMeshColor(1.0f, 0.0f, 0.0f);
    cBody::Draw(&m_Body, GetWorld());
    SetMeshColor(1.0f, 1.0f, 1.0f);
}

bool cWall::GetExtents(vec3& min, vec3& max) const
{
    if (m_Points.empty()) return false;
    // Starts inverted at the float limits, so the first point replaces both corners.
    min = vec3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
    max = vec3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
    for (const vec3& p : m_Points)
    {
        min.x = std::fmin(min.x, p.x);
        min.y = std::fmin(min.y, p.y);
        min.z = std::fmin(min.z, p.z);
        max.x = std::fmax(max.x, p.x);
        max.y = std::fmax(max.y, p.y);
        max.z = std::fmax(max.z, p.z);
    }
    return true;
}

void cWall::UpdateBounds()
{
    m_Body.Clear();
    if (m_Points.empty())
    {
        orv::LogWarn("cWall", "UpdateBounds: m_Points is empty\n");
        return;
    }
    // The side is decided once for the whole outline, by its two ends.
    mat4 side;
    // For points (0,0) to (10,0) the turn is -90 degrees and the normal (0,-1). Ends with equal x
    // take the positive turn.
    side.SetRotationZ(m_Points.back().x > m_Points.front().x ? -c_fQuarterTurn : c_fQuarterTurn);
    for (size_t i = 0; i + 1 < m_Points.size(); ++i)
    {
        const vec3& a = m_Points[i];
        const vec3& b = m_Points[i + 1];
        const vec3 d = b - a;
        vec3 normal = TransformCoord(d, side);
        normal.Normalize();
        char name[16];
        std::snprintf(name, sizeof(name), "%i", static_cast<int>(i));
        cBox* box = new cBox(&m_Body, name, vec3(d.Length(), c_fBoxDepth, c_fBoxHeight));
        box->m_Frames[0].SetRotationZ(std::atan2(d.y, d.x));
        // Half a depth behind the segment's midpoint, so the box's front face lies on the segment:
        // (0,0) to (10,0) gives the centre (5,7.5).
        box->m_Frames[0].SetPosition((a + b) * 0.5f - normal * (c_fBoxDepth * 0.5f));
    }
}
