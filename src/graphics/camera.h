#pragma once
// A camera of a scene: a pose, a vertical field of view, and optional keyframe tracks of position,
// target and up (Catmull-Rom curves with knots in seconds) that animate it. A value type: scenes hold
// cameras by value, and copies copy the tracks.
#include "core/curve.h"
#include "core/mat4.h"
#include "core/string.h"
#include "core/vec.h"

class cCamera
{
public:
    // Placed at the origin looking along +y with z up, field of view pi/4.
    cCamera() = default;

    // Every change returns the camera, so calls chain (also from Lua).
    cCamera& LookAt(const vec3& position, const vec3& target, const vec3& up);
    // A move along the camera's own axes: forward, right, up.
    cCamera& Move(const vec3& v);
    // Degrees, in this order and each only when not 0: x about the world z axis, y about the camera's
    // right vector, z about its direction. The vectors are not renormalised.
    cCamera& Rotate(const vec3& angles);
    // The vertical field of view, radians.
    cCamera& Perspective(float fieldOfView);

    // Near 1, far 500, the aspect of the renderer's viewport.
    mat4 GetProjection() const;
    // With t >= 0 and a point in each of the three tracks the camera first takes the tracks' pose at
    // t seconds (which changes it); then the view from its pose.
    mat4 GetView(float t);
    // Seconds: the greatest last knot of the tracks (the position track's only when positive).
    float GetLength() const;

    orv::string m_strName = "unnamed";
    float m_fFov = 0.7853982f;
    vec3 m_vPosition;
    vec3 m_vDirection{0.0f, 1.0f, 0.0f};
    vec3 m_vUp{0.0f, 0.0f, 1.0f};
    vec3 m_vRight{1.0f, 0.0f, 0.0f};
    curve_CatmullRomSpline<vec3> m_PositionTrack;
    curve_CatmullRomSpline<vec3> m_TargetTrack;
    curve_CatmullRomSpline<vec3> m_UpTrack;
};
