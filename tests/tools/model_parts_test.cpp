// The shapes and keyframe tracks the model catalogue builds its models from: closed shapes face
// outward and enclose the volume they stand for, and the looping tracks end where they start, as the
// engine's keyframe conversion computes them.
#include "parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/keyframe_track.h"

namespace
{

using namespace parts;

constexpr float kPi = 3.14159265f;

// The volume a closed mesh encloses, positive when its faces turn outward.
float SignedVolume(const cMeshDesc& m)
{
    float v = 0.0f;
    for (const auto& f : m.Faces)
        v += Dot(m.Points[f[0]], Cross(m.Points[f[1]], m.Points[f[2]])) / 6.0f;
    return v;
}

TEST(ModelParts, ClosedShapesFaceOutwardAndEncloseTheirVolume)
{
    const float r = 0.8f;
    const struct
    {
        const char* what;
        cMeshDesc mesh;
        float volume; // of the ideal shape
        float low;    // the least share of it the facetted mesh may have
    } cases[] = {
        {"sharp box", BevelBox("b", vec3(1, 2, 3), vec3(4, 2, 1.6f), 0.0f), 12.8f, 0.999f},
        // The bevel b cuts 12 prisms of b x b / 2 along the edges between the corners, and of each
        // corner's cube of b leaves the tetrahedron of b^3 / 6.
        {"bevelled box", BevelBox("b", vec3(), vec3(4, 2, 1.6f), 0.3f),
         12.8f - 2 * 0.09f * (4 + 2 + 1.6f - 6 * 0.3f) - 8 * 0.027f * 5.0f / 6.0f, 0.999f},
        {"cylinder", Cylinder("c", 1.0f, 2.0f, 0.0f, 32, AlongX(vec3(0, 0, 0))), 2.0f * kPi, 0.98f},
        {"bevelled cylinder up z", Cylinder("c", 1.0f, 2.0f, 0.2f, 32, AlongZ(vec3(5, 0, 0))), 2.0f * kPi, 0.93f},
        {"capsule along y", Capsule("c", r, 3.0f, 24, AlongY(vec3(0, -4, 1))),
         kPi * r * r * (3.0f - 2 * r) + 4.0f / 3.0f * kPi * r * r * r, 0.95f},
        // The coarse shapes the small models use: eight segments and two steps a rounded end.
        {"coarse capsule along x", Capsule("c", r, 4.0f, 8, AlongX(vec3(1, 0, 0)), 2),
         kPi * r * r * (4.0f - 2 * r) + 4.0f / 3.0f * kPi * r * r * r, 0.85f},
        {"cone", Cone("c", 1.0f, 3.0f, 32, AlongX(vec3(2, 2, 2))), kPi, 0.98f},
        {"rock", Rock("r", vec3(1, 1, 1), 1.0f, 3u), 4.0f / 3.0f * kPi, 0.3f},
        {"coarse rock", Rock("r", vec3(1, 1, 1), 1.0f, 3u, 4, 6), 4.0f / 3.0f * kPi, 0.2f},
    };
    for (const auto& c : cases)
    {
        ASSERT_FALSE(c.mesh.Faces.empty()) << c.what;
        ASSERT_EQ(c.mesh.TexCoords.size(), c.mesh.Points.size()) << c.what;
        vec3 centre;
        for (const vec3& p : c.mesh.Points)
            centre += p;
        centre /= static_cast<float>(c.mesh.Points.size());
        int inward = 0, flat = 0;
        for (const auto& f : c.mesh.Faces)
        {
            const vec3 a = c.mesh.Points[f[0]], b = c.mesh.Points[f[1]], d = c.mesh.Points[f[2]];
            const vec3 n = Cross(b - a, d - a);
            if (Dot(n, n) < 1e-12f) ++flat;
            if (Dot(n, (a + b + d) / 3.0f - centre) <= 0.0f) ++inward;
        }
        EXPECT_EQ(flat, 0) << c.what;
        EXPECT_EQ(inward, 0) << c.what;
        const float volume = SignedVolume(c.mesh);
        EXPECT_GT(volume, c.volume * c.low) << c.what;
        EXPECT_LT(volume, c.volume * 1.001f) << c.what;
    }
}

// The motion the engine reads back from a mesh's node (the file's angle is stored negated).
cMotion Motion(const cMeshDesc& m)
{
    cMotion motion;
    motion.vPivot = m.vPivot;
    for (const auto& k : m.Position)
    {
        motion.Position.emplace_back();
        motion.Position.back().nFrame = static_cast<uint32_t>(k.nFrame);
        motion.Position.back().Value = k.v;
    }
    for (const auto& k : m.Scale)
    {
        motion.Scale.emplace_back();
        motion.Scale.back().nFrame = static_cast<uint32_t>(k.nFrame);
        motion.Scale.back().Value = k.v;
    }
    for (const auto& k : m.Rotation)
    {
        motion.Rotation.emplace_back();
        motion.Rotation.back().nFrame = static_cast<uint32_t>(k.nFrame);
        motion.Rotation.back().Value = {k.vAxis, -k.fAngle};
    }
    return motion;
}

TEST(ModelParts, LoopsEndWhereTheyStartAndMoveOnTheWay)
{
    const vec3 pivot(1, 2, 3), point = pivot + vec3(1, 0, 0);
    cMeshDesc swing, spin, slide, still;
    Swing(swing, pivot, vec3(0, 0, 1), 0.5f, 40);
    Spin(spin, pivot, vec3(0, 0, 1), 48);
    Slide(slide, pivot, vec3(0, 0, 2), 20, 10);
    Still(still, pivot);
    const struct
    {
        const char* what;
        const cMeshDesc& mesh;
        uint32_t last;   // the frame the track ends on
        uint32_t middle; // a frame on the way
        vec3 atMiddle;   // where the point is then
        vec3 atLast;
    } cases[] = {
        // A quarter of the swing turns the point by its full angle (clockwise seen from +z, as the
        // engine turns a positive file angle).
        {"swing", swing, 40, 10, pivot + vec3(std::cos(0.5f), -std::sin(0.5f), 0), point},
        {"spin", spin, 48, 24, pivot + vec3(-1, 0, 0), point},
        {"slide after a pause", slide, 30, 10, point, point + vec3(0, 0, 2)},
        {"still", still, 0, 0, point, point},
    };
    for (const auto& c : cases)
    {
        const cMotion motion = Motion(c.mesh);
        EXPECT_EQ(GetFrameCount(motion), std::max(1u, c.last)) << c.what;
        std::vector<mat4> frames;
        ComputeFrames(mat4(), motion, c.last + 1, frames);
        ASSERT_EQ(frames.size(), c.last + 1u) << c.what;
        const auto near = [](const vec3& a, const vec3& b) { return (a - b).Length() < 1e-3f; };
        EXPECT_TRUE(near(TransformCoord(point, frames[0]), point)) << c.what;
        const vec3 middle = TransformCoord(point, frames[c.middle]), last = TransformCoord(point, frames[c.last]);
        EXPECT_TRUE(near(middle, c.atMiddle)) << c.what << ": " << middle.x << ", " << middle.y << ", " << middle.z;
        EXPECT_TRUE(near(last, c.atLast)) << c.what << ": " << last.x << ", " << last.y << ", " << last.z;
    }
}

} // namespace

