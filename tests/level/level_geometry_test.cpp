/*
 * Checks the level's geometry and the small choices it makes among its objects: paths, the wall
 * outline, death statistics, bonus picture names, flak requests and brick picks. Path methods
 * append to the caller's list and return false when they can't. AddWall stores the points in a
 * wall object and the bat range in the level, and the wall queries then find that object through
 * m_WallId. Flak attacks end up in a queue outside the level, read back with GetFlakRequests.
 * Where chance is involved, the tests seed the shared generator, so the expected draw can be
 * worked out and its single step checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "fixtures/level_fixtures.h"
#include "fixtures/seeded_random.h"
#include "level/level.h"
#include "level/outline.h"
#include "objects/brick.h"
#include "objects/flak_requests.h"
#include "objects/wall.h"

namespace
{

using orv_test::cArenaTest;
using orv_test::cEmptyLevelTest;
using Points = std::vector<vec3>;

class LevelPathTest : public cEmptyLevelTest
{
};
// Starts with a wall already added: an outline 80 wide and 80 high around the origin, open at the
// bottom.
class LevelWallTest : public cArenaTest
{
};
class LevelWithoutWallTest : public cEmptyLevelTest
{
};

// The index only labels a failure. The sideways offsets are computed, so the points are compared
// within a tolerance and not for equality.
void ExpectNear(const vec3& a, const vec3& b, size_t i)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << "point " << i;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << "point " << i;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << "point " << i;
}

TEST_F(LevelPathTest, ZigzagPathOfFiftyUnitSegments)
{
    Points path;
    // A distance of 120 gives 1 + floor(2.4) = 3 segments of 40. Each segment writes five points,
    // a quarter of its length apart, swinging 1.5 to one side at the first quarter and 1.5 to the
    // other at the third.
    ASSERT_TRUE(m_pLevel->MakePath2(&path, vec3(0, 0, 0), vec3(0, 120, 0)));
    ASSERT_EQ(path.size(), 15u); // three segments of 40
    for (size_t s = 0; s < 3; ++s)
    {
        const float y = 40.0f * s;
        ExpectNear(path[5 * s + 0], vec3(0, y, 0), 5 * s);
        ExpectNear(path[5 * s + 1], vec3(1.5f, y + 10, 0), 5 * s + 1); // a quarter turn clockwise
        ExpectNear(path[5 * s + 2], vec3(0, y + 20, 0), 5 * s + 2);
        ExpectNear(path[5 * s + 3], vec3(-1.5f, y + 30, 0), 5 * s + 3);
        ExpectNear(path[5 * s + 4], vec3(0, y + 40, 0), 5 * s + 4);
    }
    // Each segment writes both of its ends, so a joint appears twice in the list. Code that walks
    // the path must expect steps of zero length.
    EXPECT_EQ(path[4], path[5]);
    EXPECT_EQ(path[9], path[10]);
    EXPECT_EQ(path.back(), vec3(0, 120, 0));

    // The segment count: 1 + floor(distance / 50), so exactly 100 gives three.
    struct
    {
        // The distance is measured in all three axes: 50 along z alone gives 1 + 1 = 2 segments
        // and ten points, while 49.9 stays at one segment.
        vec3 to;
        size_t points;
    } counts[] = {{vec3(100, 0, 0), 15}, {vec3(49.9f, 0, 0), 5}, {vec3(0, 0, 50), 10}, {vec3(0, 0, 0), 5}};
    for (const auto& c : counts)
    {
        Points p;
        ASSERT_TRUE(m_pLevel->MakePath2(&p, vec3(), c.to));
        EXPECT_EQ(p.size(), c.points) << c.to.x << "," << c.to.z;
        EXPECT_EQ(p.back(), c.to);
    }

    // From and to equal: five copies of the point, the zero step turned into a zero offset.
    Points same;
    ASSERT_TRUE(m_pLevel->MakePath2(&same, vec3(3, 4, 5), vec3(3, 4, 5)));
    EXPECT_EQ(same, Points(5, vec3(3, 4, 5)));
}

TEST_F(LevelPathTest, ArcPathRaisesItsMiddleTowardTheCamera)
{
    Points path{vec3(9, 9, 9)}; // paths are appended
    ASSERT_TRUE(m_pLevel->MakeArcPath(&path, vec3(0, 0, 0), vec3(10, 0, 0)));
    // The point that was there before stays in front. The arc adds its start, its midpoint at x =
    // 5 raised by 3 in z, and its end.
    EXPECT_EQ(path, (Points{vec3(9, 9, 9), vec3(0, 0, 0), vec3(5, 0, 3), vec3(10, 0, 0)}));
}

TEST_F(LevelPathTest, PathFormsAndTheRandomPick)
{
    Points path;
    // Form 0 is the arc with its three points. Form 1 is the zigzag, which needs only one segment
    // of five points for a distance of 10.
    ASSERT_TRUE(m_pLevel->MakePath(&path, vec3(), vec3(10, 0, 0), 0));
    EXPECT_EQ(path.size(), 3u);
    path.clear();
    ASSERT_TRUE(m_pLevel->MakePath(&path, vec3(), vec3(10, 0, 0), 1));
    EXPECT_EQ(path.size(), 5u);
    path.clear();
    // Of the negative forms only -1 asks for a random pick. A refused form leaves the list as it
    // was.
    for (int form : {2, -2, 99})
        EXPECT_FALSE(m_pLevel->MakePath(&path, vec3(), vec3(10, 0, 0), form)) << form;
    EXPECT_TRUE(path.empty());

    // -1: an even seed gives the zigzag, an odd one the arc; the generator steps once.
    struct
    {
        uint32_t seed;
        size_t points;
    } picks[] = {{2, 5}, {7, 3}, {0, 5}, {0xFFFFFFFFu, 3}};
    // The generator multiplies by an odd number and adds 1, so each step flips the seed's parity.
    // Seed 2 becomes 138139, whose low bit 1 picks form 1, the zigzag; seed 7 becomes 483484,
    // whose low bit 0 picks the arc.
    for (const auto& c : picks)
    {
        orv_test::cSeededRandom random(c.seed);
        Points p;
        ASSERT_TRUE(m_pLevel->MakePath(&p, vec3(), vec3(10, 0, 0), -1));
        EXPECT_EQ(p.size(), c.points) << c.seed;
        EXPECT_EQ(g_RandomSeed, c.seed * 69069u + 1u) << c.seed;
    }

    // No list to append to: false for every form, and no draw either way.
    orv_test::cSeededRandom random(5);
    EXPECT_FALSE(m_pLevel->MakePath(nullptr, vec3(), vec3(1, 0, 0), 0));
    EXPECT_FALSE(m_pLevel->MakePath(nullptr, vec3(), vec3(1, 0, 0), 1));
    EXPECT_FALSE(m_pLevel->MakeArcPath(nullptr, vec3(), vec3(1, 0, 0)));
    EXPECT_FALSE(m_pLevel->MakePath2(nullptr, vec3(), vec3(1, 0, 0)));
    EXPECT_EQ(g_RandomSeed, 5u);
}

TEST(LevelOutline, PointInOpenOutline)
{
    // No segment joins the last point to the first. The answers match counting the segments
    // straight above a point: from (0, -100) only the top edge is met, so it is inside, while
    // nothing lies above (0, 50).
    const Points square{vec3(-40, -40, 0), vec3(-40, 40, 0), vec3(40, 40, 0), vec3(40, -40, 0)};
    struct
    {
        vec3 point;
        bool inside;
    } cases[] = {
        {vec3(0, 0, 0), true},     {vec3(0, -100, 0), true}, // open at the bottom
        {vec3(50, 0, 0), false},   {vec3(0, 50, 0), false},  {vec3(-50, 0, 0), false},
        {vec3(39, 39, 7), true},   // z plays no part
        {vec3(40, 0, 0), true},    // the right end of the top edge's x range belongs to it
        {vec3(-40, 0, 0), false},  // the left one does not
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPointInOutline(square, c.point), c.inside) << c.point.x << "," << c.point.y;
    // Two points, or none, enclose nothing, even when the tested point lies on the line between
    // them.
    EXPECT_FALSE(IsPointInOutline({vec3(-40, -40, 0), vec3(40, 40, 0)}, vec3(0, 0, 0)));
    EXPECT_FALSE(IsPointInOutline({}, vec3(0, 0, 0)));
}

TEST_F(LevelWallTest, AddWallMakesTheOutlineAndTheBatRange)
{
    ASSERT_NE(m_WallId, 0);
    EXPECT_EQ(m_pLevel->m_WallId, m_WallId);
    const cObject* object = m_pLevel->GetObject(m_WallId);
    ASSERT_EQ(object->GetType(), cObject::e_Wall);
    EXPECT_EQ(static_cast<const cWall*>(object)->GetPoints(),
              (Points{vec3(-40, -40, 0), vec3(-40, 40, 0), vec3(40, 40, 0), vec3(40, -40, 0)}));
    // The range in which the bat moves comes from the smallest and largest x of the outline.
    EXPECT_EQ(m_pLevel->m_BatMinX, -40.0f);
    EXPECT_EQ(m_pLevel->m_BatMaxX, 40.0f);
    // Four points make three segments with one bound each. The open bottom gets none.
    EXPECT_EQ(object->GetBoundCount(), 3);
}

TEST_F(LevelWithoutWallTest, AddWallRefusesTextThatIsNoOutline)
{
    struct
    {
        const char* text;
        const char* warning;
    } cases[] = {
        {"", "AddWall: wall points is not enough\n"},
        {"1,2", "AddWall: wall points is not enough\n"},
        {"   1,2   ", "AddWall: wall points is not enough\n"},
        {"1,2 3", "AddWall: invalid point found\n"},
        {"1,2 3,4,5", "AddWall: invalid point found\n"},
        {"1,2 ,,", "AddWall: invalid point found\n"},
    };
    // These values could not come from the texts below, so a refused text that still touched the
    // range would show up.
    m_pLevel->m_BatMinX = -7.0f;
    m_pLevel->m_BatMaxX = 7.0f;
    for (const auto& c : cases)
    {
        // Emptied for each text, so the one entry found afterwards must be this text's own
        // warning. A single point is too few, while a point without exactly two fields is invalid.
        m_Log.entries.clear();
        EXPECT_EQ(m_pLevel->AddWall(c.text), 0) << c.text;
        ASSERT_EQ(m_Log.entries.size(), 1u) << c.text;
        EXPECT_EQ(m_Log.entries[0], std::string("warning cLevel: ") + c.warning);
    }
    EXPECT_EQ(m_pLevel->m_WallId, 0);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Wall), 0) << "no wall is made from a bad text";
    EXPECT_EQ(m_pLevel->m_BatMinX, -7.0f);
    EXPECT_EQ(m_pLevel->m_BatMaxX, 7.0f);

    // Blanks repeat freely between points; numbers read as ToFloat reads them.
    const int id = m_pLevel->AddWall("  -10,0   5.5,x  20,-3 ");
    ASSERT_NE(id, 0);
    // A field that is no number still counts as a coordinate and reads as 0, so "5.5,x" becomes
    // (5.5, 0, 0).
    EXPECT_EQ(static_cast<const cWall*>(m_pLevel->GetObject(id))->GetPoints(),
              (Points{vec3(-10, 0, 0), vec3(5.5f, 0, 0), vec3(20, -3, 0)}));
    EXPECT_EQ(m_pLevel->m_BatMinX, -10.0f);
    EXPECT_EQ(m_pLevel->m_BatMaxX, 20.0f);
}

TEST_F(LevelWallTest, InsideTheWall)
{
    EXPECT_TRUE(m_pLevel->IsInsideWall(vec3(0, 0, 0)));
    EXPECT_TRUE(m_pLevel->IsInsideWall(vec3(0, -100, 0)));
    EXPECT_FALSE(m_pLevel->IsInsideWall(vec3(50, 0, 0)));
    EXPECT_FALSE(m_pLevel->IsInsideWall(vec3(0, 50, 0)));

    // A wall id that no longer names an object: nothing is inside.
    m_pLevel->RemoveObject(m_WallId);
    // Removal takes effect at the flush. The level is then left with an id that finds no object,
    // and the queries below answer false. This differs from an id of 0, which means there is no
    // wall and everything counts as inside.
    m_pLevel->FlushRemoved();
    EXPECT_FALSE(m_pLevel->IsInsideWall(vec3(0, 0, 0)));
    float distance = -1.0f;
    EXPECT_FALSE(m_pLevel->IntersectWall(&distance, vec3(0, 15, 0), vec3(-1, 0, 0)));
    vec3 min(1, 1, 1), max(2, 2, 2);
    EXPECT_FALSE(m_pLevel->GetWallBounds(&min, &max));
    // A failed query leaves the caller's vectors untouched.
    EXPECT_EQ(min, vec3(1, 1, 1));
}

TEST_F(LevelWithoutWallTest, WithoutAWallEverythingIsInsideAndNothingIsMet)
{
    // An id of 0 sets no limit, so even a far away point is accepted.
    EXPECT_TRUE(m_pLevel->IsInsideWall(vec3(1000, -1000, 0)));
    float distance = -1.0f;
    EXPECT_FALSE(m_pLevel->IntersectWall(&distance, vec3(), vec3(1, 0, 0)));
    vec3 min(1, 1, 1), max(2, 2, 2);
    EXPECT_FALSE(m_pLevel->GetWallBounds(&min, &max));
    EXPECT_EQ(min, vec3(1, 1, 1));
    EXPECT_EQ(max, vec3(2, 2, 2));
}

TEST_F(LevelWallTest, RaysMeetTheFirstSegmentInOutlineOrder)
{
    // The distance is the factor t in from + t * direction, and the direction is not normalised:
    // with (0, 2, 0) the top at y = 40 is reached at t = 20. Segments are tried as left, top,
    // right and the first one met wins, so a ray from x = 60 going left reports 100 for the left
    // side and not 20 for the right.
    struct
    {
        vec3 from, direction;
        bool hit;
        float distance;
    } cases[] = {
        {vec3(0, 15, 0), vec3(-1, 0, 0), true, 40.0f},
        {vec3(0, 15, 0), vec3(1, 0, 0), true, 40.0f},
        {vec3(0, 0, 0), vec3(0, 1, 0), true, 40.0f},
        {vec3(0, 0, 0), vec3(0, 2, 0), true, 20.0f},  // in multiples of the direction
        {vec3(0, 0, 0), vec3(0, -1, 0), false, 0.0f}, // out through the open bottom
        {vec3(0, 0, 0), vec3(0, 0, 1), false, 0.0f},  // no x-y direction
        // Entering from the right, the right side is nearer, but the left side comes first in order.
        {vec3(60, 0, 0), vec3(-1, 0, 0), true, 100.0f},
        // Behind the start does not count: only the top and the right side lie ahead.
        {vec3(-60, 0, 0), vec3(-1, 0, 0), false, 0.0f},
    };
    for (const auto& c : cases)
    {
        float distance = -1.0f;
        EXPECT_EQ(m_pLevel->IntersectWall(&distance, c.from, c.direction), c.hit) << c.from.x << "," << c.from.y;
        // The distance has a meaning only after a hit, so it is not checked for a miss.
        if (c.hit)
        {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.from.x << "," << c.from.y;
        }
    }
    EXPECT_TRUE(m_pLevel->IntersectWall(nullptr, vec3(0, 15, 0), vec3(-1, 0, 0))) << "the distance is optional";
}

TEST_F(LevelWallTest, WallBoundsAreTheOutlinesExtents)
{
    vec3 min, max;
    ASSERT_TRUE(m_pLevel->GetWallBounds(&min, &max));
    EXPECT_EQ(min, vec3(-40, -40, 0));
    EXPECT_EQ(max, vec3(40, 40, 0));
}

TEST_F(LevelWithoutWallTest, DeathOfABrickCountsForTheStatistics)
{
    // Null is the one argument here that gives false. The objects below give true whether or not
    // they are counted.
    EXPECT_FALSE(m_pLevel->OnObjectDeath(nullptr));
    struct
    {
        unsigned type;
        int counted;
    } cases[] = {
        {cObject::e_Brick, 1}, {cObject::e_Gate, 1},  {cObject::e_Flak, 1},
        {cObject::e_Ball, 0},  {cObject::e_Guard, 0}, {cObject::e_MeshBreak, 0},
    };
    for (const auto& c : cases)
    {
        // Reset for each case, so a count can't carry over from the type before it. Gates and
        // flaks count as bricks.
        m_Services.statistics.m_BricksDestroyed = 0;
        cObject* object = AddStandIn(c.type, vec3());
        EXPECT_TRUE(m_pLevel->OnObjectDeath(object)) << std::hex << c.type;
        EXPECT_EQ(m_Services.statistics.m_BricksDestroyed, c.counted) << std::hex << c.type;
    }
    // Without services nothing is counted and nothing breaks.
    SetGameServices(nullptr);
    EXPECT_TRUE(m_pLevel->OnObjectDeath(AddStandIn(cObject::e_Brick, vec3())));
    // The services are set through a free function and not on the level, so the fixture's own are
    // put back before the test ends.
    SetGameServices(&m_Services);
}

TEST_F(LevelWithoutWallTest, BonusPictureNames)
{
    // Kinds 12, 28 and 34 lie between named ones and get the same fallback name as kinds far
    // outside, such as -1 or 1 << 30. A caller therefore need not check a kind before asking for
    // its name.
    struct
    {
        int kind;
        const char* name;
    } cases[] = {
        {1, "bonus_speed_down"},    {2, "bonus_magnet"},         {4, "bonus_enlarge_bat"},
        {11, "bonus_life"},         {13, "bonus_robot_score"},   {17, "bonus_flamer"},
        {19, "bonus_cannon"},       {26, "bonus_invisible_bricks"}, {27, "bonus_blink_ball"},
        {29, "bonus_drunk_ball"},   {33, "bonus_help"},          {35, "bonus_flaks_off"},
        {36, "bonus_jumping_bricks"}, {0, "bonus_unknown"},     {12, "bonus_unknown"},
        {28, "bonus_unknown"},      {34, "bonus_unknown"},       {37, "bonus_unknown"},
        {-1, "bonus_unknown"},      {1 << 30, "bonus_unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_pLevel->GetBonusName(c.kind), c.name) << c.kind;
}

} // namespace

namespace
{

class LevelFlakTest : public orv_test::cEmptyLevelTest
{
protected:
    // Lists the flak ids in the order the requests were queued. An id of 0 marks a request meant
    // for any flak.
    static std::vector<int> Addressed()
    {
        std::vector<int> flaks;
        for (const cFlakRequest& r : GetFlakRequests())
            flaks.push_back(r.flakId);
        return flaks;
    }
};

TEST_F(LevelFlakTest, PickedAttacksGoToTheFlaksInTurn)
{
    const int a = static_cast<int>(AddStandIn(cObject::e_Flak, vec3())->GetId());
    AddStandIn(cObject::e_Brick, vec3());
    const int b = static_cast<int>(AddStandIn(cObject::e_Flak, vec3())->GetId());
    const int c = static_cast<int>(AddStandIn(cObject::e_Flak, vec3())->GetId());
    // Four picks go to a, b, c and, after wrapping round, a again, which leaves b next. The
    // unpicked request for 78 does not use up that turn, so 79 goes to b.
    for (int i = 0; i < 4; ++i)
        m_pLevel->FlakAttack(77, true);
    m_pLevel->FlakAttack(78, false); // any flak; the turn stays
    m_pLevel->FlakAttack(79, true);
    EXPECT_EQ(Addressed(), (std::vector<int>{a, b, c, a, 0, b}));
    const cFlakRequest& first = GetFlakRequests().front();
    EXPECT_EQ(first.kind, 2);
    EXPECT_EQ(first.bonusKind, 0);
    EXPECT_EQ(first.targetId, 77);
    EXPECT_EQ(first.targetPos, vec3());
    EXPECT_EQ(GetFlakRequests()[4].targetId, 78);

    // A flak queued for removal is out of the turn.
    m_pLevel->RemoveObject(b);
    // With b queued for removal the candidates are a and c, so index 1 now means c. That is the
    // last of them, so the index wraps to 0.
    m_pLevel->m_FlakIndex = 1;
    m_pLevel->FlakAttack(80, true);
    EXPECT_EQ(GetFlakRequests().back().flakId, c);
    EXPECT_EQ(m_pLevel->m_FlakIndex, 0);
}

TEST_F(LevelFlakTest, WithoutFlaksAPickedAttackIsForAnyAndTheTurnRestarts)
{
    // An index left over from earlier flaks must not be used when there are none. The request
    // falls back to id 0 and the index starts again.
    m_pLevel->m_FlakIndex = 2;
    m_pLevel->FlakAttack(5, true);
    EXPECT_EQ(Addressed(), std::vector<int>{0});
    EXPECT_EQ(m_pLevel->m_FlakIndex, 0);
}

TEST_F(LevelFlakTest, PickingLeavesACallersSearchWhereItIs)
{
    const unsigned first = AddStandIn(cObject::e_Brick, vec3())->GetId();
    const unsigned second = AddStandIn(cObject::e_Brick, vec3())->GetId();
    AddStandIn(cObject::e_Flak, vec3());
    // FindFirst and FindNext share one search position kept by the level. FlakAttack must look for
    // flaks without them, or a caller attacking in the middle of its own search would lose its
    // place.
    EXPECT_EQ(m_pLevel->FindFirst(cObject::e_Brick)->GetId(), first);
    m_pLevel->FlakAttack(1, true);
    EXPECT_EQ(m_pLevel->FindNext()->GetId(), second);
}

TEST_F(LevelFlakTest, QueueHoldsAtMostFiveHundredAndOneAndTheLevelClearEmptiesIt)
{
    // Targets 0 to 500 fill the queue and the 99 requests after them are dropped, so the newest
    // entry stays at 500 and older ones are not pushed out.
    for (int i = 0; i < 600; ++i)
        m_pLevel->FlakAttack(i, false);
    EXPECT_EQ(GetFlakRequests().size(), 501u);
    EXPECT_EQ(GetFlakRequests().back().targetId, 500);
    // Set to something other than 0, so that the reset done by Clear can be seen.
    m_pLevel->m_FlakIndex = 3;
    m_pLevel->Clear();
    EXPECT_TRUE(GetFlakRequests().empty());
    EXPECT_EQ(m_pLevel->m_FlakIndex, 0);
}

} // namespace

namespace
{

// A brick that answers with another type id of the brick family.
class cTypedBrick : public cBrick
{
public:
    cTypedBrick(cLevel* level, unsigned type) : cBrick(level), m_Type(type) {}
    // The level tells the brick kinds apart by this value, so a test can pose as a gate or a flak
    // without building one.
    unsigned GetType() const override { return m_Type; }
    // Dying without what a brick's death does.
    void MarkDying() { m_State = e_Death; }

private:
    unsigned m_Type;
};

class LevelBrickTest : public orv_test::cEmptyLevelTest
{
protected:
    // A strike above 0 makes the brick damaged and a strike of 0 leaves it whole. The defaults
    // give a plain brick in the static collision list.
    cTypedBrick* Brick(float strength, float strike, int listKind = cObject::e_ListStatic, unsigned type = cObject::e_Brick)
    {
        cTypedBrick* brick = new cTypedBrick(m_pLevel, type);
        brick->SetStrength(strength);
        brick->SetStrike(strike);
        brick->SetListKind(listKind);
        return brick;
    }
};

TEST_F(LevelBrickTest, TargetBricksAreTheOnesToDestroy)
{
    // All the conditions must hold together: strength above 0, a place in a collision list and a
    // type other than gate or flak. Each refused row breaks just one of them.
    struct
    {
        float strength;
        int listKind;
        unsigned type;
        bool target;
    } cases[] = {
        {1.0f, cObject::e_ListStatic, cObject::e_Brick, true},
        {0.5f, cObject::e_ListMoving, cObject::e_ExplBrick, true},
        {0.0f, cObject::e_ListStatic, cObject::e_Brick, false},        // a one-way or magnet brick
        {1.0f, cObject::e_ListNone, cObject::e_Brick, false},          // out of the collision lists
        {5.0f, cObject::e_ListStatic, cObject::e_Gate, false},         // whatever its strength
        {5.0f, cObject::e_ListStatic, cObject::e_Flak, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_pLevel->IsTargetBrick(Brick(c.strength, 0.0f, c.listKind, c.type)), c.target)
            << std::hex << c.type << " strength " << c.strength << " list " << c.listKind;
    EXPECT_FALSE(m_pLevel->IsTargetBrick(nullptr));
    EXPECT_FALSE(m_pLevel->IsTargetBrick(AddStandIn(cObject::e_Ball, vec3())));
}

TEST_F(LevelBrickTest, RandomBrickIsADamagedOneDrawnOnce)
{
    // Without a candidate the result is 0, which is not the id of any object.
    EXPECT_EQ(m_pLevel->GetRandomBrick(), 0);
    Brick(3.0f, 0.0f);                                   // whole
    const int a = static_cast<int>(Brick(3.0f, 1.0f)->GetId());
    Brick(3.0f, 2.0f)->MarkDying();
    // A damaged gate can be drawn, although IsTargetBrick would refuse it.
    const int b = static_cast<int>(Brick(3.0f, 2.0f, cObject::e_ListStatic, cObject::e_Gate)->GetId());
    cTypedBrick* leaving = Brick(3.0f, 1.0f);
    // Queueing the removal is enough to rule the brick out; no flush is needed first.
    m_pLevel->RemoveObject(leaving->GetId());
    const int c = static_cast<int>(Brick(3.0f, 0.5f)->GetId());
    const int damaged[] = {a, b, c};
    for (uint32_t seed : {0u, 1u, 2u, 12345u, 0xFFFFFFFFu})
    {
        orv_test::cSeededRandom random(seed);
        const uint32_t next = seed * 69069u + 1u;
        // The candidates are counted in the order they were made. Seed 0 steps to 1, and 1 % 3
        // picks b. Seed 1 steps to 69070, whose low 15 bits are 3534, and 3534 % 3 = 0 picks a.
        EXPECT_EQ(m_pLevel->GetRandomBrick(), damaged[(next & 0x7FFFu) % 3]) << seed;
        EXPECT_EQ(g_RandomSeed, next) << "one step";
    }
}

} // namespace
