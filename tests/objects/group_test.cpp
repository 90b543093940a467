#include "objects/group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fixtures/level_fixtures.h"

namespace
{

using orv_test::cEmptyLevelTest;
using Points = std::vector<vec3>;

class GroupTest : public cEmptyLevelTest
{
protected:
    cGroup* MakeGroup(int kind, const Points& points, float period, int mode)
    {
        cGroup* group = new cGroup(m_pLevel);
        group->Init(kind, points, period, mode);
        return group;
    }
    // Where a member at `from` stands after the group's latest update.
    static vec3 Moved(const cGroup& group, const vec3& from)
    {
        mat4 m;
        m.SetPosition(from);
        return group.Transform(m).GetTranslation();
    }
};

void ExpectNear(const vec3& actual, const vec3& expected, const char* what, int step)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " step " << step;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " step " << step;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " step " << step;
}

TEST_F(GroupTest, LineStepsInEachEndMode)
{
    struct
    {
        int mode;
        std::vector<float> steps; // x translation of each 0.5 s update
        bool stops;
    } cases[] = {
        {0, {2.5f, 2.5f, 2.5f, 2.5f, -2.5f, -2.5f, -2.5f, -2.5f, 2.5f}, false}, // back and forth
        {1, {2.5f, 2.5f, 2.5f, -7.5f, 2.5f, 2.5f}, false},                       // start over
        {2, {2.5f, 2.5f, 2.5f, 2.5f, 0.0f, 0.0f}, true},                         // stop at the end
    };
    for (const auto& c : cases)
    {
        cGroup* group = MakeGroup(cGroup::e_Line, {vec3(0, 0, 0), vec3(10, 0, 0)}, 2.0f, c.mode);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            group->Update(0.5f);
            ExpectNear(group->GetStep().GetTranslation(), vec3(c.steps[i], 0, 0), "mode", c.mode);
            ExpectNear(Moved(*group, vec3(1, 2, 3)), vec3(1 + c.steps[i], 2, 3), "member", static_cast<int>(i));
        }
        EXPECT_EQ(group->GetState() == cObject::e_Life, c.stops) << "mode " << c.mode;
    }
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(GroupTest, RotationTurnsAboutItsCentreInTheModesSense)
{
    for (int mode : {1, 0, 5})
    {
        cGroup* group = MakeGroup(cGroup::e_Rotation, {vec3(5, 5, 0)}, 4.0f, mode);
        group->Update(1.0f); // a quarter of the period: a quarter turn
        const float sense = mode == 0 ? -1.0f : 1.0f;
        mat4 expected;
        expected.SetRotationZ(sense * 1.5707964f);
        const mat4& step = group->GetStep();
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_NEAR(step(r, col), expected(r, col), 1e-6f) << "mode " << mode;
        // The centre stays; a member to its right goes up (positive) or down (negative).
        ExpectNear(Moved(*group, vec3(5, 5, 0)), vec3(5, 5, 0), "centre", mode);
        ExpectNear(Moved(*group, vec3(10, 5, 2)), vec3(5, 5 + sense * 5, 2), "member", mode);
    }
}

TEST_F(GroupTest, SplineFollowsItsPointsAtArcLengthSpeed)
{
    // Collinear points 10 and 20 apart: with the knots spread by length over 3 s the group passes the
    // middle point after 1 s and the last one after 3 s.
    cGroup* group = MakeGroup(cGroup::e_Spline, {vec3(0, 0, 0), vec3(10, 0, 0), vec3(30, 0, 0)}, 3.0f, 2);
    group->Update(1.0f);
    ExpectNear(group->GetStep().GetTranslation(), vec3(10, 0, 0), "first second", 1);
    group->Update(2.0f);
    ExpectNear(group->GetStep().GetTranslation(), vec3(20, 0, 0), "to the end", 2);
    EXPECT_EQ(group->GetState(), cObject::e_Life);
}

