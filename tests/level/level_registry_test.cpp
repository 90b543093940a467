/*
 * Checks how a level registers its objects, finds them by id and kind, and deletes them. An object
 * gets its id when it is made, leaves kind searches as soon as it is queued for removal, and is
 * deleted at the next flush or clear. Failed lookups and finished searches return a null object
 * that belongs to the level, so the tests compare with that pointer and not with nullptr. Scripted
 * destructors and tick handlers call back into the level to test changes made in the middle of a
 * flush, a clear or a walk.
 */
#include <gtest/gtest.h>

#include "fixtures/scripted_objects.h"
#include "level/level.h"
#include "objects/object.h"

namespace
{

using orv_test::cScriptedObject;
using RegistryTest = orv_test::cLevelTest;

// Collects the ids in the order in which the level's iterator visits the objects.
std::vector<unsigned> Walk(cLevel& level)
{
    std::vector<unsigned> ids;
    for (cLevel::iterator it = level.Begin(); it != level.End(); ++it)
        ids.push_back((*it)->GetId());
    return ids;
}

TEST_F(RegistryTest, OnlyTheNullObject)
{
    cObject* null = m_pLevel->GetNullObject();
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(m_pLevel->Begin() == m_pLevel->End());
    EXPECT_EQ(m_pLevel->CountObjects(0), 0);
    // Kind 0 stands for all objects in CountObjects, yet here even a search for it ends at the
    // null object, which does not count as a match.
    for (unsigned kind : {0u, 1u, 0x80000000u, 0x40000000u})
        EXPECT_EQ(m_pLevel->FindFirst(kind), null) << kind;
    EXPECT_EQ(m_pLevel->FindNext(), null) << "after a search that found nothing";
    EXPECT_EQ(m_pLevel->GetObject(0), null);
    EXPECT_EQ(m_pLevel->GetObject(7), null);
    // GetObject answers id 0 with the null object, but IsObject denies it, so IsObject is the call
    // that tells a real object from a missing one.
    EXPECT_FALSE(m_pLevel->IsObject(0));
    EXPECT_FALSE(m_pLevel->IsObject(7));
}

TEST_F(RegistryTest, LookupsAndKinds)
{
    cObject* null = m_pLevel->GetNullObject();
    cScriptedObject* ball = Make(cObject::e_Ball, 1);
    cScriptedObject* brick = Make(cObject::e_Brick, 2);
    cScriptedObject* gate = Make(cObject::e_Gate, 2);
    cScriptedObject* boss = Make(cObject::e_Boss, 1);
    cScriptedObject* guard = Make(cObject::e_Guard, 1);
    cScriptedObject* shell = Make(cObject::e_Shell, 1);

    EXPECT_EQ(m_pLevel->GetObject(ball->GetId()), ball);
    EXPECT_TRUE(m_pLevel->IsObject(gate->GetId()));
    EXPECT_EQ(m_pLevel->GetObject(99), null);
    // The objects were put into different lists, 1 and 2 in turn, but the walk follows their
    // registration and not their list.
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3, 4, 5, 6}), Walk(*m_pLevel)) << "registration order, null object left out";

    struct cCase
    {
        unsigned kind;
        std::vector<cObject*> found;
    };
    // A general kind also finds the more special ones: e_Brick finds brick and gate, while e_Gate
    // finds the gate alone. In the same way e_Robot finds boss and guard, and e_Boss only the
    // boss.
    for (const cCase& c : {cCase{cObject::e_Ball, {ball}}, cCase{cObject::e_Brick, {brick, gate}},
                           cCase{cObject::e_Gate, {gate}}, cCase{cObject::e_Robot, {boss, guard}},
                           cCase{cObject::e_Boss, {boss}}, cCase{cObject::e_GateRobot, {boss, guard}},
                           cCase{cObject::e_ShellBase, {shell}}, cCase{cObject::e_Bat, {}}})
    {
        std::vector<cObject*> found;
        for (cObject* o = m_pLevel->FindFirst(c.kind); o != null; o = m_pLevel->FindNext())
            found.push_back(o);
        EXPECT_EQ(found, c.found) << std::hex << c.kind;
        EXPECT_EQ(m_pLevel->CountObjects(c.kind), static_cast<int>(c.found.size())) << std::hex << c.kind;
    }
    EXPECT_EQ(m_pLevel->CountObjects(0), 6);
}

TEST_F(RegistryTest, QueuedObjectsLeaveSearchesAtOnceAndGoAtTheFlush)
{
    cObject* null = m_pLevel->GetNullObject();
    cScriptedObject* a = Make(cObject::e_Ball, 1, "a");
    cScriptedObject* b = Make(cObject::e_Ball, 1, "b");
    const unsigned aId = a->GetId();
    a->Remove();
    a->Remove(); // queued twice: deleted once
    // Ids that name nothing removable are ignored. RemoveObject takes a signed number, so a
    // negative one can arrive as well.
    m_pLevel->RemoveObject(0);   // the null object is never deleted
    m_pLevel->RemoveObject(555); // nor is anything for an unknown id
    m_pLevel->RemoveObject(-3);

    EXPECT_EQ(m_pLevel->FindFirst(cObject::e_Ball), b);
    EXPECT_EQ(m_pLevel->FindNext(), null);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Ball), 1);
    // Kind 0 counts both balls, the queued one included, while the count by kind above already
    // leaves it out.
    EXPECT_EQ(m_pLevel->CountObjects(0), 2) << "a queued object still counts among all";
    EXPECT_EQ(m_pLevel->GetObject(aId), a) << "and can still be looked up until the flush";
    EXPECT_TRUE(m_pLevel->IsObject(aId));

    m_pLevel->FlushRemoved();
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "a ~"), 1);
    EXPECT_EQ(m_pLevel->GetObject(aId), null);
    EXPECT_FALSE(m_pLevel->m_Moving.Contains(aId));
    EXPECT_TRUE(m_pLevel->m_Removed.empty());
    EXPECT_EQ(m_pLevel->GetNullObject(), null);
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Ball), 1);
}

