// Keyframe tracks and the per-frame placements they give.
#include <gtest/gtest.h>

#include "graphics/keyframe_track.h"
#include "model_test_util.h"

using orv_test::Near;

namespace
{

cTrackKey<vec3> Key(uint32_t frame, const vec3& v, float tension = 0.0f)
{
    cTrackKey<vec3> k;
    k.nFrame = frame;
    k.Value = v;
    k.fTension = tension;
    return k;
}

cTrackKey<cAxisAngle> Turn(uint32_t frame, float angle, float tension = 0.0f)
{
    cTrackKey<cAxisAngle> k;
    k.nFrame = frame;
    k.Value = {vec3(0, 0, 1), angle};
    k.fTension = tension;
    return k;
}

mat4 TurnZ(float angle)
{
    return mat4().SetRotationAxisXYZ(angle, 0, 0, 1);
}

} // namespace

TEST(KeyframeTrackTest, EvaluatesKeysAndHoldsOutsideThem)
{
    EXPECT_EQ(EvaluateTrack({}, 5), vec3());
    EXPECT_EQ(EvaluateTrack({Key(7, vec3(1, 2, 3))}, 0), vec3(1, 2, 3));

    // Two keys without tension: the tangents are the chord, so the segment is a straight line.
    const cVectorTrack line = {Key(5, vec3(0, 0, 0)), Key(15, vec3(10, 20, 0))};
    EXPECT_TRUE(Near(EvaluateTrack(line, 10), vec3(5, 10, 0)));
    EXPECT_TRUE(Near(EvaluateTrack(line, 0), vec3(0, 0, 0)));
    EXPECT_TRUE(Near(EvaluateTrack(line, 40), vec3(10, 20, 0)));

    // Full tension flattens the tangents: the smooth step h2(s) = -2s^3 + 3s^2.
    const cVectorTrack tense = {Key(0, vec3(0, 0, 0), 1.0f), Key(4, vec3(1, 0, 0), 1.0f)};
    EXPECT_NEAR(EvaluateTrack(tense, 1).x, 0.15625f, 1e-6f);

    // Three keys: the keys themselves are met, and a symmetric track gives symmetric values.
    const cVectorTrack arc = {Key(0, vec3(0, 0, 0)), Key(10, vec3(10, 10, 0)), Key(20, vec3(20, 0, 0))};
    EXPECT_TRUE(Near(EvaluateTrack(arc, 10), vec3(10, 10, 0)));
    const vec3 a = EvaluateTrack(arc, 5), b = EvaluateTrack(arc, 15);
    EXPECT_NEAR(a.x, 20.0f - b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_GT(a.y, 5.0f);

    cScalarTrack scalar(2);
    scalar[1].nFrame = 8;
    scalar[1].Value = 4.0f;
    EXPECT_NEAR(EvaluateScalarTrack(scalar, 2), 1.0f, 1e-6f);
}

TEST(KeyframeTrackTest, TwoKeysOnOneFrameStartTheirSegment)
{
    const cVectorTrack same = {Key(3, vec3(1, 0, 0)), Key(3, vec3(5, 0, 0))};
    for (uint32_t f : {0u, 3u, 9u})
        EXPECT_EQ(EvaluateTrack(same, f), vec3(1, 0, 0)) << f;
}

TEST(KeyframeTrackTest, FindsTheFirstKeyAtOrAfterTheFrame)
{
    const cVectorTrack t = {Key(0, vec3()), Key(10, vec3()), Key(20, vec3())};
    const std::pair<uint32_t, unsigned> cases[] = {{0, 0}, {1, 1}, {10, 1}, {11, 2}, {20, 2}, {25, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(FindTrackKey(t, c.first), c.second) << c.first;
    EXPECT_EQ(FindTrackKey(cVectorTrack(), 4), 0u);
}

TEST(KeyframeTrackTest, FrameCountIsTheLastKeyFrame)
{
    cMotion m;
    EXPECT_EQ(GetFrameCount(m), 1u);
    m.Position = {Key(0, vec3()), Key(1, vec3())};
    EXPECT_EQ(GetFrameCount(m), 1u);
    m.Scale = {Key(100, vec3(1, 1, 1))};
    EXPECT_EQ(GetFrameCount(m), 100u);
    m.Rotation = {Turn(0, 0.0f), Turn(40, 0.0f)};
    EXPECT_EQ(GetFrameCount(m), 100u);
}

TEST(KeyframeTrackTest, RotationKeysTurnOnFromTheKeyBefore)
{
    cMotion m;
    // The stored angles (the file's negated); tension must not matter halfway along a segment.
    m.Rotation = {Turn(0, 0.3f), Turn(10, 0.5f, 0.5f), Turn(20, 0.8f, 0.25f)};
    std::vector<mat4> frames;
    ComputeFrames(mat4(), m, 21, frames);
    ASSERT_EQ(frames.size(), 21u);
    EXPECT_TRUE(Near(frames[0], TurnZ(0.3f)));
    EXPECT_TRUE(Near(frames[10], TurnZ(0.3f) * TurnZ(0.5f)));
    EXPECT_TRUE(Near(frames[15], TurnZ(0.3f) * TurnZ(0.5f) * TurnZ(0.4f)));
    EXPECT_TRUE(Near(frames[20], TurnZ(0.3f) * TurnZ(0.5f) * TurnZ(0.8f)));
}

TEST(KeyframeTrackTest, OneKeyPerTrackPlacesFrameZero)
{
    cMotion m;
    m.vPivot = vec3(1, 0, 0);
    m.Scale = {Key(0, vec3(2, 2, 2))};
    m.Rotation = {Turn(0, 1.5707964f)};
    m.Position = {Key(0, vec3(0, 0, 5))};
    const mat4 local = mat4().SetTranslationXYZ(0, 3, 0);
    std::vector<mat4> frames;
    ComputeFrames(local, m, GetFrameCount(m), frames);
    ASSERT_EQ(frames.size(), 1u);
    // (1, 0, 0) moves by (0, 3, 0), then by minus the pivot to (0, 3, 0), scales to (0, 6, 0), turns a
    // quarter about z to (-6, 0, 0) and moves up to (-6, 0, 5).
    EXPECT_TRUE(Near(TransformCoord(vec3(1, 0, 0), frames[0]), vec3(-6, 0, 5)));
}

TEST(KeyframeTrackTest, MissingScaleAndRotationKeysLeaveTheShape)
{
    cMotion m;
    m.Position = {Key(0, vec3(1, 2, 3))};
    std::vector<mat4> frames;
    ComputeFrames(mat4(), m, 1, frames);
    EXPECT_TRUE(Near(frames[0], mat4().SetTranslationXYZ(1, 2, 3)));
}
