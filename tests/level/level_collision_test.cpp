/*
 * Runs single collision passes over scripted objects and compares the journal of responses and
 * commits, entry by entry, with the expected order. A test fills an object's hits with the ids its
 * sweep touches and their distances, then calls Collide. In the pass each mover takes its turn in
 * list order: it finds the nearest candidate that both sides accept, both of them answer, and the
 * mover commits. List kind 1 puts an object among the movers, 2 among the statics and 0 in
 * neither. Objects must be made before hits are set, because hits are keyed by object id.
 */
#include <gtest/gtest.h>

#include <map>

#include "fixtures/scripted_objects.h"
#include "level/level.h"
#include "objects/object.h"

namespace
{

using orv_test::cJournal;
using orv_test::cScriptedObject;
using CollisionTest = orv_test::cLevelTest;

// Movers a and b, then statics s1 and s2, in that order of joining their lists.
struct cScene
{
    cScriptedObject *a, *b, *s1, *s2;
    // Any name other than a, b and s1 gives s2, so a misspelt name in a case would quietly script
    // the wrong object.
    cScriptedObject* ByName(const orv::string& name) const
    {
        return name == "a" ? a : name == "b" ? b : name == "s1" ? s1 : s2;
    }
};

TEST_F(CollisionTest, TheNearestCandidateAnswers)
{
    struct cCase
    {
        const char* what;
        std::map<orv::string, float> aHits; // a's sweep touches these at these distances
        std::map<orv::string, float> bHits;
        cJournal expected;
    };
    // A pair is settled in the earlier mover's turn. When only b's sweep touches a, the answer
    // still comes as "a collide b", and b merely commits later. When a itself touches b at 6, b's
    // own distance of 1 is not asked for, so s2 at 5 wins.
    const cCase cases[] = {
        {"nothing touches: both still commit", {}, {}, {"a commit", "b commit"}},
        {"the nearer static", {{"b", 5}, {"s1", 3}}, {}, {"a collide s1", "s1 collide a", "a commit", "b commit"}},
        {"a tie keeps the earlier: moving before static", {{"b", 2}, {"s1", 2}}, {},
         {"a collide b", "b collide a", "a commit", "b commit"}},
        {"a tie keeps the earlier in list order", {{"s1", 4}, {"s2", 4}}, {},
         {"a collide s1", "s1 collide a", "a commit", "b commit"}},
        {"the later mover's own sweep counts for the pair", {}, {{"a", 1}},
         {"a collide b", "b collide a", "a commit", "b commit"}},
        {"the reverse test only when the first finds nothing nearer", {{"b", 6}, {"s2", 5}}, {{"a", 1}},
         {"a collide s2", "s2 collide a", "a commit", "b commit"}},
        {"one static chosen by two movers answers both", {{"s2", 1}}, {{"s2", 9}},
         {"a collide s2", "s2 collide a", "a commit", "b collide s2", "s2 collide b", "b commit"}},
    };
    for (const cCase& c : cases)
    {
        m_pLevel->Clear();
        m_Journal.clear();
        // Braced initialisers run from left to right, so the objects join their lists as a, b, s1,
        // s2. The tie cases depend on that order.
        const cScene scene{Make(1, 1, "a"), Make(1, 1, "b"), Make(0x80000000u, 2, "s1"), Make(0x80000000u, 2, "s2")};
        for (const auto& [name, dist] : c.aHits)
            scene.a->hits[scene.ByName(name)->GetId()] = dist;
        for (const auto& [name, dist] : c.bHits)
            scene.b->hits[scene.ByName(name)->GetId()] = dist;
        m_pLevel->Collide();
        EXPECT_EQ(c.expected, m_Journal) << c.what;
    }
}

TEST_F(CollisionTest, StaticObjectsAndObjectsWithoutBoundsNeverLead)
{
    cScriptedObject* a = Make(1, 1, "a");
    cScriptedObject* bare = Make(1, 1, "bare");
    cScriptedObject* s = Make(0x80000000u, 2, "s");
    cScriptedObject* flat = Make(0x80000000u, 2, "flat");
    s->hits[a->GetId()] = 1; // a static's own sweep is never asked
    // An object without bounds is passed over in both roles. It does not lead or commit although
    // its sweep would hit s, and a ignores it as a target although 0.5 would be the nearest hit.
    bare->boundCount = 0;
    bare->hits[s->GetId()] = 1;
    flat->boundCount = 0;
    a->hits[flat->GetId()] = 0.5f;
    a->hits[bare->GetId()] = 0.5f;
    m_pLevel->Collide();
    EXPECT_EQ((cJournal{"a commit"}), m_Journal) << "no bounds: not tested, and no commit either";
}

TEST_F(CollisionTest, BothSidesMustAgree)
{
    cScriptedObject* a = Make(1, 1, "a");
    cScriptedObject* s1 = Make(0x80000000u, 2, "s1");
    cScriptedObject* s2 = Make(0x80000000u, 2, "s2");
    a->hits[s1->GetId()] = 1;
    a->hits[s2->GetId()] = 2;
    // A refusal drops only that pair. The search goes on to s2 at distance 2 instead of leaving a
    // without a collision.
    a->refuse[s1->GetId()] = true; // a refuses s1
    m_pLevel->Collide();
    EXPECT_EQ((cJournal{"a collide s2", "s2 collide a", "a commit"}), m_Journal);
    m_Journal.clear();
    a->refuse.clear();
    s1->refuseAll = true; // s1 refuses a
    m_pLevel->Collide();
    EXPECT_EQ((cJournal{"a collide s2", "s2 collide a", "a commit"}), m_Journal);
}

TEST_F(CollisionTest, AHitTestThatTellsNoDistanceStillCounts)
{
    cScriptedObject* beam = Make(cObject::e_Laser, 1, "beam");
    cScriptedObject* s1 = Make(0x80000000u, 2, "s1");
    cScriptedObject* s2 = Make(0x80000000u, 2, "s2");
    // With no distance written, both statics count as hit at 0, the value the level sets
    // beforehand. That is a tie, so s1 wins as the earlier one.
    beam->writesDistance = false;
    beam->hits[s1->GetId()] = 0;
    beam->hits[s2->GetId()] = 0;
    m_pLevel->Collide();
    EXPECT_EQ((cJournal{"beam collide s1", "s1 collide beam", "beam commit"}), m_Journal);

    float distance = 123.0f;
    EXPECT_TRUE(m_pLevel->TestCollision(&distance, nullptr, nullptr, beam, s2));
    EXPECT_EQ(distance, 0.0f) << "the level sets the distance before every test";
}

TEST_F(CollisionTest, ResponsesMayMakeRemoveAndMoveObjects)
{
    cScriptedObject* a = Make(1, 1, "a");
    cScriptedObject* b = Make(1, 1, "b");
    cScriptedObject* c = Make(1, 1, "c");
    cScriptedObject* s = Make(0x80000000u, 2, "s");
    a->hits[s->GetId()] = 1;
    c->hits[s->GetId()] = 1;
    // The callback changes the mover list while Collide is walking it, so the walk has to cope
    // with emptied places and with new entries at the end.
    a->onCollide = [&](cScriptedObject&, cObject*) {
        b->SetListKind(0);                         // a later mover leaves during the pass
        c->SetListKind(2);                         // another moves over to the statics
        cScriptedObject* n = Make(1, 1, "n");      // and a new mover joins
        n->hits[s->GetId()] = 1;
        c->Remove();                               // queued only: it stays in the pass
    };
    m_pLevel->Collide();
    // b and c are gone from the movers before their turns, so neither leads nor commits, though c
    // would have hit s. The new mover n still gets its turn in this same pass.
    EXPECT_EQ((cJournal{"a collide s", "s collide a", "a commit", "n collide s", "s collide n", "n commit"}), m_Journal);
    EXPECT_EQ(m_pLevel->m_Moving.size(), 2u) << "the places left during the pass are closed up after it";
    EXPECT_EQ(m_pLevel->m_Moving[0], a->GetId());
    EXPECT_TRUE(m_pLevel->m_Static.Contains(c->GetId()));

    m_pLevel->FlushRemoved();
    EXPECT_FALSE(m_pLevel->m_Static.Contains(3));
}

TEST_F(CollisionTest, AnEarlierMoverLeavingDoesNotMakeThePassSkipALaterOne)
{
    cScriptedObject* a = Make(1, 1, "a");
    cScriptedObject* b = Make(1, 1, "b");
    Make(1, 1, "c");
    cScriptedObject* s = Make(0x80000000u, 2, "s");
    b->hits[s->GetId()] = 1;
    // If a's place were closed up at once, b would slide from index 1 to 0 and c from 2 to 1, and
    // the step to index 2 would miss c. The "c commit" entry proves it was reached.
    b->onCollide = [&](cScriptedObject&, cObject*) { a->SetListKind(0); };
    m_pLevel->Collide();
    EXPECT_EQ((cJournal{"a commit", "b collide s", "s collide b", "b commit", "c commit"}), m_Journal);
    EXPECT_EQ(m_pLevel->m_Moving.size(), 2u);
}

} // namespace