TEST_F(RegistryTest, AFlushTakesWhatDestructorsQueueAndSearchesSurviveIt)
{
    cObject* null = m_pLevel->GetNullObject();
    cScriptedObject* group = Make(cObject::e_Group, 0, "group");
    cScriptedObject* member = Make(cObject::e_Brick, 2, "member");
    cScriptedObject* other = Make(cObject::e_Brick, 2, "other");
    const unsigned memberId = member->GetId();
    // The id is captured by value, so the destructor does not need the member's pointer. It queues
    // the member while the flush is already running, and the same flush has to delete it too.
    group->onDestroy = [this, memberId](cScriptedObject&) { m_pLevel->RemoveObject(static_cast<int>(memberId)); };

    EXPECT_EQ(m_pLevel->FindFirst(cObject::e_Brick), member); // the search stands on the member
    group->Remove();
    m_pLevel->FlushRemoved();
    EXPECT_EQ((std::vector<orv::string>{"group ~", "member ~"}), m_Journal);
    // The other brick would match, but the search has lost the object it stood on and does not go
    // on from there; only a new FindFirst reaches that brick.
    EXPECT_EQ(m_pLevel->FindNext(), null) << "a search whose object went ends";
    EXPECT_EQ(m_pLevel->FindFirst(cObject::e_Brick), other);
}

TEST_F(RegistryTest, ClearRestartsIdsAndDestructorsSeeOnlyLiveObjects)
{
    cObject* null = m_pLevel->GetNullObject();
    cScriptedObject* a = Make(cObject::e_Ball, 1, "a");
    cScriptedObject* b = Make(cObject::e_Brick, 2, "b");
    Make(cObject::e_Brick, 2, "c");
    const unsigned aId = a->GetId();
    // The third object made gets id 3, after a with 1 and b with 2.
    const unsigned cId = 3;
    std::vector<cObject*> seen;
    // b looks up a (deleted before it) and c (still to come), and removes c while the registry clears.
    b->onDestroy = [&](cScriptedObject&) {
        seen.push_back(m_pLevel->GetObject(aId));
        seen.push_back(m_pLevel->GetObject(cId));
        m_pLevel->RemoveObject(static_cast<int>(cId));
    };
    // Queued before the clear, so a is on the removal list and in the registry at once, and still
    // must be deleted only once.
    a->Remove();

    m_pLevel->Clear();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], null) << "a deleted object is not found";
    EXPECT_NE(seen[1], null) << "a live one is";
    EXPECT_EQ((std::vector<orv::string>{"a ~", "b ~", "c ~"}), m_Journal) << "each object deleted once";
    EXPECT_TRUE(m_pLevel->Begin() == m_pLevel->End());
    EXPECT_TRUE(m_pLevel->m_Moving.empty());
    EXPECT_TRUE(m_pLevel->m_Static.empty());
    EXPECT_EQ(m_pLevel->GetNullObject(), null);

    cScriptedObject* fresh = Make(cObject::e_Bat, 2, "fresh");
    EXPECT_EQ(fresh->GetId(), 1u) << "ids restart at 1";
    EXPECT_EQ(m_pLevel->GetObject(aId), fresh) << "an id kept from before the clear may name a new object";
    Make(cObject::e_Brick, 2, "new2");
    cScriptedObject* third = Make(cObject::e_Brick, 2, "new3");
    // The destructor of b queued id 3 during the clear. Had that request survived, this flush
    // would delete new3, which now holds the same id.
    m_pLevel->FlushRemoved();
    EXPECT_EQ(m_pLevel->GetObject(cId), third) << "a removal queued while clearing does not reach the new holder of the id";
    EXPECT_EQ(m_pLevel->FindFirst(cObject::e_Bat), fresh);
}

TEST_F(RegistryTest, WalksVisitObjectsMadeDuringThem)
{
    cScriptedObject* a = Make(cObject::e_Ball, 1, "a");
    int made = 0;
    a->onTick = [&](cScriptedObject&) {
        // The handler is copied to the child, and all copies share one counter. Object a makes the
        // first child, that child makes the second, and the second finds the counter at 2 and
        // makes none. New objects are registered behind the one being ticked, so the running walk
        // still comes to them.
        if (made++ < 2) Make(cObject::e_Bonus, 0, "child")->onTick = a->onTick;
    };
    m_pLevel->SetState(e_lvlPlaying);
    m_pLevel->Tick();
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Bonus), 2);
    for (cLevel::iterator it = m_pLevel->Begin(); it != m_pLevel->End(); ++it)
        EXPECT_EQ(static_cast<cScriptedObject*>(*it)->ticks, 1) << "new objects are ticked by the same walk";
}

} // namespace