TEST(ModelParts, UnusedPointsGoAndEveryFaceKeepsItsCorners)
{
    const struct
    {
        const char* what;
        cMeshDesc mesh;
        bool spare; // whether the shape has points no face uses
    } cases[] = {
        // Bevel 0 doubles each rim four times; only two copies carry faces.
        {"sharp cylinder", Cylinder("c", 1.0f, 2.0f, 0.0f, 8, AlongX(vec3(1, 2, 3))), true},
        // The last copy of each pole has no face: its quad's pole triangle has no area.
        {"capsule", Capsule("c", 0.8f, 3.0f, 12, AlongY(vec3()), 3), true},
        {"bevelled box", BevelBox("b", vec3(), vec3(4, 2, 1.6f), 0.3f), false},
        {"two pieces", Named("n", {Cylinder("a", 0.5f, 1.0f, 0.0f, 4, AlongZ(vec3())), Sheet("s", vec3(), 1, 1)}), true},
    };
    for (const auto& c : cases)
    {
        cMeshDesc light = c.mesh;
        DropUnusedPoints(light);
        ASSERT_EQ(light.Faces.size(), c.mesh.Faces.size()) << c.what;
        EXPECT_EQ(light.Points.size() < c.mesh.Points.size(), c.spare) << c.what;
        ASSERT_EQ(light.TexCoords.size(), light.Points.size()) << c.what;
        std::vector<bool> used(light.Points.size());
        for (size_t i = 0; i < light.Faces.size(); ++i)
            for (int k = 0; k < 3; ++k)
            {
                const uint16_t was = c.mesh.Faces[i][k], is = light.Faces[i][k];
                ASSERT_LT(is, light.Points.size()) << c.what;
                used[is] = true;
                EXPECT_TRUE(light.Points[is] == c.mesh.Points[was]) << c.what << ", face " << i;
                EXPECT_EQ(light.TexCoords[is], c.mesh.TexCoords[was]) << c.what << ", face " << i;
            }
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << c.what;
    }
    // Points without faces (a bound's, a marker's) are not the renderer's: they stay.
    cMeshDesc points;
    points.Points = {vec3(1, 0, 0), vec3(0, 1, 0)};
    DropUnusedPoints(points);
    EXPECT_EQ(points.Points.size(), 2u);
}
