#include "objects/explosion.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/particle_holder.h"
#include "fixtures/level_fixtures.h"

namespace
{

using orv_test::cEmptyLevelTest;
using orv_test::cStandIn;

class ExplosionTest : public cEmptyLevelTest
{
protected:
    // Returns the explosion before its first tick, still in e_None; the caller must tick it twice
    // to get the blast.
    cExplosion* Explode(const vec3& pos, float radius)
    {
        cExplosion* explosion = new cExplosion(m_pLevel, radius);
        explosion->SetPos(pos);
        return explosion;
    }
    static const cAtlasPool& Pool() { return g_pParticles->m_pSystem->GetExplosion(); }
};

TEST_F(ExplosionTest, ThreeTicksFromBirthToRemoval)
{
    cStandIn* brick = AddStandIn(cObject::e_Brick, vec3(2, 0, 0));
    cExplosion* explosion = Explode(vec3(0, 0, 0), 5.0f);
    // Kept because the pointer must not be used once FlushRemoved has run, while the id can still
    // be looked up.
    const unsigned id = explosion->GetId();
    EXPECT_EQ(explosion->GetState(), cObject::e_None);
    EXPECT_EQ(explosion->GetType(), 6u);
    EXPECT_EQ(explosion->GetListKind(), cObject::e_ListNone);

    explosion->Tick(); // born and alive at once, nothing else yet
    EXPECT_EQ(explosion->GetState(), cObject::e_Life);
    EXPECT_TRUE(brick->hits.empty());
    EXPECT_EQ(Pool().GetEmitterCount(), 0u);

    explosion->Tick(); // the burst and the blast
    EXPECT_EQ(explosion->GetState(), cObject::e_Death);
    EXPECT_EQ(brick->hits, std::vector<unsigned>{cObject::e_Explosion});
    ASSERT_EQ(Pool().GetEmitterCount(), 1u);
    const cEmitter* burst = Pool().GetEmitter(0);
    // The particle sizes come from the blast radius: from 5 up to twice that, 10.
    EXPECT_EQ(burst->m_fSizeMin, 5.0f);
    EXPECT_EQ(burst->m_fSizeMax, 10.0f);
    EXPECT_EQ(burst->m_fRadius, 0.0f);
    EXPECT_TRUE(m_Services.sounds.empty());

    explosion->Tick(); // the sound, the report, the removal
    EXPECT_EQ(m_Services.sounds, std::vector<int>{34});
    EXPECT_EQ(brick->hits.size(), 1u) << "one blast only";
    // The count already leaves out an object queued for removal, before the flush makes its id
    // invalid.
    EXPECT_EQ(m_pLevel->CountObjects(cObject::e_Explosion), 0) << "queued for removal";
    m_pLevel->FlushRemoved();
    EXPECT_FALSE(m_pLevel->IsObject(id));
}

TEST_F(ExplosionTest, BlastHitsBricksRobotsAndTheBatWithinItsRadius)
{
    struct
    {
        unsigned type;
        vec3 pos;
        bool hit;
    } cases[] = {
        {cObject::e_Brick, vec3(3, 0, 0), true},        {cObject::e_Gate, vec3(0, 3, 0), true},
        {cObject::e_Flak, vec3(-3, 0, 0), true},        {cObject::e_Robot, vec3(0, -3, 0), true},
        {cObject::e_Guard, vec3(2, 2, 0), true},        {cObject::e_Boss, vec3(0, 0, 3), true},
        {cObject::e_Bat, vec3(5.5f, 0, 0), true},       // spheres of 5 and 1 touch up to 6 apart
        {cObject::e_Brick, vec3(6.5f, 0, 0), false},    // out of reach
        {cObject::e_Ball, vec3(1, 0, 0), false},        {cObject::e_Bonus, vec3(1, 0, 0), false},
        {cObject::e_Wall, vec3(1, 0, 0), false},        {cObject::e_Shell, vec3(1, 0, 0), false},
        {cObject::e_Laser, vec3(1, 0, 0), false},       {cObject::e_Group, vec3(1, 0, 0), false},
        {cObject::e_MeshBreak, vec3(1, 0, 0), false},   {cObject::e_Explosion, vec3(1, 0, 0), false},
        {cObject::e_Bullets, vec3(1, 0, 0), false},     {cObject::e_Reflector, vec3(1, 0, 0), false},
    };
    std::vector<cStandIn*> objects;
    // Pushed in the order of the table, so index i names the same case in both lists when the hits
    // are compared.
    for (const auto& c : cases)
        objects.push_back(AddStandIn(c.type, c.pos));
    // A brick one unit away would be hit like the first case; its state is the one thing that
    // spares it.
    cStandIn* dying = AddStandIn(cObject::e_Brick, vec3(1, 0, 0));
    dying->SetState(cObject::e_Death);
    // A real explosion, left unticked, so any change from e_None could come only from the blast.
    cExplosion* other = Explode(vec3(0, 0, 0), 5.0f); // overlaps, never hit

    cExplosion* explosion = Explode(vec3(0, 0, 0), 5.0f);
    explosion->Tick();
    // The second tick is the blast. Stopping here keeps the explosion from its removal on the
    // third.
    explosion->Tick();
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->hits.size(), cases[i].hit ? 1u : 0u) << std::hex << cases[i].type;
    EXPECT_TRUE(dying->hits.empty()) << "an object already dying is skipped";
    EXPECT_EQ(other->GetState(), cObject::e_None) << "the other explosion was not touched";
}

