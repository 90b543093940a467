// The gun's bullets: their quads, their flight and its ends, their swept hits through the level's
// pass, and the one draw call of the batch.
#include "objects/bullets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/level_fixtures.h"
#include "objects/ball_bat_fixture.h"
#include "objects/weapons_fixture.h"

namespace
{

using orv_test::cStandIn;
using orv_test::ExpectNear;

constexpr float c_fFrame = 1.0f / 60.0f;

class BulletsTest : public orv_test::cArenaTest
{
protected:
    void SetUp() override
    {
        orv_test::cArenaTest::SetUp();
        m_pLevel->SetState(e_lvlPlaying);
        // Sounds from the setup are dropped here, so a later exact comparison of the list sees
        // just what the gun plays.
        m_Services.sounds.clear();
    }
    // A gun of `owner` in e_Life, at the origin.
    cBullets* MakeGun(unsigned owner = 0)
    {
        cBullets* gun = new cBullets(m_pLevel, owner);
        gun->Tick();
        return gun;
    }
    // `quad` is the index of a quad's first vertex, not its number: the second quad is 6, the
    // third 12. `k` runs from 0 to 5 over its two triangles.
    static vec3 Corner(const cBullets& gun, int quad, int k)
    {
        return gun.GetVertices()[static_cast<size_t>(quad + k)].vPosition;
    }
    // Runs the whole level, so bullets fly and are also tested against other objects. Calling the
    // gun's own Update instead moves them without the level's collision pass, which is why the
    // Intersect test does that.
    void Pass(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_pLevel->Update(c_fFrame);
        }
    }
};

