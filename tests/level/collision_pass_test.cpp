// The grid pass against the pass that tries every pair, on random fields: both must make the same
// responses in the same order, whatever the objects do in their responses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "fixtures/scripted_objects.h"
#include "graphics/body.h"
#include "graphics/bound.h"
#include "level/collision_pass.h"
#include "level/level.h"
#include "objects/object.h"

namespace
{

using orv_test::cJournal;
using CollisionPassTest = orv_test::cLevelTest;

// What an object does when the pass picks it as a party of a pair.
enum eResponse
{
    e_Nothing,
    e_Bounce,      // steps back along its velocity
    e_Grow,        // its first bound grows
    e_PushOther,   // the other party jumps elsewhere
    e_Spawn,       // a new mover joins next to it
    e_LeaveList,   // it leaves its list, or a mover turns static
    e_PushThird,   // an object of the field that is neither party jumps elsewhere
    e_DropThird,   // an object of the field that is neither party leaves its list
    e_SpawnFar,    // a new mover joins across the field
    e_ShakeField,  // every object of the field jumps a few units
    e_ResponseCount,
};

class cFieldObject : public cObject
{
public:
    cFieldObject(cLevel* level, int listKind, cJournal* journal) : cObject(level), m_pJournal(journal)
    {
        SetListKind(listKind);
    }
    int GetBoundCount() const override { return bare ? 0 : static_cast<int>(m_Body.GetBoundCount()); }
    cBound* GetBound(int index) override { return m_Body.GetBound(static_cast<unsigned>(index)); }
    bool GetCollisionReach(cCollisionReach* reach) override
    {
        return everywhere ? false : cObject::GetCollisionReach(reach);
    }
    void Collide(cObject* other) override;
    bool CollideChangesOnlyParties() const override { return response != e_PushThird && response != e_ShakeField; }
    void CommitMove() override
    {
        if (m_pJournal) m_pJournal->push_back(std::to_string(GetId()) + " commit");
        cObject::CommitMove();
    }

    cJournal* m_pJournal;
    cBody m_Body;
    vec3 velocity;
    int response = e_Nothing;
    bool bare = false;       // no bounds
    bool everywhere = false; // its reach is not told
    std::vector<cFieldObject*>* spawned = nullptr;
    std::vector<cFieldObject*>* field = nullptr; // the objects made with the field

private:
    // An object of the field that is neither party, or null; the same in both passes while their
    // journals agree.
    cFieldObject* Third(cObject* other) const;
};

void AddBound(cFieldObject* object, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Sizes from a bullet's to a wall's.
    const float size = 0.1f * std::pow(600.0f, unit(random));
    cBound* bound = nullptr;
    if (unit(random) < 0.5f)
        bound = new cSphere(&object->m_Body, "s", size * 0.5f);
    else
        bound = new cBox(&object->m_Body, "b", vec3(size, size * (0.2f + unit(random)), size));
    mat4& frame = bound->m_Frames.front();
    if (unit(random) < 0.4f) frame.SetRotationZ(unit(random) * 6.2832f);
    if (object->m_Body.GetBoundCount() > 1) frame.SetTranslation(vec3(unit(random) * 6 - 3, unit(random) * 6 - 3, 0));
}

cFieldObject* MakeObject(cLevel* level, cJournal* journal, std::mt19937& random, bool moving)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    cFieldObject* object = new cFieldObject(level, moving ? cObject::e_ListMoving : cObject::e_ListStatic, journal);
    AddBound(object, random);
    if (unit(random) < 0.2f) AddBound(object, random);
    object->SetPosXYZ(unit(random) * 120 - 60, unit(random) * 120 - 60, unit(random) * 4 - 2);
    if (moving && unit(random) < 0.8f)
    {
        // Some are fast enough to leave the field for good.
        const float speed = unit(random) < 0.1f ? 40.0f : 4.0f * unit(random);
        object->velocity = vec3(speed * (unit(random) - 0.5f), speed * (unit(random) - 0.5f), 0.0f);
    }
    object->response = static_cast<int>(unit(random) * e_ResponseCount) % e_ResponseCount;
    object->bare = unit(random) < 0.05f;
    object->everywhere = unit(random) < 0.03f;
    return object;
}

cFieldObject* cFieldObject::Third(cObject* other) const
{
    cFieldObject* third = (*field)[(GetId() * 13u + m_pJournal->size()) % field->size()];
    return third == this || third == other ? nullptr : third;
}