TEST_F(GroupTest, LongStepWrapsTheTimeButTurnsOnce)
{
    // 4.5 s over a period of 2 spans two ends: the time wraps to 0.5 and the direction turns once.
    cGroup* group = MakeGroup(cGroup::e_Line, {vec3(0, 0, 0), vec3(10, 0, 0)}, 2.0f, 0);
    group->Update(4.5f);
    EXPECT_FLOAT_EQ(group->GetTime(), 0.5f);
    EXPECT_EQ(group->GetDirection(), -1.0f);
    ExpectNear(group->GetStep().GetTranslation(), vec3(7.5f, 0, 0), "backwards from the end", 1);

    // A step of many thousand periods wraps as well, without a loop per period.
    cGroup* far = MakeGroup(cGroup::e_Line, {vec3(0, 0, 0), vec3(10, 0, 0)}, 2.0f, 1);
    far->Update(2.0e6f + 1.0f);
    EXPECT_GE(far->GetTime(), 0.0f);
    EXPECT_LT(far->GetTime(), 2.0f);
}

TEST_F(GroupTest, WrongPointCountsWarnAndLeaveTheGroupStill)
{
    struct
    {
        int kind;
        Points points;
        const char* warning;
    } cases[] = {
        {cGroup::e_Line, {vec3(0, 0, 0)}, "Init: type = e_Line, points not contain 2 elements\n"},
        {cGroup::e_Line, {vec3(), vec3(), vec3()}, "Init: type = e_Line, points not contain 2 elements\n"},
        {cGroup::e_Rotation, {}, "Init: type = e_Rotation, points not contain 1 element\n"},
        {cGroup::e_Rotation, {vec3(), vec3()}, "Init: type = e_Rotation, points not contain 1 element\n"},
        {cGroup::e_Spline, {vec3(), vec3(1, 0, 0)}, "Init: type = e_Spline, points contain less then 3 elements\n"},
    };
    for (const auto& c : cases)
    {
        m_Log.entries.clear();
        cGroup* group = MakeGroup(c.kind, c.points, 2.0f, 0);
        ASSERT_EQ(m_Log.entries.size(), 1u) << c.warning;
        EXPECT_EQ(m_Log.entries[0], std::string("warning cGroup: ") + c.warning);
        group->Update(0.5f);
        EXPECT_EQ(group->GetStep(), mat4()) << c.warning;
        EXPECT_EQ(Moved(*group, vec3(3, 4, 5)), vec3(3, 4, 5)) << c.warning;
    }
}

TEST_F(GroupTest, MovingGroupWithoutAPositivePeriodStaysStillWithoutAWord)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float period : {0.0f, -1.0f, nan})
        for (int kind : {int(cGroup::e_Line), int(cGroup::e_Rotation), int(cGroup::e_Spline)})
        {
            Points points = kind == cGroup::e_Line       ? Points{vec3(0, 0, 0), vec3(10, 0, 0)}
                            : kind == cGroup::e_Rotation ? Points{vec3(5, 5, 0)}
                                                         : Points{vec3(), vec3(10, 0, 0), vec3(20, 5, 0)};
            cGroup* group = MakeGroup(kind, points, period, 0);
            for (int i = 0; i < 3; ++i)
                group->Update(0.5f); // the sanitizer build traps a division by the period
            EXPECT_EQ(group->GetStep(), mat4()) << "kind " << kind << " period " << period;
        }
    // A group that never moves takes any period.
    cGroup* still = MakeGroup(cGroup::e_None, {}, 0.0f, 0);
    still->Update(0.5f);
    EXPECT_EQ(still->GetStep(), mat4());
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(GroupTest, NewGroupIsBornStillAndWithoutBounds)
{
    cGroup* group = new cGroup(m_pLevel);
    EXPECT_EQ(group->GetType(), 5u);
    EXPECT_EQ(group->GetState(), cObject::e_Birth);
    EXPECT_EQ(group->GetBoundCount(), 0);
    EXPECT_EQ(group->GetListKind(), cObject::e_ListNone);
    group->Update(1.0f);
    EXPECT_EQ(Moved(*group, vec3(1, 2, 3)), vec3(1, 2, 3));
}

} // namespace
