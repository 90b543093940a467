/*
 * Pins down the base object's contract on a test level: ids and registry membership, jumps against
 * moves, list membership, state changes and the two contact queries. Most of it rests on one rule.
 * A jump (SetPos, SetPosXYZ) also sets the start of the step, while a move (Move, MoveXYZ) leaves
 * that start alone, so the order of these calls decides what a sweep covers. Two local subclasses
 * make hidden behaviour visible, one by logging the commit flag on placement and one by narrowing
 * the level's outline. The reflection helper is checked apart from this, as a table without a
 * level.
 */
#include "objects/object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/scripted_objects.h"
#include "graphics/bound.h"
#include "level/level.h"

namespace
{

using orv_test::cLevelTest;
using orv_test::cScriptedObject;
using orv_test::cSphereObject;

using ObjectTest = cLevelTest;

// Records whether its placement setter was reached through a move or directly.
class cPlacementProbe : public cObject
{
public:
    explicit cPlacementProbe(cLevel* level) : cObject(level) {}
    void SetPosXYZ(float x, float y, float z) override
    {
        // Read before the base call, so the entry shows the flag as an overriding setter finds it.
        // The base call must still follow, or the object would never be placed.
        seenCommitting.push_back(IsCommitting());
        cObject::SetPosXYZ(x, y, z);
    }
    // Turned in place, as robots and bricks turn themselves.
    void Turn(const mat4& rotation) { m_World = rotation * m_World; }
    // One entry per placement in call order: true for a jump, false for a move.
    std::vector<bool> seenCommitting;
};

// A level whose outline holds only the points with x below 10.
class cNarrowLevel : public cLevel
{
public:
    cNarrowLevel() : cLevel("narrow") {}
    bool IsInsideWall(const vec3& p) override { return p.x < 10.0f; }
};

// Ids count up from the null object's 0, so the first two objects get 1 and 2. Looking up a
// deleted id gives the null object, not a null pointer.
TEST_F(ObjectTest, IdsComeInSequenceAndTheDestructorLeavesRegistryAndLists)
{
    cObject* null = m_pLevel->GetNullObject();
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->GetId(), 0u);
    EXPECT_EQ(null->GetType(), 0u);
    EXPECT_EQ(null->GetBoundCount(), 0);

    cScriptedObject* a = Make(cObject::e_Ball, cObject::e_ListMoving);
    cScriptedObject* b = Make(cObject::e_Brick, cObject::e_ListStatic);
    EXPECT_EQ(a->GetId(), 1u);
    EXPECT_EQ(b->GetId(), 2u);
    EXPECT_EQ(a->GetLevel(), m_pLevel);
    EXPECT_EQ(a->GetState(), cObject::e_None);

    delete a;
    EXPECT_EQ(m_pLevel->GetObject(1), null);
    EXPECT_FALSE(m_pLevel->m_Moving.Contains(1));
    delete b;
    EXPECT_FALSE(m_pLevel->m_Static.Contains(2));
    // Both earlier objects are gone by now, yet the counter goes on from 2 to 3.
    EXPECT_EQ(Make(0, 0)->GetId(), 3u) << "ids are not reused before a clear";
}

TEST_F(ObjectTest, JumpsCommitAndMovesSweepFromTheStartOfTheStep)
{
    cPlacementProbe* probe = new cPlacementProbe(m_pLevel);
    probe->SetPosXYZ(1, 2, 3);
    EXPECT_EQ(probe->GetPrevious().GetTranslation(), vec3(1, 2, 3));

    probe->Move(vec3(4, 0, 0));
    EXPECT_EQ(probe->GetPos(), vec3(5, 2, 3));
    EXPECT_EQ(probe->GetPrevious().GetTranslation(), vec3(1, 2, 3)) << "a move keeps the start of the step";
    probe->MoveXYZ(0, 1, 0);
    EXPECT_EQ(probe->GetPrevious().GetTranslation(), vec3(1, 2, 3));
    // The flag is back on after a move; left off, the next jump would not reset the start of the
    // step.
    EXPECT_TRUE(probe->IsCommitting());

    probe->SetPos(vec3(9, 9, 9)); // a jump after a move: the sweep is lost
    EXPECT_EQ(probe->GetPrevious().GetTranslation(), vec3(9, 9, 9));

    // The four entries stand for SetPosXYZ, Move, MoveXYZ and SetPos. They also show that the
    // other three go through the virtual SetPosXYZ, so overriding that one setter is enough to see
    // them.
    EXPECT_EQ((std::vector<bool>{true, false, false, true}), probe->seenCommitting)
        << "a kind's setter sees moves with the commit flag off and jumps with it on";
}