void cFieldObject::Collide(cObject* other)
{
    m_pJournal->push_back(std::to_string(GetId()) + " collide " + std::to_string(other->GetId()));
    switch (response)
    {
    case e_Bounce:
        velocity = -velocity;
        Move(velocity * 0.5f);
        break;
    case e_Grow:
        if (cSphere* sphere = dynamic_cast<cSphere*>(m_Body.GetBound(0))) sphere->m_Radius *= 1.5f;
        if (cBox* box = dynamic_cast<cBox*>(m_Body.GetBound(0))) box->m_Sizes = box->m_Sizes * 1.5f;
        break;
    case e_PushOther:
        other->SetPosXYZ(-other->GetPos().y, other->GetPos().x + 7.0f, 0.0f);
        break;
    case e_Spawn:
    case e_SpawnFar:
        if (spawned && spawned->size() < 40)
        {
            std::mt19937 random(GetId() * 7919u + static_cast<unsigned>(spawned->size()));
            cFieldObject* child = MakeObject(m_pLevel, m_pJournal, random, true);
            if (response == e_Spawn) child->SetPosXYZ(GetPos().x + 1.0f, GetPos().y, 0.0f);
            child->spawned = spawned;
            child->field = field;
            spawned->push_back(child);
        }
        break;
    case e_PushThird:
        if (cFieldObject* third = Third(other)) third->SetPosXYZ(-third->GetPos().y, third->GetPos().x + 7.0f, 0.0f);
        break;
    case e_ShakeField:
        for (cFieldObject* object : *field)
            object->SetPosXYZ(object->GetPos().x + 6.0f, object->GetPos().y - 3.0f, object->GetPos().z);
        break;
    case e_DropThird:
        if (cFieldObject* third = Third(other)) third->SetListKind(e_ListNone);
        break;
    case e_LeaveList:
        SetListKind(GetListKind() == e_ListMoving && GetId() % 2 == 0 ? e_ListStatic : e_ListNone);
        break;
    default:
        break;
    }
}

// A field made from `seed`, stepped `steps` times with one pass each: the journal of every response
// and commit.
cJournal Play(cLevel* level, unsigned seed, int steps, bool everyPair)
{
    level->Clear();
    cJournal journal;
    std::mt19937 random(seed);
    std::vector<cFieldObject*> objects;
    std::vector<cFieldObject*> spawned;
    const int count = 20 + static_cast<int>(random() % 180);
    for (int i = 0; i < count; ++i)
    {
        objects.push_back(MakeObject(level, &journal, random, random() % 3 == 0));
        objects.back()->spawned = &spawned;
        objects.back()->field = &objects;
    }
    for (int step = 0; step < steps; ++step)
    {
        for (std::vector<cFieldObject*>* list : {&objects, &spawned})
            for (cFieldObject* object : *list)
                if (object->GetListKind() == cObject::e_ListMoving) object->Move(object->velocity);
        if (everyPair)
            cCollisionPass::RunEveryPair(*level);
        else
            level->Collide();
    }
    return journal;
}

TEST_F(CollisionPassTest, TheGridMakesTheResponsesOfEveryPairInTheSameOrder)
{
    size_t contacts = 0;
    for (unsigned seed = 1; seed <= 30; ++seed)
    {
        const cJournal grid = Play(m_pLevel, seed, 8, false);
        const cJournal everyPair = Play(m_pLevel, seed, 8, true);
        ASSERT_EQ(everyPair, grid) << "seed " << seed;
        for (const orv::string& line : grid)
            contacts += line.find("collide") != orv::string::npos;
    }
    EXPECT_GT(contacts, 1000u) << "the fields must make plenty of contacts to compare";
}

