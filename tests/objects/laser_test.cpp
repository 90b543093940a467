// The laser: a shot up to the wall or its open side, ignored while one plays, and its hits through the
// level's pass: once per object per shot, nearest first, never the owner, never while blocked, with the
// laser's power.
#include "objects/laser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/test_assets.h"
#include "graphics/animation.h"
#include "objects/weapons_fixture.h"

namespace
{

using orv_test::cStandIn;
using orv_test::ExpectNear;

// The tests below count on the outline of the inherited level: walls 40 units to the left, to the
// right and above the origin, and an open side at y = -40. The lasers and targets they create are
// handed to the level and not deleted here.
class LaserTest : public orv_test::cWeaponsTest
{
protected:
    cLaser* MakeLaser(unsigned owner = 0)
    {
        // The first number given to SetBeam is the power and the second the thickness. Other tests
        // rely on both: a brick takes a strike equal to the power, and bounds are widened by half
        // the thickness.
        cLaser* laser = new cLaser(m_pLevel, owner);
        laser->SetBeam(1.0f, 1.0f);
        return laser;
    }
    // Ticks until the shot is over; false when it lasts longer than its track.
    static bool EndShot(cLaser* laser)
    {
        // The bound allows one tick more than c_nFireFrames, so a shot that never ends makes the
        // caller's assertion fail instead of hanging the test.
        for (int tick = 0; tick <= c_nFireFrames && laser->IsFiring(); ++tick)
            laser->Tick();
        return !laser->IsFiring();
    }
    static size_t Shots(const cStandIn* object)
    {
        // Only entries of the laser's type are counted, so a hit by another kind of object does
        // not disturb the numbers.
        return static_cast<size_t>(std::count(object->hits.begin(), object->hits.end(), cObject::e_Laser));
    }
};

TEST_F(LaserTest, AShotReachesTheWallAndAnotherWhileItPlaysIsIgnored)
{
    cLaser* laser = MakeLaser();
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
    EXPECT_EQ(laser->GetListKind(), cObject::e_ListMoving);
    EXPECT_EQ(laser->GetBoundCount(), 1);
    EXPECT_FALSE(laser->IsFiring());

    // A length of 0 asks the laser to find the length itself. The direction given is two units
    // long, and the beam still has to report a unit direction.
    laser->Fire(vec3(0, 0, 0), vec3(0, 2, 0), 0.0f);
    EXPECT_TRUE(laser->IsFiring());
    EXPECT_FLOAT_EQ(laser->GetBeamLength(), 40.0f) << "up to the top wall";
    ExpectNear(laser->GetBeamDirection(), vec3(0, 1, 0));
    EXPECT_EQ(m_Services.Played(21), 1);

    laser->Fire(vec3(5, 5, 0), vec3(1, 0, 0), 0.0f);
    EXPECT_EQ(laser->GetPos(), vec3(0, 0, 0)) << "the second shot is ignored, its position too";
    EXPECT_EQ(m_Services.Played(21), 1);

    ASSERT_TRUE(EndShot(laser));
    // The right wall is 35 units away from x = 5, so a result of 12 can only come from the
    // argument.
    laser->Fire(vec3(5, 5, 0), vec3(1, 0, 0), 12.0f);
    EXPECT_EQ(laser->GetPos(), vec3(5, 5, 0));
    EXPECT_FLOAT_EQ(laser->GetBeamLength(), 12.0f) << "a length given is kept";
    EXPECT_EQ(m_Services.Played(21), 2);
}

TEST_F(LaserTest, TheLengthComesFromTheOutlineOrItsOpenSide)
{
    struct cCase
    {
        vec3 from;
        vec3 direction;
        bool fires;
        float length;
    };
    // Lengths follow from the outline: from x = -50 the left wall at -40 is 10 away, and from y =
    // -30 the open bottom at -40 is 10 away as well.
    const cCase cases[] = {
        {vec3(0, 0, 0), vec3(1, 0, 0), true, 40.0f},    // the right side
        {vec3(-50, 0, 0), vec3(1, 0, 0), true, 10.0f},  // the first segment met, from outside
        {vec3(0, -40, 0), vec3(0, -1, 0), true, 0.0f},  // on the open bottom: a beam of no length
        {vec3(0, -30, 0), vec3(0, -1, 0), true, 10.0f}, // down through the open bottom
        {vec3(0, -60, 0), vec3(0, -1, 0), false, 0.0f}, // below it, turned away
        {vec3(0, -60, 0), vec3(1, 0, 0), false, 0.0f},  // along it
    };
    for (const cCase& c : cases)
    {
        // Each case needs a laser of its own, since one that is still playing a shot would ignore
        // the next call to Fire.
        cLaser* laser = MakeLaser();
        laser->Fire(c.from, c.direction, 0.0f);
        EXPECT_EQ(laser->IsFiring(), c.fires) << c.from.x << "," << c.from.y;
        EXPECT_EQ(laser->GetPos(), c.from) << "placed in any case";
        if (c.fires)
        {
            EXPECT_FLOAT_EQ(laser->GetBeamLength(), c.length) << c.from.x << "," << c.from.y;
        }
    }

    // Clearing the level takes the walls with it, so the next laser is created afterwards and
    // finds nothing to measure against.
    m_pLevel->Clear();
    cLaser* laser = MakeLaser();
    laser->Fire(vec3(0, 0, 0), vec3(0, 1, 0), 0.0f);
    EXPECT_FALSE(laser->IsFiring()) << "no wall, no shot";
}

TEST_F(LaserTest, EachTargetOnceAShotNearestFirstNeverTheOwnerOrBehindTheGun)
{
    // The owner stands on the beam at 30, well within its 40 units, so only the id passed to the
    // laser can spare it.
    cStandIn* owner = AddListed(cObject::e_Bat, vec3(0, 30, 0), cObject::e_ListStatic);
    cStandIn* far = AddListed(cObject::e_Brick, vec3(0, 20, 0), cObject::e_ListStatic);
    cStandIn* near = AddListed(cObject::e_Robot, vec3(0.5f, 10, 0), cObject::e_ListStatic);
    cStandIn* behind = AddListed(cObject::e_Brick, vec3(0, -10, 0), cObject::e_ListStatic);
    cStandIn* aside = AddListed(cObject::e_Brick, vec3(3, 5, 0), cObject::e_ListStatic);
    // With a radius of 2 around y = 1 this bound contains the gun at the origin. It is therefore
    // met at distance 0 and comes first, although its centre lies ahead.
    cStandIn* around = AddListed(cObject::e_Brick, vec3(0, 1, 0), cObject::e_ListStatic, 2.0f);
    // The ball is on the beam too and is not the owner; it stays unhit because of its type.
    cStandIn* ball = AddListed(cObject::e_Ball, vec3(0, 25, 0), cObject::e_ListStatic);
    cLaser* laser = MakeLaser(owner->GetId());
    laser->Fire(vec3(0, 0, 0), vec3(0, 1, 0), 0.0f);

    std::vector<size_t> order;
    for (int pass = 0; pass < 6; ++pass)
    {
        m_pLevel->Collide();
        // One decimal digit per target: hundreds for the one around the gun, tens for the near
        // one, units for the far one. Each pass hits one target, so the values run 100, 110, 111
        // and then stay, which shows both the order and that no target is hit twice.
        order.push_back(Shots(around) * 100 + Shots(near) * 10 + Shots(far));
    }
    EXPECT_EQ(order, (std::vector<size_t>{100, 110, 111, 111, 111, 111}))
        << "the bound around the gun at 0, then outwards, each once";
    EXPECT_TRUE(owner->hits.empty());
    EXPECT_TRUE(behind->hits.empty());
    EXPECT_TRUE(aside->hits.empty());
    EXPECT_TRUE(ball->hits.empty());

    // The next shot hits them all again.
    ASSERT_TRUE(EndShot(laser));
    m_pLevel->Collide();
    EXPECT_EQ(Shots(around), 1u) << "nothing while idle";
    laser->Fire(vec3(0, 0, 0), vec3(0, 1, 0), 0.0f);
    // Three targets need three passes; the fourth would reveal a repeated hit. Both shots together
    // give two hits each, read as 222.
    for (int pass = 0; pass < 4; ++pass)
        m_pLevel->Collide();
    EXPECT_EQ(Shots(around) * 100 + Shots(near) * 10 + Shots(far), 222u);
}

TEST_F(LaserTest, TheDistanceIsWhereTheBeamMeetsTheNearestBound)
{
    cLaser* laser = MakeLaser();
    laser->Fire(vec3(0, 0, 0), vec3(0, 1, 0), 0.0f);
    // The targets are added after the shot began, and Intersect is called directly, so the beam
    // keeps its 40 units and no target is used up by a pass.
    cBrick* box = AddBrick(0, 20, 1);
    cStandIn* sphere = AddListed(cObject::e_Robot, vec3(0, 10, 0), cObject::e_ListStatic);
    // Its lower edge, widened by half the thickness, lies at 42 - 1 - 0.5 = 40.5, just past the
    // end of the beam at 40.
    cStandIn* beyond = AddListed(cObject::e_Robot, vec3(0, 42, 0), cObject::e_ListStatic);
    float distance = -1.0f;
    int own = -1;
    int other = -1;
    ASSERT_TRUE(laser->Intersect(&distance, &own, &other, sphere));
    // The sphere at 10 has radius 1, so the beam meets it at 10 - 1 - 0.5 = 8.5.
    EXPECT_FLOAT_EQ(distance, 8.5f) << "the radius widened by half the thickness";
    EXPECT_EQ(own, 0);
    EXPECT_EQ(other, 0);
    ASSERT_TRUE(laser->Intersect(&distance, nullptr, nullptr, box));
    EXPECT_FLOAT_EQ(distance, 18.75f) << "the box's sizes widened by half the thickness";
    EXPECT_FALSE(laser->Intersect(&distance, nullptr, nullptr, beyond)) << "past the beam's length";
}

TEST_F(LaserTest, PowerTwoBreaksAStrengthThreeBrickOnTheSecondShot)
{
    cBrick* brick = AddBrick(0, 20, 3);
    // The id is kept because the brick may be deleted once it is dead; it is checked before the
    // pointer is read again.
    const unsigned id = brick->GetId();
    cLaser* laser = MakeLaser();
    laser->SetBeam(2.0f, 1.0f);
    laser->Fire(vec3(0, 0, 0), vec3(0, 1, 0), 0.0f);
    m_pLevel->Collide();
    m_pLevel->Collide();
    EXPECT_EQ(brick->GetStrike(), 2.0f) << "one hit of the shot";
    EXPECT_NE(brick->GetState(), cObject::e_Death);
    ASSERT_TRUE(EndShot(laser));
    // The second shot raises the strike from 2 to 4, which passes the strength of 3.
    laser->Fire(vec3(0, 0, 0), vec3(0, 1, 0), 0.0f);
    m_pLevel->Collide();
    ASSERT_TRUE(Alive(id));
    EXPECT_EQ(brick->GetState(), cObject::e_Death);
}

TEST_F(LaserTest, ABlockedLaserFiresSilentlyAndHitsNothing)
{
    cStandIn* brick = AddListed(cObject::e_Brick, vec3(0, 10, 0), cObject::e_ListStatic);
    cLaser* laser = MakeLaser();
    laser->SetBlocked(true);
    laser->Fire(vec3(0, 0, 0), vec3(0, 1, 0), 0.0f);
    EXPECT_TRUE(laser->IsFiring());
    EXPECT_EQ(m_Services.Played(21), 0);
    EXPECT_FALSE(laser->CanCollide(brick));
    m_pLevel->Collide();
    EXPECT_TRUE(brick->hits.empty());
}

TEST_F(LaserTest, AMoverBesideTheGunIsNotHitByTheLaserObject)
{
    // Earlier in the moving list than the laser, inside the object's stand-in bound but off the beam.
    cStandIn* robot = AddListed(cObject::e_Robot, vec3(5, 0, 0), cObject::e_ListMoving);
    cLaser* laser = MakeLaser();
    // Created after the laser, so the pair is also tested with the laser standing first in the
    // moving list.
    cStandIn* later = AddListed(cObject::e_Robot, vec3(-5, 2, 0), cObject::e_ListMoving);
    laser->Fire(vec3(0, 0, 0), vec3(0, 1, 0), 0.0f);
    for (int pass = 0; pass < 3; ++pass)
        m_pLevel->Collide();
    EXPECT_EQ(Shots(robot), 0u);
    EXPECT_EQ(Shots(later), 0u);
}

} // namespace