// A brick that, hit, makes another one next to it: the blast reaches objects made during its walk.
class cSpawningBrick : public cStandIn
{
public:
    // `made` points to a variable of the test, which must outlive the brick and start as null.
    cSpawningBrick(cLevel* level, cStandIn** made) : cStandIn(level, e_Brick, 1.0f), m_ppMade(made) {}
    void Collide(cObject* other) override
    {
        // The base call records the hit, which the test counts afterwards.
        cStandIn::Collide(other);
        // Once the slot is filled, a further hit makes nothing, so the test's pointer keeps naming
        // the first brick made.
        if (*m_ppMade) return;
        *m_ppMade = new cStandIn(GetLevel(), e_Brick, 1.0f);
        (*m_ppMade)->SetPos(vec3(1, 1, 0));
    }

private:
    cStandIn** m_ppMade;
};

TEST_F(ExplosionTest, BlastVisitsObjectsMadeDuringItsWalk)
{
    cStandIn* made = nullptr;
    cSpawningBrick* brick = new cSpawningBrick(m_pLevel, &made);
    cExplosion* explosion = Explode(vec3(0, 0, 0), 5.0f);
    explosion->Tick();
    explosion->Tick();
    EXPECT_EQ(brick->hits.size(), 1u);
    ASSERT_NE(made, nullptr);
    // The new brick, about 1.4 units from the centre, is struck once in the same walk that made
    // it. A walk over a list copied beforehand would leave this at 0.
    EXPECT_EQ(made->hits.size(), 1u);
}

TEST_F(ExplosionTest, SoundsTakeTurnsAcrossExplosions)
{
    for (int i = 0; i < 5; ++i)
    {
        // Explosions of radius 2 placed 100 apart cannot reach one another.
        cExplosion* explosion = Explode(vec3(100.0f * i, 0, 0), 2.0f);
        // All three ticks are needed, as the sound comes on the last.
        for (int tick = 0; tick < 3; ++tick)
            explosion->Tick();
    }
    // The turn wraps after 36: the fourth explosion plays 34 again and the fifth 35, which leaves
    // 36 as the next.
    EXPECT_EQ(m_Services.sounds, (std::vector<int>{34, 35, 36, 34, 35}));
    EXPECT_EQ(cExplosion::GetNextSound(), 36);
    cExplosion::ResetSoundForTests();
    EXPECT_EQ(cExplosion::GetNextSound(), 34);
}

} // namespace