TEST_F(CollisionPassTest, ObjectsFarOutsideTheFieldStillMeet)
{
    // Two movers far beyond the statics' field meet each other; a third, as far off elsewhere, meets none.
    cJournal journal;
    cFieldObject* brick = new cFieldObject(m_pLevel, cObject::e_ListStatic, &journal);
    new cBox(&brick->m_Body, "b", vec3(4, 2, 2));
    cFieldObject* far[3];
    for (cFieldObject*& mover : far)
    {
        mover = new cFieldObject(m_pLevel, cObject::e_ListMoving, &journal);
        new cSphere(&mover->m_Body, "s", 1.0f);
    }
    far[0]->SetPosXYZ(5000.0f, -3000.0f, 0.0f);
    far[1]->SetPosXYZ(5001.5f, -3000.0f, 0.0f);
    far[2]->SetPosXYZ(5000.0f, 3000.0f, 0.0f);
    journal.clear();
    m_pLevel->Collide();
    const std::string a = std::to_string(far[0]->GetId()), b = std::to_string(far[1]->GetId());
    EXPECT_EQ((cJournal{a + " collide " + b, b + " collide " + a, a + " commit", b + " commit",
                        std::to_string(far[2]->GetId()) + " commit"}),
              journal);
}

TEST_F(CollisionPassTest, AnObjectTellsWhereItsTestReaches)
{
    // A box turned by 90 degrees reaches along y, its sweep covers where it started, and its growth
    // is half its smallest size; turned by 45 degrees, a grown box reaches beyond its corners.
    cFieldObject& turned = *new cFieldObject(m_pLevel, cObject::e_ListNone, nullptr);
    cBox* box = new cBox(&turned.m_Body, "b", vec3(4, 2, 2));
    box->m_Frames.front().SetRotationZ(1.5707964f);
    turned.SetPosXYZ(10, 20, 0);
    turned.Move(vec3(3, 0, 0));
    cCollisionReach reach;
    ASSERT_TRUE(turned.GetCollisionReach(&reach));
    EXPECT_NEAR(reach.box[0], 9.0f, 1e-4f);
    EXPECT_NEAR(reach.box[1], 18.0f, 1e-4f);
    EXPECT_NEAR(reach.box[2], 14.0f, 1e-4f);
    EXPECT_NEAR(reach.box[3], 22.0f, 1e-4f);
    EXPECT_NEAR(reach.grow, 1.0f, 1e-6f);
    EXPECT_NEAR(reach.corner[0], 0.0f, 1e-4f);
    box->m_Frames.front().SetRotationZ(0.7853982f);
    ASSERT_TRUE(turned.GetCollisionReach(&reach));
    EXPECT_NEAR(reach.corner[0], 0.41421f, 1e-4f);
    EXPECT_NEAR(reach.corner[1], 0.41421f, 1e-4f);

    box->m_Frames.front().SetScaling(2, 2, 2);
    EXPECT_FALSE(turned.GetCollisionReach(&reach)) << "a scaled box's tests do not stay inside its corners";
    // A size grown past a float's range has no box (its depth times the zero terms of a turn is not
    // a number, which a minimum would pass over).
    box->m_Frames.front().SetRotationZ(0.7853982f);
    box->m_Sizes = vec3(2, 2, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(turned.GetCollisionReach(&reach));

    cFieldObject* none = new cFieldObject(m_pLevel, cObject::e_ListNone, nullptr);
    ASSERT_TRUE(none->GetCollisionReach(&reach));
    EXPECT_GT(reach.box[0], reach.box[2]);
}

TEST_F(CollisionPassTest, ASweepPastTheCornerOfATurnedBoxIsStillTried)
{
    // The sweep grows the box in its own axes, so a ball passing off its corner, outside the box and
    // the ball's boxes, still touches it.
    cJournal journal;
    cFieldObject* brick = new cFieldObject(m_pLevel, cObject::e_ListStatic, &journal);
    new cBox(&brick->m_Body, "b", vec3(2, 2, 2));
    brick->m_Body.GetBound(0)->m_Frames.front().SetRotationZ(0.7853982f);
    cFieldObject* ball = new cFieldObject(m_pLevel, cObject::e_ListMoving, &journal);
    new cSphere(&ball->m_Body, "s", 1.0f);
    ball->SetPosXYZ(2.6f, -0.05f, 0.0f);
    ball->Move(vec3(0.0f, 0.1f, 0.0f));
    journal.clear();
    cCollisionPass::RunEveryPair(*m_pLevel);
    ASSERT_EQ(journal.size(), 3u) << "the exact test meets the corner";
    journal.clear();
    ball->SetPosXYZ(2.6f, -0.05f, 0.0f);
    ball->Move(vec3(0.0f, 0.1f, 0.0f));
    journal.clear();
    m_pLevel->Collide();
    EXPECT_EQ(journal.size(), 3u);
}

} // namespace
