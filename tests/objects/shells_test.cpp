// The projectiles: the missile's path at a steady speed and its homing, the bomb's contacts, the
// meteor's one pass at the playfield plane and the cannon ball's arc, each ending in its explosion.
#include "objects/shells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/bound.h"
#include "objects/explosion.h"
#include "objects/weapons_fixture.h"

namespace
{

using orv_test::cStandIn;
using orv_test::ExpectNear;

class ShellsTest : public orv_test::cWeaponsTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the bodies are added to the asset pack that must
        // exist by then.
        orv_test::cWeaponsTest::SetUp();
        m_pAssets->AddSphereBody("bomb", 1.0f);
        m_pAssets->AddSphereBody("meteor", 2.0f);
        m_pAssets->AddSphereBody("core", 1.0f);
    }
    cShell* MakeShell(const std::vector<vec3>& path, float blast = 2.0f)
    {
        cShell* shell = new cShell(m_pLevel);
        shell->SetBase("s300");
        shell->SetPath(path, 0.0f);
        shell->SetBlastRadius(blast);
        return shell;
    }
    // FindFirst answers with the level's null object, not nullptr, when nothing matches. Turning
    // that into nullptr lets the tests check for it before the cast pointer is used.
    cExplosion* FirstExplosion() const
    {
        cObject* found = m_pLevel->FindFirst(cObject::e_Explosion);
        return found == m_pLevel->GetNullObject() ? nullptr : static_cast<cExplosion*>(found);
    }
    static int Hits(const cStandIn* object, unsigned type)
    {
        return static_cast<int>(std::count(object->hits.begin(), object->hits.end(), type));
    }
};

TEST_F(ShellsTest, AMissileKeepsASteadySpeedAlongItsPathAndExplodesAtItsEnd)
{
    // 40 units at 30 per second: the knots at 0, 1/3 and 4/3 s.
    cShell* shell = MakeShell({vec3(0, 0, 0), vec3(10, 0, 0), vec3(40, 0, 0)});
    const unsigned id = shell->GetId();
    EXPECT_EQ(shell->GetListKind(), cObject::e_ListNone) << "a missile is in no collision list";
    ExpectNear(shell->GetPos(), vec3(0, 0, 0));
    ExpectNear(shell->GetHeading(), vec3(1, 0, 0));
    // At 60 frames a second, 20 frames make 1/3 s and reach the knot at x = 10. After 79 frames,
    // 1.317 s, the missile is at about 39.5, and after 81 frames, 1.35 s, it is past the end at
    // 4/3 s.
    Frames(1);
    EXPECT_EQ(shell->GetState(), cObject::e_Life);
    EXPECT_EQ(m_Services.Played(37), 1);
    Frames(19);
    ExpectNear(shell->GetPos(), vec3(10, 0, 0), 0.05f);
    Frames(59);
    EXPECT_GT(shell->GetPos().x, 39.0f) << "the long segment at the same speed";
    Frames(2);
    ASSERT_EQ(shell->GetState(), cObject::e_Death) << "at the end of its path, without a target";
    Frames(2);
    EXPECT_FALSE(Alive(id));
    cExplosion* explosion = FirstExplosion();
    ASSERT_NE(explosion, nullptr);
    // The bound's size is a diameter: a blast value of 2 gives a radius of 3 and so a size of 6.
    EXPECT_FLOAT_EQ(explosion->GetBound(0)->GetSize().x, 2.0f * 3.0f) << "1.5 times the blast value";
    ExpectNear(explosion->GetPos(), vec3(40, 0, 0), 0.7f);
}