namespace
{

class LaserRenderTest : public orv_test::cRecordLevelTest
{
};

TEST_F(LaserRenderTest, TheBeamIsDrawnOnlyWhileItFiresStretchedAlongItsDirection)
{
    orv_test::cTestAssetPack assets(m_Log);
    assets.AddMesh("laser", {"beam"}); // no extent of its own: one unit long
    assets.AddMaterial("laser");
    (new cAnimations("laser", false))->Create("fire", 3);
    // Four points make three segments. None joins the last point to the first, so the bottom stays
    // open.
    ASSERT_NE(Level()->AddWall("-40,-40 -40,40 40,40 40,-40"), 0);
    cLaser* laser = new cLaser(Level(), 0);
    laser->SetWidth(2.0f);
    // Forgets the calls recorded during the setup, so that the counts below cover the effects pass
    // alone.
    Clear();
    laser->RenderEffects();
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitive") + Calls().Count("DrawPrimitive"), 0u) << "idle";

    laser->Fire(vec3(0, 10, 0), vec3(0, 1, 0), 0.0f);
    laser->RenderEffects();
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitive") + Calls().Count("DrawPrimitive"), 1u);
    // The matrix holds the image of each mesh axis in a row. The beam points up, so the x row is
    // (0, 30, 0), from y = 10 to the wall at 40, and the y row is turned to the left with the
    // width of 2.
    const mat4& world = Render().GetTransform(orv::cRender::e_World);
    // The mesh's x axis runs 30 units up to the wall, its other axes twice as wide.
    ExpectNear(vec3(world.m[0], world.m[1], world.m[2]), vec3(0, 30, 0), 1e-4f);
    ExpectNear(vec3(world.m[4], world.m[5], world.m[6]), vec3(-2, 0, 0), 1e-4f);
    ExpectNear(world.GetTranslation(), vec3(0, 10, 0));
}

} // namespace
