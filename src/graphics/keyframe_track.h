#pragma once
// Keyframe tracks of 3D Studio motions and the placement matrix of each animation frame they give:
// Kochanek-Bartels (tension, continuity, bias) Hermite splines, and rotation keys that each turn
// further from the one before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mat4.h"
#include "core/vec.h"

// An axis and an angle in radians; rotation tracks store minus the file's angle.
struct cAxisAngle
{
    vec3 vAxis;
    float fAngle = 0.0f;
};

template <class T> struct cTrackKey
{
    uint32_t nFrame = 0; // ascending within a track
    int nFlags = 0;      // copied, not used
    float fTension = 0.0f;
    float fContinuity = 0.0f;
    float fBias = 0.0f;
    float fEaseTo = 0.0f;   // copied, not used
    float fEaseFrom = 0.0f; // copied, not used
    T Value{};
};

using cVectorTrack = std::vector<cTrackKey<vec3>>;
using cScalarTrack = std::vector<cTrackKey<float>>;
using cRotationTrack = std::vector<cTrackKey<cAxisAngle>>;

// The keyframe motion of one mesh object.
struct cMotion
{
    vec3 vPivot;
    cVectorTrack Position;
    cRotationTrack Rotation;
    cVectorTrack Scale;
};

// Index of the first key whose frame is at least f (the keys being in ascending order); the last
// index when none is. 0 for an empty track.
template <class T> unsigned FindTrackKey(const cTrackKey<T>* keys, size_t count, uint32_t f)
{
    const cTrackKey<T>* end = keys + count;
    const cTrackKey<T>* it = std::lower_bound(
        keys, end, f, [](const cTrackKey<T>& k, uint32_t frame) { return k.nFrame < frame; });
    if (it == end) return count ? static_cast<unsigned>(count - 1) : 0;
    return static_cast<unsigned>(it - keys);
}
template <class T> unsigned FindTrackKey(const std::vector<cTrackKey<T>>& track, uint32_t f)
{
    return FindTrackKey(track.data(), track.size(), f);
}

// The track's value at frame f: zero without keys, the key's value with one, held at the first and
// last keys outside them. Two keys on one frame make a segment without length, which starts at s = 0.
vec3 EvaluateTrack(const cVectorTrack& track, uint32_t f);
float EvaluateScalarTrack(const cScalarTrack& track, uint32_t f);

// The number of frames the motion spans: the greatest last key frame of the three tracks, 1 when that
// is 0 or 1.
uint32_t GetFrameCount(const cMotion& motion);

// The placements of frames 0 .. count-1 of an object whose local coordinate system inverted is
// `localInverse`: into the local frame around the pivot, scaled (by 1 without scale keys), turned by
// every completed rotation key and the interpolated part of the current one (none without rotation
// keys), moved to the interpolated position.
void ComputeFrames(const mat4& localInverse, const cMotion& motion, uint32_t count,
                   std::vector<mat4>& frames);