TEST_F(ShellsTest, AMissileWithATargetHomesInAndTheTargetTakesTheHit)
{
    cBrick* brick = AddBrick(20, 20, 3);
    const unsigned brickId = brick->GetId();
    // Its path ends heading away along +x; then it turns round onto the brick.
    cShell* shell = MakeShell({vec3(-20, 0, 0), vec3(-10, 0, 0)});
    shell->SetTarget(static_cast<int>(brickId), 40.0f);
    shell->SetTarget(9999, 0.0f);
    EXPECT_EQ(shell->GetTarget(), static_cast<int>(brickId)) << "an id that names nothing keeps the target";
    int frames = 0;
    // The loop ends when the brick is dying, is gone or 300 frames have passed. The Alive check
    // after it comes before the pointer is used again, because a removed brick can no longer be
    // asked for its state.
    while (frames < 300 && Alive(brickId) && brick->GetState() != cObject::e_Death)
    {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(Alive(brickId));
    EXPECT_EQ(brick->GetState(), cObject::e_Death) << "a brick dies of a missile hit";
    EXPECT_GT(frames, 40) << "it had to come round";
    EXPECT_EQ(shell->GetState(), cObject::e_Death);
    Frames(2);
    EXPECT_NE(FirstExplosion(), nullptr);
}

// No point, one point and two equal points all give a path of no length, so there is nothing to
// fly along. The last row adds a target that has disappeared, which must not keep the missile
// alive either.
TEST_F(ShellsTest, AMissileWithoutPathOrWithItsTargetGoneDiesAtTheFirstCheck)
{
    const struct
    {
        std::vector<vec3> path;
        bool target;
    } cases[] = {
        {{}, false},
        {{vec3(3, 3, 0)}, false},
        {{vec3(3, 3, 0), vec3(3, 3, 0)}, false},
        {{}, true},
    };
    for (const auto& c : cases)
    {
        cStandIn* target = AddListed(cObject::e_Brick, vec3(0, 30, 0), cObject::e_ListStatic);
        cShell* shell = MakeShell(c.path);
        if (c.target)
        {
            shell->SetTarget(static_cast<int>(target->GetId()), 0.0f);
            // The target is removed only after SetTarget, because an id that names nothing would
            // not be taken as a target in the first place.
            target->Remove();
        }
        Frames(6); // the first check after 0.06 s of flight
        EXPECT_EQ(shell->GetState(), cObject::e_Death) << c.path.size();
    }
}

TEST_F(ShellsTest, ABombBlastsOneContactPerSixHundredthsAndDiesOnTheBat)
{
    std::vector<cStandIn*> row;
    // The three bricks stand at y = 10, 9 and 8 and are large enough to overlap, so the bomb
    // touches several at once. Only then does the limit of one contact per pass show.
    for (int i = 0; i < 3; ++i)
        row.push_back(AddListed(cObject::e_Brick, vec3(0, 10.0f - i, 0), cObject::e_ListStatic, 3.0f));
    cStandIn* gate = AddListed(cObject::e_Gate, vec3(0, 10, 0), cObject::e_ListStatic, 3.0f);
    cBomb* bomb = new cBomb(m_pLevel, 0);
    bomb->SetPosXYZ(0, 10, 5); // above the plane: it still meets what it passes over
    EXPECT_EQ(bomb->GetListKind(), cObject::e_ListMoving);

    std::vector<int> contactFrames;
    int contacts = 0;
    for (int frame = 0; frame < 30; ++frame)
    {
        Frames(1);
        int now = 0;
        for (const cStandIn* brick : row)
            now += Hits(brick, cObject::e_Bomb);
        if (now > contacts) contactFrames.push_back(frame);
        ASSERT_LE(now - contacts, 1) << "one contact per pass";
        contacts = now;
    }
    EXPECT_EQ(m_Services.Played(47), 1);
    ASSERT_GE(contactFrames.size(), 3u);
    // Frames are counted from 0, so index 3 is the fourth frame: 4 / 60 = 0.067 s is the first
    // time past 0.06 s, while three frames make only 0.05 s. The gap of 4 below follows in the
    // same way.
    EXPECT_GE(contactFrames.front(), 3) << "not before 0.06 s";
    for (size_t i = 1; i < contactFrames.size(); ++i)
        EXPECT_GE(contactFrames[i] - contactFrames[i - 1], 4) << "0.06 s at least between contacts";
    EXPECT_EQ(Hits(gate, cObject::e_Bomb), 0) << "gates are passed over";
    EXPECT_EQ(bomb->GetState(), cObject::e_Life) << "it falls on through bricks";

    // On the bat it dies.
    cStandIn* bat = AddListed(cObject::e_Bat, bomb->GetPos() - vec3(0, 1, 0), cObject::e_ListStatic, 3.0f);
    // The bat is already in reach, but the wait since the last contact may still be running, so
    // the bomb gets up to ten frames to strike it.
    for (int frame = 0; frame < 10 && bomb->GetState() != cObject::e_Death; ++frame)
        Frames(1);
    EXPECT_EQ(Hits(bat, cObject::e_Bomb), 1);
    EXPECT_EQ(bomb->GetState(), cObject::e_Death);
}

TEST_F(ShellsTest, ABombThatMissesDiesBelowTheDeathLineWithoutAnExplosion)
{
    cBomb* bomb = new cBomb(m_pLevel, 0);
    bomb->SetPosXYZ(20, 0, 0);
    const unsigned id = bomb->GetId();
    for (int frame = 0; frame < 400 && Alive(id); ++frame)
        Frames(1);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Count(cObject::e_Explosion), 0);
}

