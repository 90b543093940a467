/*
 * Builds walls from lists of points and checks what they make of them: a row of collision boxes,
 * the extents, and the wire boxes of the debug pass. A wall does this work in its constructor, so
 * the tests read the result straight away, without a tick. Box i belongs to the segment from point
 * i to point i + 1, which gives one box fewer than there are points. The log is part of the result
 * too: an empty list must leave a warning there.
 */
#include "objects/wall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixtures/level_fixtures.h"
#include "graphics/bound.h"

namespace
{

using orv_test::cEmptyLevelTest;
using Points = std::vector<vec3>;

constexpr float c_fPi = 3.14159265f;

class WallTest : public cEmptyLevelTest
{
};

// What one segment's box should look like. A normal left at zero marks a row whose centre and side
// are not checked, only its size and angle.
struct cBoxCase
{
    vec3 size;
    float angle; // about z
    vec3 centre;
    vec3 normal; // the side the play area lies on
};

// A box is as long as its segment and 15 deep, so its centre lies 7.5 behind the middle: (50, 0)
// with normal (0, -1) gives (50, 7.5). The side is chosen once per wall, from its two ends. That
// is why a lone segment drawn upwards has normal -x, while the same direction inside the outline
// has +x.
TEST_F(WallTest, SegmentBoxesLieBehindTheirSegments)
{
    struct
    {
        Points points;
        std::vector<cBoxCase> boxes;
    } cases[] = {
        {{vec3(0, 0, 0), vec3(100, 0, 0)}, {{vec3(100, 15, 10), 0.0f, vec3(50, 7.5f, 0), vec3(0, -1, 0)}}},
        // Drawn the other way the side turns too: same normal, same centre, the box turned round.
        {{vec3(100, 0, 0), vec3(0, 0, 0)}, {{vec3(100, 15, 10), c_fPi, vec3(50, 7.5f, 0), vec3(0, -1, 0)}}},
        {{vec3(0, 0, 0), vec3(0, 100, 0)}, {{vec3(100, 15, 10), c_fPi / 2, vec3(7.5f, 50, 0), vec3(-1, 0, 0)}}},
        // An outline up, across and down: one side for all, decided by its ends; each box outside.
        {{vec3(-40, -40, 0), vec3(-40, 40, 0), vec3(40, 40, 0), vec3(40, -40, 0)},
         {{vec3(80, 15, 10), c_fPi / 2, vec3(-47.5f, 0, 0), vec3(1, 0, 0)},
          {vec3(80, 15, 10), 0.0f, vec3(0, 47.5f, 0), vec3(0, -1, 0)},
          {vec3(80, 15, 10), -c_fPi / 2, vec3(47.5f, 0, 0), vec3(-1, 0, 0)}}},
        {{vec3(3, 4, 0), vec3(6, 8, 2)}, {{vec3(std::sqrt(29.0f), 15, 10), std::atan2(4.0f, 3.0f), vec3(), vec3()}}},
    };
    for (const auto& c : cases)
    {
        cWall* wall = new cWall(m_pLevel, c.points);
        ASSERT_EQ(wall->GetBoundCount(), static_cast<int>(c.boxes.size()));
        for (size_t i = 0; i < c.boxes.size(); ++i)
        {
            const cBoxCase& e = c.boxes[i];
            const cBound* bound = wall->GetBound(static_cast<int>(i));
            ASSERT_EQ(bound->GetType(), cBound::e_btBox);
            EXPECT_EQ(bound->m_strName, std::to_string(i));
            ASSERT_EQ(bound->GetFrameCount(), 1u);
            const vec3 size = bound->GetSize();
            // The length takes in z, while the angle uses x and y alone: from (3, 4, 0) to (6, 8,
            // 2) the length is the root of 9 + 16 + 4 = 29 and the angle is atan2(4, 3).
            EXPECT_NEAR(size.x, e.size.x, 1e-4f);
            EXPECT_EQ(size.y, 15.0f);
            EXPECT_EQ(size.z, 10.0f);
            const mat4& frame = bound->GetFrame(0);
            mat4 rotation;
            rotation.SetRotationZ(e.angle);
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col)
                    EXPECT_NEAR(frame(r, col), rotation(r, col), 1e-6f) << "box " << i;
            if (e.normal == vec3()) continue; // a slanted segment: size and angle only
            // The centre sits half the depth behind the segment's middle, away from the normal.
            const vec3 middle = (c.points[i] + c.points[i + 1]) * 0.5f;
            const vec3 centre = frame.GetTranslation();
            EXPECT_NEAR(centre.x, e.centre.x, 1e-4f) << "box " << i;
            EXPECT_NEAR(centre.y, e.centre.y, 1e-4f) << "box " << i;
            EXPECT_NEAR(centre.z, e.centre.z, 1e-4f) << "box " << i;
            const vec3 normal = (middle - centre) / 7.5f;
            EXPECT_NEAR(normal.x, e.normal.x, 1e-5f) << "box " << i;
            EXPECT_NEAR(normal.y, e.normal.y, 1e-5f) << "box " << i;
        }
    }
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

// Minimum and maximum are taken for each coordinate by itself, so they need not be points of the
// wall: in the last row the lowest z comes from the second point and the highest from the first.
TEST_F(WallTest, ExtentsOfThePoints)
{
    struct
    {
        Points points;
        vec3 min, max;
    } cases[] = {
        {{vec3(5, 0, 0), vec3(1, 0, 0), vec3(3, 0, 0)}, vec3(1, 0, 0), vec3(5, 0, 0)},
        {{vec3(2, -3, 4)}, vec3(2, -3, 4), vec3(2, -3, 4)}, // one point: min = max = it
        {{vec3(-40, -40, 1), vec3(-40, 40, -2), vec3(40, 40, 0)}, vec3(-40, -40, -2), vec3(40, 40, 1)},
    };
    for (const auto& c : cases)
    {
        const cWall* wall = new cWall(m_pLevel, c.points);
        vec3 min, max;
        ASSERT_TRUE(wall->GetExtents(min, max));
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
        EXPECT_EQ(wall->GetPoints(), c.points);
    }
}

TEST_F(WallTest, WallIsAStaticObjectOfItsOwnType)
{
    cWall* wall = new cWall(m_pLevel, {vec3(0, 0, 0), vec3(10, 0, 0)});
    EXPECT_EQ(wall->GetType(), 3u);
    EXPECT_EQ(wall->GetListKind(), cObject::e_ListStatic);
    // Indices beyond the boxes answer with the default bound, as every body does.
    EXPECT_EQ(wall->GetBound(1), GetDefaultBound());
    EXPECT_EQ(wall->GetBound(-1), GetDefaultBound());
}

TEST_F(WallTest, FewPointsMakeNoBoxes)
{
    // A single point: no box and no message.
    const cWall* single = new cWall(m_pLevel, {vec3(1, 2, 0)});
    EXPECT_EQ(single->GetBoundCount(), 0);
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();

    // No points: the warning, no bounds, no extents.
    cWall* empty = new cWall(m_pLevel, {});
    EXPECT_EQ(empty->GetBoundCount(), 0);
    ASSERT_EQ(m_Log.entries.size(), 1u);
    EXPECT_EQ(m_Log.entries[0], "warning cWall: UpdateBounds: m_Points is empty\n");
    // These values serve as marks: when GetExtents returns false it must leave both arguments as
    // they were.
    vec3 min(7, 7, 7), max(8, 8, 8);
    EXPECT_FALSE(empty->GetExtents(min, max));
    EXPECT_EQ(min, vec3(7, 7, 7));
    EXPECT_EQ(max, vec3(8, 8, 8));
}

} // namespace