TEST_F(ObjectTest, JumpsAndMovesKeepTheOrientation)
{
    cPlacementProbe* probe = new cPlacementProbe(m_pLevel);
    mat4 turned;
    turned.SetRotationZ(1.0f);
    probe->SetPosXYZ(1, 2, 3);
    const float c = std::cos(1.0f), s = std::sin(1.0f);
    // Turn changes the world matrix alone. The previous matrix can get the rotation only from the
    // jump that follows.
    probe->Turn(turned);
    probe->SetPos(vec3(4, 5, 6));
    probe->Move(vec3(1, 0, 0));
    const mat4& world = probe->GetWorld();
    // Elements 0, 1 and 4 hold the turn about z: cosine, sine and minus sine.
    EXPECT_FLOAT_EQ(world.m[0], c);
    EXPECT_FLOAT_EQ(world.m[1], s);
    EXPECT_FLOAT_EQ(world.m[4], -s);
    EXPECT_EQ(probe->GetPos(), vec3(5, 5, 6));
    EXPECT_FLOAT_EQ(probe->GetPrevious().m[0], c);
}

TEST_F(ObjectTest, TryMoveStaysInsideTheOutline)
{
    cNarrowLevel level;
    cObject* object = new cObject(&level);
    object->SetPosXYZ(5, 0, 0);
    // 5 + 6 = 11 fails the x < 10 outline, so the whole move is refused and the position stays.
    EXPECT_FALSE(object->TryMove(vec3(6, 0, 0)));
    EXPECT_EQ(object->GetPos(), vec3(5, 0, 0));
    // 5 + 4 = 9 is inside. The start of the step stays at 5, as with a plain move.
    EXPECT_TRUE(object->TryMove(vec3(4, 1, 0)));
    EXPECT_EQ(object->GetPos(), vec3(9, 1, 0));
    EXPECT_EQ(object->GetPrevious().GetTranslation(), vec3(5, 0, 0));
}

TEST_F(ObjectTest, ListKinds)
{
    cScriptedObject* a = Make(0, cObject::e_ListNone);
    // Kept apart because the id is still looked up after the object is deleted.
    const unsigned id = a->GetId();
    struct cStep
    {
        int kind;
        bool moving, fixed;
    };
    // Any other kind leaves the list it was in and is only stored; leaving it changes no list.
    for (const cStep& step : {cStep{1, true, false}, cStep{1, true, false}, cStep{2, false, true}, cStep{0, false, false},
                              cStep{2, false, true}, cStep{7, false, false}, cStep{0, false, false},
                              cStep{1, true, false}})
    {
        // One object runs through the whole sequence, so each step starts from the list the
        // previous one left. The repeated 1 checks rejoining, and going from 2 to 7 checks that an
        // unknown kind still leaves the static list.
        a->SetListKind(step.kind);
        EXPECT_EQ(a->GetListKind(), step.kind);
        EXPECT_EQ(m_pLevel->m_Moving.Contains(id), step.moving) << step.kind;
        EXPECT_EQ(m_pLevel->m_Static.Contains(id), step.fixed) << step.kind;
    }
    delete a;
    EXPECT_FALSE(m_pLevel->m_Moving.Contains(id)) << "the destructor leaves the list";

    cScriptedObject* b = Make(0, cObject::e_ListMoving);
    b->SetListKind(cObject::e_ListMoving);
    // Contains cannot tell one entry from two, so the entries are counted.
    size_t count = 0;
    for (size_t i = 0; i < m_pLevel->m_Moving.size(); ++i)
        count += m_pLevel->m_Moving[i] == b->GetId();
    EXPECT_EQ(count, 1u) << "joining twice lists once";

    cObject orphan(nullptr); // no level: nothing is listed and nothing breaks
    orphan.SetListKind(cObject::e_ListMoving);
    EXPECT_EQ(orphan.GetListKind(), cObject::e_ListNone);
}

TEST_F(ObjectTest, StateChanges)
{
    cScriptedObject* a = Make(0, 0);
    a->Tick();
    EXPECT_EQ(a->GetState(), cObject::e_Birth) << "the first tick leaves None";
    EXPECT_EQ(a->stateChanges, 1);
    a->Tick();
    EXPECT_EQ(a->stateChanges, 1);
    a->SetState(cObject::e_Birth);
    EXPECT_EQ(a->stateChanges, 1) << "the same state does not ask the kind";
    // While the kind refuses, the state stays at Birth; the same request goes through once the
    // refusal is lifted.
    a->refuseStates = true;
    a->SetState(cObject::e_Life);
    EXPECT_EQ(a->GetState(), cObject::e_Birth);
    a->refuseStates = false;
    a->SetState(cObject::e_Life);
    EXPECT_EQ(a->GetState(), cObject::e_Life);

    // Remove only queues the id. The object still exists and answers the calls below.
    a->Remove();
    ASSERT_EQ(m_pLevel->m_Removed.size(), 1u);
    EXPECT_EQ(m_pLevel->m_Removed[0], a->GetId());
    EXPECT_EQ(a->GetParams(), "");
    EXPECT_TRUE(a->SetParams("anything"));
}