TEST_F(BulletsTest, AFiredBulletIsAStreakAlongTheMuzzle)
{
    cBullets* gun = MakeGun();
    EXPECT_EQ(gun->GetBoundCount(), 0) << "nothing flies yet";
    EXPECT_EQ(gun->GetVertices().size(), 600u);
    EXPECT_EQ(gun->GetSpeed(), gb().fSpeedGunBullet);
    // At zero speed Update still writes the quad but leaves the bullet where it was fired, so the
    // corners can be compared with the firing point.
    gun->SetSpeed(0.0f);
    gun->Fire(vec3(2, 3, 0));
    EXPECT_EQ(m_Services.sounds, std::vector<int>{20});
    EXPECT_EQ(gun->GetBoundCount(), 1);
    gun->Update(c_fFrame);
    // The streak is 2 wide and 8 long, centred on the bullet: x is 2 - 1 to 2 + 1 and y is 3 - 4
    // to 3 + 4.
    const vec3 expected[6] = {vec3(1, -1, 0), vec3(3, -1, 0), vec3(1, 7, 0),
                              vec3(1, 7, 0),  vec3(3, -1, 0), vec3(3, 7, 0)};
    for (int k = 0; k < 6; ++k)
        ExpectNear(Corner(*gun, 0, k), expected[k]);
    const float uv[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    for (int k = 0; k < 6; ++k)
    {
        // Reads the last of the 100 quads, vertices 594 to 599. No bullet has used it, so the
        // texture coordinates must be in place before a quad is taken.
        EXPECT_EQ(gun->GetVertices()[static_cast<size_t>(600 - 6 + k)].u, uv[k][0]) << k;
        EXPECT_EQ(gun->GetVertices()[static_cast<size_t>(600 - 6 + k)].v, uv[k][1]) << k;
    }

    // Sideways the streak turns with the direction.
    gun->Reset();
    gun->SetDirection(vec3(1, 0, 0));
    gun->Fire(vec3(0, 0, 0));
    gun->Update(c_fFrame);
    // With the muzzle up, corner 0 lies at (-1, -4) from the bullet. A quarter turn clockwise
    // takes it to (-4, 1), and corner 5 from (1, 4) to (4, -1).
    ExpectNear(Corner(*gun, 0, 0), vec3(-4, 1, 0));
    ExpectNear(Corner(*gun, 0, 5), vec3(4, -1, 0));
}

TEST_F(BulletsTest, QuadsAreTakenInOrderAndSharedOnceAllAreTaken)
{
    cBullets* gun = MakeGun();
    gun->Fire(vec3(0, 0, 0));
    gun->Fire(vec3(5, 0, 0));
    ASSERT_EQ(gun->GetBullets().size(), 2u);
    EXPECT_EQ(gun->GetBullets().front().quad, 0);
    EXPECT_EQ(gun->GetBullets().back().quad, 6) << "a second shot in the same frame takes the next quad";

    gun->Reset();
    // One shot more than the 600 / 6 = 100 quads, so the last has no free quad to take.
    for (int i = 0; i < 101; ++i)
        gun->Fire(vec3(static_cast<float>(i), 0, 0));
    EXPECT_EQ(gun->GetBullets().back().quad, 0) << "the hundred and first shares quad 0";
    EXPECT_EQ(gun->GetBullets().size(), 101u) << "and still flies";

    gun->Reset();
    EXPECT_TRUE(gun->GetBullets().empty());
    // A quad with its corners all at one point has no area, so it can stay in the batch and draw
    // nothing.
    for (const cMesh::cVertex& v : gun->GetVertices())
        ASSERT_EQ(v.vPosition, g_vZero);
    EXPECT_EQ(gun->GetBoundCount(), 0);
}

TEST_F(BulletsTest, BulletsEndAtTheDeathLineAndFarBeyondTheWall)
{
    cBullets* gun = MakeGun();
    gun->SetDirection(vec3(0, -1, 0));
    gun->Fire(vec3(0, m_pLevel->GetDeathLine() + 1.0f, 0));
    // The bullet covers about 0.83 units a frame, so it crosses the line one unit below it on the
    // second frame; ten leave ample room.
    Pass(10);
    EXPECT_TRUE(gun->GetBullets().empty()) << "below the death line";
    EXPECT_EQ(Corner(*gun, 0, 5), g_vZero) << "its quad is freed";

    // Up and away through the open bottom of an outline turned upside down: nothing stops them.
    m_pLevel->Clear();
    ASSERT_NE(m_pLevel->AddWall("-40,40 -40,-40 40,-40 40,40"), 0);
    // The old gun belonged to the level just cleared, so a new one is made and the old pointer is
    // not used again.
    gun = MakeGun();
    gun->Fire(vec3(0, 0, 0));
    const float reach = gun->GetReach();
    // The outline is 80 by 80, and its diagonal is about 113.1.
    EXPECT_GT(reach, 113.0f) << "beyond the diagonal of the wall";
    // Reach over speed gives seconds, and dividing by the frame time gives frames. Stopping two
    // short of the whole number keeps the bullet inside; the four frames after it end past the
    // reach, whatever the cast cut off.
    Pass(static_cast<int>(reach / gun->GetSpeed() / c_fFrame) - 2);
    EXPECT_EQ(gun->GetBullets().size(), 1u) << "still within its reach";
    Pass(4);
    EXPECT_TRUE(gun->GetBullets().empty());
    EXPECT_EQ(gun->GetBoundCount(), 0) << "out of the pairs again";

    // Without a wall the reach is fixed.
    m_pLevel->Clear();
    gun = MakeGun();
    EXPECT_EQ(gun->GetReach(), 1000.0f);
}

TEST_F(BulletsTest, AHitConsumesTheBulletButNeverHitsTheOwner)
{
    cStandIn* owner = AddStandIn(cObject::e_Bat, vec3(0, 10, 0), 2.0f);
    cStandIn* brick = AddStandIn(cObject::e_Brick, vec3(0, 10, 0), 2.0f);
    cStandIn* ball = AddStandIn(cObject::e_Ball, vec3(0, 10, 0), 2.0f);
    cBullets* gun = MakeGun(owner->GetId());
    EXPECT_FALSE(gun->CanCollide(owner));
    EXPECT_FALSE(gun->CanCollide(ball));
    for (unsigned type : {cObject::e_Brick, cObject::e_Gate, cObject::e_Robot, cObject::e_Boss,
                          cObject::e_Kamikaze, cObject::e_Wall, cObject::e_Bat})
    {
        // The list includes a bat that is not the owner: the owner is refused by its id, not for
        // being a bat.
        EXPECT_TRUE(gun->CanCollide(new cStandIn(m_pLevel, type, 1.0f))) << std::hex << type;
    }

    gun->Fire(vec3(0, 8.5f, 0));
    gun->Update(c_fFrame); // 0.83 units: not yet a sweep to test
    float distance = -1.0f;
    int own = -1;
    int other = -1;
    EXPECT_FALSE(gun->Intersect(&distance, &own, &other, brick)) << "below one unit of travel";
    gun->Update(c_fFrame);
    // The sweep is now long enough to hit, about 1.67 units, and the owner lies in its path. The
    // outputs may be null when the caller wants only the answer.
    EXPECT_FALSE(gun->Intersect(nullptr, nullptr, nullptr, owner));
    ASSERT_EQ(gun->GetBullets().size(), 1u) << "the owner's test left it";
    ASSERT_TRUE(gun->Intersect(&distance, &own, &other, brick));
    EXPECT_EQ(own, 0);
    EXPECT_EQ(other, 0);
    // The brick's centre at 10 less the start at 8.5 gives 1.5. Measured from 9.33, where the
    // first frame ended, it would be 0.67, so travel too short to test is kept for the next sweep.
    EXPECT_NEAR(distance, 1.5f, 1e-4f) << "from where the sweep began to the bound";
    EXPECT_TRUE(gun->GetBullets().empty()) << "consumed";
    // No Update has run since the hit, so Intersect itself must clear the quad.
    EXPECT_EQ(Corner(*gun, 0, 0), g_vZero);
    EXPECT_FALSE(gun->Intersect(nullptr, nullptr, nullptr, brick)) << "nothing left to hit";
}

TEST_F(BulletsTest, ThroughThePassABrickTakesTheHitAndTheWallStopsTheRest)
{
    cStandIn* brick = new cStandIn(m_pLevel, cObject::e_Brick, 2.0f, cObject::e_ListStatic);
    brick->SetPos(vec3(0, 20, 0));
    cBullets* gun = MakeGun();
    gun->Fire(vec3(0, 0, 0));
    // Ten units to the side, this bullet passes the brick of radius 2 and is the one left to reach
    // the wall.
    gun->Fire(vec3(10, 0, 0));
    // Thirty frames carry a bullet about 25 units, past the brick at 20.
    Pass(30);
    EXPECT_EQ(brick->hits, std::vector<unsigned>{cObject::e_Bullets});
    EXPECT_EQ(gun->GetBullets().size(), 1u);
    Pass(60);
    EXPECT_TRUE(gun->GetBullets().empty()) << "the top wall stops the other";
}

TEST_F(BulletsTest, AMoverAtTheGunsAnchorIsNotHitWhereNoBulletIs)
{
    // Robots before and after the gun in the moving list, each touching the bullet sphere where the
    // gun object stands (the origin), but not each other.
    cStandIn* before = new cStandIn(m_pLevel, cObject::e_Robot, 2.0f, cObject::e_ListMoving);
    // The centres are 4.1 apart, which leaves 0.1 between two robots of radius 2. Each surface is
    // just 0.05 from the origin, close enough for a bullet's sphere there.
    before->SetPos(vec3(-2.05f, 0, 0));
    cBullets* gun = MakeGun();
    cStandIn* after = new cStandIn(m_pLevel, cObject::e_Robot, 2.0f, cObject::e_ListMoving);
    after->SetPos(vec3(2.05f, 0, 0));
    auto shots = [](const cStandIn* robot)
    { return std::count(robot->hits.begin(), robot->hits.end(), cObject::e_Bullets); };
    // This bullet stays far from both robots, so a hit on either could come only from testing the
    // gun's own position.
    gun->Fire(vec3(30, -20, 0));
    Pass(10);
    EXPECT_EQ(shots(before), 0);
    EXPECT_EQ(shots(after), 0);
    EXPECT_EQ(gun->GetBullets().size(), 1u);

    // A bullet that does pass through one hits it.
    gun->Fire(vec3(-2.05f, -10, 0));
    Pass(30);
    EXPECT_EQ(shots(before), 1);
    EXPECT_EQ(shots(after), 0);
}

class BulletsRenderTest : public orv_test::cRecordLevelTest
{
};

TEST_F(BulletsRenderTest, TheBatchIsOneDrawOfAllQuadsAndNothingWithoutBullets)
{
    cBullets* gun = new cBullets(Level(), 0);
    gun->Tick();
    gun->RenderEffects();
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP"), 0u);
    gun->Fire(vec3(0, 0, 0));
    gun->Fire(vec3(4, 0, 0));
    gun->Update(c_fFrame);
    gun->RenderEffects();
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP"), 1u);
    // The 600 vertices make 200 triangles, and 4 is Direct3D's triangle list. The count stays the
    // same with two bullets flying, as unused quads go along without area.
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP(4, 200,"), 1u) << Calls().Dump();
}

} // namespace