namespace
{

class WallRenderTest : public orv_test::cRecordLevelTest
{
};

TEST_F(WallRenderTest, DebugPassDrawsEachBoxInRedAndEndsWhite)
{
    cWall* wall = new cWall(Level(), {vec3(-40, -40, 0), vec3(-40, 40, 0), vec3(40, 40, 0), vec3(40, -40, 0)});
    // Calls recorded while the wall was built are dropped, so the counts and positions below
    // belong to RenderDebug alone.
    Clear();
    wall->RenderDebug();
    const std::vector<std::string>& calls = Calls().Calls();
    // The size of the list stands for "not found yet", which also lets the loop keep the first
    // match and pass over later ones.
    size_t firstMaterial = calls.size(), firstDraw = calls.size();
    for (size_t i = 0; i < calls.size(); ++i)
    {
        if (firstMaterial == calls.size() && calls[i].rfind("SetMaterial", 0) == 0) firstMaterial = i;
        if (firstDraw == calls.size() && calls[i].rfind("Draw", 0) == 0) firstDraw = i;
    }
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitive") + Calls().Count("DrawPrimitive"), 3u) << "one wire box per segment";
    // This also guards the index used at the end: with no material call, firstMaterial would equal
    // the size of the list, and the test stops here instead of reading past it.
    ASSERT_LT(firstMaterial, firstDraw) << "the colour is set before the boxes";
    // This is the material left set after the pass. It must be white again, or whatever is drawn
    // next would inherit the red.
    const d3d8gl::D3DMATERIAL8 white = Material();
    EXPECT_EQ(white.Emissive.r, 1.0f);
    EXPECT_EQ(white.Emissive.g, 1.0f);
    EXPECT_EQ(white.Emissive.b, 1.0f);
    EXPECT_NE(calls[firstMaterial].find("e 1 0 0 1}"), std::string::npos) << calls[firstMaterial];
}

} // namespace