TEST_F(ObjectTest, IntersectSweepsAndMeasuresFromTheStartOfTheStep)
{
    cSphereObject* mover = new cSphereObject(m_pLevel, 1.0f);
    cSphereObject* target = new cSphereObject(m_pLevel, 1.0f, cObject::e_ListStatic);
    cObject* bare = new cObject(m_pLevel);
    target->SetPosXYZ(10, 0, 0);
    mover->SetPosXYZ(0, 0, 0);
    // The centres are 10 apart and the radii add up to 2, so there is no contact yet.
    EXPECT_FALSE(mover->Intersect(nullptr, nullptr, nullptr, target));

    // The mover ends at x = 20, again 10 away from the target, so a test of the end position alone
    // would miss it.
    mover->MoveXYZ(20, 0, 0); // passes through the target during the step
    float dist = -1.0f;
    int own = -1;
    int other = -1;
    ASSERT_TRUE(mover->Intersect(&dist, &own, &other, target));
    EXPECT_FLOAT_EQ(dist, 10.0f) << "from where the bound started to the other's centre";
    EXPECT_EQ(own, 0);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(mover->Intersect(nullptr, nullptr, nullptr, target)) << "every output may be null";

    // The first touching pair wins, not the nearest: bound 1 of the target is the nearer one.
    target->AddSphere(1.0f, vec3(-5, 0, 0));
    // The added sphere sits at x = 10 - 5 = 5 and would give a distance of 5. The result stays at
    // 10 because bound 0 is found first.
    ASSERT_TRUE(mover->Intersect(&dist, &own, &other, target));
    EXPECT_EQ(other, 0);
    EXPECT_FLOAT_EQ(dist, 10.0f);

    EXPECT_FALSE(mover->Intersect(&dist, nullptr, nullptr, bare)) << "no bounds on the other side";
    EXPECT_FALSE(bare->Intersect(&dist, nullptr, nullptr, target)) << "no bounds on this side";
}

TEST_F(ObjectTest, FindContactTriesTheStepInFifths)
{
    // Contact while the centres are within 2.5 of each other: y from 7.5 to 12.5.
    cSphereObject* target = new cSphereObject(m_pLevel, 1.5f, cObject::e_ListStatic);
    target->SetPosXYZ(0, 10, 0);
    cSphereObject* mover = new cSphereObject(m_pLevel, 1.0f);
    vec3 normal;
    float remaining = -1.0f;
    int other = -1;

    struct cCase
    {
        float startY, endY;
        bool hit;
        float remaining;
        const char* what;
    };
    // From 0 to 20 the tested points are 4, 8 and so on. 8 is the first within 7.5 to 12.5, which
    // leaves three fifths of 20, or 12. From -2 to 8.5 a fifth is 2.1, so the fourth point, 6.4,
    // still misses and only the end touches.
    for (const cCase& c : {cCase{0, 20, true, 12.0f, "touching in the second fifth"},
                           cCase{7.5f, 17.5f, true, 8.0f, "touching in the first fifth: 4/5 left"},
                           cCase{-2, 8.5f, true, 0.0f, "touching in the last fifth"},
                           cCase{9, 9, true, 0.0f, "no movement: one test, nothing left"},
                           cCase{0, 5, false, 0.0f, "no touch"}})
    {
        // The jump has to come first: it sets the start of the step, and the move then spans
        // startY to endY.
        mover->SetPosXYZ(0, c.startY, 0);
        mover->MoveXYZ(0, c.endY - c.startY, 0);
        EXPECT_EQ(cObject::FindContact(mover, &normal, &remaining, &other, target), c.hit) << c.what;
        EXPECT_NEAR(remaining, c.remaining, 1e-4f) << c.what;
        if (c.hit)
        {
            EXPECT_EQ(other, 0);
            EXPECT_NEAR(normal.y, -1.0f, 1e-5f) << "from the other towards the mover: " << c.what;
        }
    }

    // A default bound on either side is no contact.
    cScriptedObject* scripted = Make(0, cObject::e_ListMoving);
    // The scripted object claims a hit by the target's id but has no real bound behind it.
    // FindContact must still answer false and give a zero normal, and it accepts a null output for
    // the remaining distance.
    scripted->hits[target->GetId()] = 1.0f;
    EXPECT_FALSE(cObject::FindContact(scripted, &normal, nullptr, target));
    EXPECT_EQ(normal, vec3(0, 0, 0));
}

TEST(ReflectOff, Table)
{
    struct cCase
    {
        vec3 d, n, expected;
    };
    for (const cCase& c : {cCase{{0, -1, 0}, {0, 1, 0}, {0, 1, 0}}, cCase{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
                           cCase{{1, -1, 0}, {0, 1, 0}, {1, 1, 0}}, cCase{{1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
                           cCase{{3, -2, 1}, {0, 0, 0}, {3, -2, 1}}, cCase{{-1, 0, 0}, {1, 0, 0}, {1, 0, 0}}})
    {
        // A direction that runs against the normal is mirrored as d - 2(d·n)n: {1, -1, 0} off {0,
        // 1, 0} has d·n = -1 and gives {1, 1, 0}. A direction already leaving, one along the
        // surface, and a zero normal all come back unchanged.
        const vec3 r = ReflectOff(c.d, c.n);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.z, c.expected.z);
    }
}

} // namespace
