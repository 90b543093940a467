/*
 * Keeps a camera pose as a position and three axis vectors, and turns it into projection and view
 * matrices. LookAt rebuilds the axes from points, while Move and Rotate change the current pose
 * step by step. GetView feeds sampled track values through LookAt, so playing an animation
 * overwrites manual changes.
 */
#include "graphics/camera.h"

#include "graphics/render.h"

namespace
{

constexpr float kDegree = 0.017453292f;

vec3 Unit(vec3 v)
{
    return v.Normalize();
}

float LastKnot(const curve_CatmullRomSpline<vec3>& track)
{
    return track.GetCount() ? track.GetKnots().back() : 0.0f;
}

} // namespace

cCamera& cCamera::LookAt(const vec3& position, const vec3& target, const vec3& up)
{
    m_vPosition = position;
    m_vDirection = Unit(target - position);
    m_vUp = up;
    // Up must not be parallel to the direction, or this cross product is zero. The next line
    // replaces the given up with one perpendicular to both other axes, so callers may pass a
    // merely approximate up.
    m_vRight = Unit(Cross(m_vDirection, m_vUp));
    m_vUp = Cross(m_vRight, m_vDirection);
    return *this;
}

cCamera& cCamera::Move(const vec3& v)
{
    m_vPosition += v.x * m_vDirection + v.y * m_vRight + v.z * m_vUp;
    return *this;
}

cCamera& cCamera::Rotate(const vec3& angles)
{
    if (angles.x != 0.0f)
    {
        const mat4 r = mat4().SetRotationZ(angles.x * kDegree);
        m_vDirection = TransformCoord(m_vDirection, r);
        m_vUp = TransformCoord(m_vUp, r);
        m_vRight = TransformCoord(m_vRight, r);
    }
    if (angles.y != 0.0f)
    {
        // Uses the right vector as already turned by the x step, so the order of the blocks
        // matters; the axis itself needs no turning.
        const mat4 r = mat4().SetRotationAxisXYZ(angles.y * kDegree, m_vRight.x, m_vRight.y, m_vRight.z);
        m_vDirection = TransformCoord(m_vDirection, r);
        m_vUp = TransformCoord(m_vUp, r);
    }
    if (angles.z != 0.0f)
    {
        const mat4 r =
            mat4().SetRotationAxisXYZ(angles.z * kDegree, m_vDirection.x, m_vDirection.y, m_vDirection.z);
        m_vUp = TransformCoord(m_vUp, r);
        m_vRight = TransformCoord(m_vRight, r);
    }
    return *this;
}

cCamera& cCamera::Perspective(float fieldOfView)
{
    m_fFov = fieldOfView;
    return *this;
}

mat4 cCamera::GetProjection() const
{
    // Before a renderer exists the game's window size stands in.
    float aspect = 800.0f / 600.0f;
    // The height check avoids a division by zero, and the casts keep the fraction an integer
    // division would drop.
    if (orv::g_pRender && orv::g_pRender->m_Viewport.h > 0)
        aspect = static_cast<float>(orv::g_pRender->m_Viewport.w) /
                 static_cast<float>(orv::g_pRender->m_Viewport.h);
    return mat4().SetPerspective(m_fFov, aspect, 1.0f, 500.0f);
}

mat4 cCamera::GetView(float t)
{
    // A negative t leaves the pose alone, which allows a view of a manually placed camera even
    // when it has tracks.
    if (t >= 0.0f && m_PositionTrack.GetCount() && m_TargetTrack.GetCount() && m_UpTrack.GetCount())
        LookAt(m_PositionTrack.GetValue(t), m_TargetTrack.GetValue(t), m_UpTrack.GetValue(t));
    return mat4().SetLookAt(m_vUp, m_vPosition + m_vDirection, m_vPosition);
}

float cCamera::GetLength() const
{
    // With last knots of 4, 6 and 0 seconds the result is 6; without any points it is 0.
    float length = 0.0f;
    const float position = LastKnot(m_PositionTrack);
    if (position > 0.0f) length = position;
    const float target = LastKnot(m_TargetTrack), up = LastKnot(m_UpTrack);
    if (target > length) length = target;
    if (up > length) length = up;
    return length;
}
