/*
 * Turns keyframe tracks into values and whole placement matrices. Evaluate picks the two keys
 * around a frame, derives a tangent at each and blends them with the Hermite polynomials; the
 * public track functions are thin wrappers over it. ComputeFrames combines scale, rotation and
 * position for each frame, and treats rotation apart because its keys add up instead of replacing
 * one another. Keys must be in ascending frame order, since the search and LastFrame depend on it.
 */
#include "graphics/keyframe_track.h"

namespace
{

// Kochanek-Bartels tangents of key i from its neighbours.
template <class T> T Incoming(const cTrackKey<T>* k, size_t i)
{
    // Reads keys i - 1 and i + 1, so i must be neither the first nor the last key. With all three
    // parameters 0 it is the mean of both differences: values 0, 10, 40 give (10 + 30) / 2 = 20.
    // Outgoing differs only in the sign of the continuity, so the two agree when that is 0.
    const float t = k[i].fTension, c = k[i].fContinuity, b = k[i].fBias;
    const T d0 = k[i].Value - k[i - 1].Value, d1 = k[i + 1].Value - k[i].Value;
    return (1.0f - t) * ((1.0f + b) * (1.0f - c) * 0.5f * d0 + (1.0f - b) * (1.0f + c) * 0.5f * d1);
}
template <class T> T Outgoing(const cTrackKey<T>* k, size_t i)
{
    const float t = k[i].fTension, c = k[i].fContinuity, b = k[i].fBias;
    const T d0 = k[i].Value - k[i - 1].Value, d1 = k[i + 1].Value - k[i].Value;
    return (1.0f - t) * ((1.0f + b) * (1.0f + c) * 0.5f * d0 + (1.0f - b) * (1.0f - c) * 0.5f * d1);
}

template <class T> T Evaluate(const cTrackKey<T>* k, size_t m, uint32_t f)
{
    if (m == 0) return T{};
    if (m == 1) return k[0].Value;
    size_t j = FindTrackKey(k, m, f);
    // At or before the first key the search gives 0; the first segment is used then, with s = 0.
    if (j == 0) j = 1;
    const cTrackKey<T>& a = k[j - 1];
    const cTrackKey<T>& b = k[j];
    float s = 0.0f;
    if (b.nFrame > a.nFrame)
    {
        // Clamped before subtracting, as unsigned frames would wrap around. With keys at 0, 10 and
        // 30, frame 15 lies in the second segment at s = 5 / 20 = 0.25; past frame 30, s stays 1.
        const uint32_t g = std::min(std::max(f, a.nFrame), b.nFrame);
        s = static_cast<float>(g - a.nFrame) / static_cast<float>(b.nFrame - a.nFrame);
    }
    T out, in;
    // With tension 0 these equal tangents make the motion a straight line. Only the first key's
    // tension counts here.
    if (m == 2)
        out = in = (1.0f - k[0].fTension) * (k[1].Value - k[0].Value);
    else
    {
        // An end key has one neighbour only, so its tangent comes from the segment and the tangent
        // at the other end; with tension 0 the curve has no curvature at that end.
        out = j - 1 > 0 ? Outgoing(k, j - 1)
                        : (1.0f - k[0].fTension) * (1.5f * (k[1].Value - k[0].Value) - 0.5f * Incoming(k, 1));
        in = j < m - 1 ? Incoming(k, j)
                       : (1.0f - b.fTension) * (1.5f * (b.Value - a.Value) - 0.5f * Outgoing(k, j - 1));
    }
    const float s2 = s * s, s3 = s2 * s;
    const float h1 = 2 * s3 - 3 * s2 + 1, h2 = -2 * s3 + 3 * s2, h3 = s3 - 2 * s2 + s, h4 = s3 - s2;
    return h1 * a.Value + h2 * b.Value + h3 * out + h4 * in;
}

mat4 Rotation(const cAxisAngle& r, float angle)
{
    return mat4().SetRotationAxisXYZ(angle, r.vAxis.x, r.vAxis.y, r.vAxis.z);
}

template <class T> uint32_t LastFrame(const std::vector<cTrackKey<T>>& track)
{
    return track.empty() ? 0 : track.back().nFrame;
}

} // namespace

vec3 EvaluateTrack(const cVectorTrack& track, uint32_t f)
{
    return Evaluate(track.data(), track.size(), f);
}

float EvaluateScalarTrack(const cScalarTrack& track, uint32_t f)
{
    return Evaluate(track.data(), track.size(), f);
}

uint32_t GetFrameCount(const cMotion& motion)
{
    const uint32_t n =
        std::max({LastFrame(motion.Scale), LastFrame(motion.Rotation), LastFrame(motion.Position)});
    // A last key at frame 100 gives 100, which as `count` for ComputeFrames means frames 0 to 99.
    return n <= 1 ? 1 : n;
}

void ComputeFrames(const mat4& localInverse, const cMotion& motion, uint32_t count, std::vector<mat4>& frames)
{
    const cRotationTrack& rot = motion.Rotation;
    // Completed rotations of the keys before each key, built once instead of per frame.
    std::vector<mat4> completed(rot.size() + 1);
    for (size_t j = 0; j < rot.size(); ++j)
        completed[j + 1] = completed[j] * Rotation(rot[j].Value, rot[j].Value.fAngle);

    frames.resize(count);
    for (uint32_t f = 0; f < count; ++f)
    {
        mat4 m = localInverse;
        m.Translate(-motion.vPivot);
        // An empty track evaluates to zero, which as a scale would collapse the object, so it is
        // replaced by one.
        const vec3 s = motion.Scale.empty() ? g_vOne : EvaluateTrack(motion.Scale, f);
        m = m * mat4().SetScaling(s.x, s.y, s.z);
        if (!rot.empty())
        {
            const size_t k = FindTrackKey(rot, f);
            // Product of the full turns of keys 0 to k - 1. With keys at frames 0, 10 and 20,
            // frame 15 has k = 2: keys 0 and 1 are complete and, with tension 0, half of key 2's
            // angle follows.
            m = m * completed[k];
            if (k == 0)
                m = m * Rotation(rot[0].Value, rot[0].Value.fAngle);
            else
            {
                // The current key's angle, grown from 0 at the key before along a two-key track.
                cTrackKey<float> part[2];
                for (int i = 0; i < 2; ++i)
                {
                    const cTrackKey<cAxisAngle>& src = rot[k - 1 + i];
                    part[i].nFrame = src.nFrame;
                    part[i].fTension = src.fTension;
                    part[i].fContinuity = src.fContinuity;
                    part[i].fBias = src.fBias;
                }
                // part[0].Value keeps its default of 0, so the angle grows from nothing to the
                // key's full turn.
                part[1].Value = rot[k].Value.fAngle;
                m = m * Rotation(rot[k].Value, Evaluate(part, 2, f));
            }
        }
        m.Translate(EvaluateTrack(motion.Position, f));
        frames[f] = m;
    }
}