TEST_F(ShellsTest, AMeteorTakesPartInExactlyOnePassAtThePlane)
{
    // Over an empty spot, with nothing in the level it could hit.
    cMeteor* meteor = new cMeteor(m_pLevel);
    meteor->SetPos(vec3(20, 0, 12));
    // The 12 units down to the plane take 0.6 s, about 36 frames, and the 112 units down to z -100
    // take 5.6 s, about 336 frames, well inside the limit of 600.
    meteor->SetVelocity(vec3(0, 0, -0.5f)); // 20 units a second
    const unsigned id = meteor->GetId();
    int passes = 0;
    for (int frame = 0; frame < 600 && Alive(id); ++frame)
    {
        Frames(1);
        // Alive is asked first, so the meteor's pointer is not used once the level has removed it.
        // The condition adds 1 for a frame spent in the moving list and 0 otherwise.
        passes += Alive(id) && meteor->GetListKind() == cObject::e_ListMoving;
    }
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(Alive(id)) << "it fell on to z -100";
    EXPECT_EQ(Count(cObject::e_Explosion), 0);

    // Onto a brick: one explosion where it struck, even while it waits for its removal.
    cStandIn* brick = AddListed(cObject::e_Brick, vec3(-20, 0, 0), cObject::e_ListStatic, 2.0f);
    meteor = new cMeteor(m_pLevel);
    meteor->SetPos(vec3(-20, 0, 3));
    meteor->SetVelocity(vec3(0, 0, -0.5f));
    for (int frame = 0; frame < 30 && Hits(brick, cObject::e_Meteor) == 0; ++frame)
        Frames(1);
    ASSERT_EQ(Hits(brick, cObject::e_Meteor), 1);
    EXPECT_EQ(meteor->GetState(), cObject::e_Death);
    // Frames faster than the tick: the struck meteor is still in the pass.
    m_pLevel->Update(1.0f / 60.0f);
    m_pLevel->Update(1.0f / 60.0f);
    EXPECT_EQ(Count(cObject::e_Explosion), 1);
}

TEST_F(ShellsTest, ACannonBallArcsForTwoSecondsOrExplodesAtOnceOnTheSpot)
{
    cCannonBall* still = new cCannonBall(m_pLevel);
    still->SetPos(vec3(5, -20, 0));
    still->SetTarget(5, -20);
    Frames(3);
    EXPECT_EQ(m_Services.Played(23), 1);
    cExplosion* explosion = FirstExplosion();
    ASSERT_NE(explosion, nullptr) << "the same spot: at once";
    EXPECT_FLOAT_EQ(explosion->GetBound(0)->GetSize().x, 2.0f * gb().fRadiusCannon);
    // The first explosion must be gone before the second ball flies, or FirstExplosion could
    // return the old one at the end of the test.
    Frames(6);
    ASSERT_EQ(Count(cObject::e_Explosion), 0);

    cCannonBall* ball = new cCannonBall(m_pLevel);
    ball->SetPos(vec3(0, -20, 1));
    ball->SetTarget(0, 20);
    EXPECT_EQ(ball->GetListKind(), cObject::e_ListNone);
    const unsigned id = ball->GetId();
    // 61 frames are just over 1 s, half of the 2 s flight: y is midway between -20 and 20, and z
    // is the start height of 1 plus 15. A frame moves the ball 1/3 unit along y, which the
    // tolerance allows for.
    Frames(61);
    // The top of the arc, 15 over its start, at 1 s.
    ExpectNear(ball->GetPos(), vec3(0, 0, 16), 0.7f);
    Frames(58);
    ASSERT_TRUE(Alive(id));
    EXPECT_LT(ball->GetPos().z, 2.0f);
    Frames(6);
    EXPECT_FALSE(Alive(id)) << "after 2 s";
    explosion = FirstExplosion();
    ASSERT_NE(explosion, nullptr);
    ExpectNear(explosion->GetPos(), vec3(0, 20, 0), 0.7f);
}

} // namespace

namespace
{

TEST_F(ShellsTest, TheBombingAndTheMeteorShowerMakeTheirProjectiles)
{
    m_pLevel->DropBomb(vec3(3, 30, 0));
    cObject* bomb = m_pLevel->FindFirst(cObject::e_Bomb);
    ASSERT_NE(bomb, m_pLevel->GetNullObject());
    EXPECT_EQ(bomb->GetPos(), vec3(3, 30, 0));
    EXPECT_EQ(bomb->GetListKind(), cObject::e_ListMoving);

    m_pLevel->LaunchMeteor(vec3(0, 0, 40), vec3(0, 0, -1));
    cObject* meteor = m_pLevel->FindFirst(cObject::e_Meteor);
    ASSERT_NE(meteor, m_pLevel->GetNullObject());
    Frames(2);
    // A velocity of -1 means 40 units a second, so two frames of 1/60 s take the meteor from 40
    // down to about 38.67.
    ExpectNear(meteor->GetPos(), vec3(0, 0, 40 - 40.0f / 60.0f * 2.0f), 1e-3f);
}

} // namespace
