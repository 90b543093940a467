/*
 * Checks the bat from its placing to its end: bounds and parts, bounce directions, width, held
 * balls, weapons, the fly-off and the destruction. Most tests let the fixture's level create the
 * bat and then run steps, since the bat comes to life and is removed during steps. Held balls and
 * the pointer slots they take are tied to the bat by id until it releases them. Upgrade levels,
 * balance values and played sounds are shared through the fixture's services, so a test sets or
 * clears them before the action it measures.
 */
#include "objects/bat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ball_bat_fixture.h"
#include "core/scalar.h"

namespace
{

using orv_test::cBallBatTest;
using orv_test::cStandIn;
using orv_test::ExpectNear;
using orv_test::Unit;

class BatTest : public cBallBatTest
{
};

TEST_F(BatTest, AddBatPlacesItOnTheBottomAndKeepsItWithinTheOutline)
{
    cBat* bat = AddBat();
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(bat->GetType(), static_cast<unsigned>(cObject::e_Bat));
    ExpectNear(bat->GetPos(), vec3(0, m_pLevel->GetBottom(), 0));
    EXPECT_FLOAT_EQ(bat->GetWidth(), c_fBatWidth);
    // The limits are for the bat's centre, so half a width is kept from each side of an outline
    // that runs from -40 to 40.
    EXPECT_FLOAT_EQ(m_pLevel->m_BatMinX, -40.0f + c_fBatWidth / 2);
    EXPECT_FLOAT_EQ(m_pLevel->m_BatMaxX, 40.0f - c_fBatWidth / 2);
    EXPECT_EQ(bat->GetBoundIndex(cBat::e_BoundBat), 0);
    EXPECT_EQ(bat->GetBoundIndex(cBat::e_BoundBase), 1);
    // An unknown bound number falls back to index 0, the bat's own box, and not to an error value.
    EXPECT_EQ(bat->GetBoundIndex(7), 0);
    // Compared by address: collisions get the bat's own box, so a change of its width reaches them
    // without a copy.
    EXPECT_EQ(bat->GetBound(0), &bat->GetBatBox());
    EXPECT_EQ(bat->GetPartSurface(cBat::e_PartCannon), 4);
    EXPECT_EQ(bat->GetPartSurface(cBat::e_PartBase + 4), 1);
    EXPECT_EQ(bat->GetEffectPartSurface(cBat::e_PartMagnet), 1);
    // A part the mesh lacks has surface -1, which logs nothing, as the empty log below shows.
    EXPECT_EQ(bat->GetPartSurface(cBat::e_PartGun + 1), -1);
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(BatTest, MissingResourcesAreReportedAndLeaveABatWithoutWidth)
{
    cBat* bat = new cBat(m_pLevel);
    bat->SetBase("nobat", "nobody");
    // One comparison covers the text, number and order of the warnings. Materials and meshes fall
    // back to defaults, while a missing body leaves the bat without its two bounds.
    EXPECT_EQ(m_Log.All(),
              "warning cBat: SetBase: material with name 'nobat' not found! Use default material.\n"
              "warning cBat: SetBase: effect material with name 'nobat_' not found! Use default material.\n"
              "warning cBat: SetBase: mesh with name 'nobat' not found! Use default mesh.\n"
              "warning cBat: SetBase: effect mesh with name 'nobat_' not found! Use default mesh.\n"
              "warning cBat: SetBase: body with name 'nobody' not found\n"
              "warning cBat: SetBase: bound bat not found\n"
              "warning cBat: SetBase: bound base not found\n");
    EXPECT_EQ(bat->GetWidth(), 0.0f);
    // Without a box there is nothing to measure the hit against, and the zero vector says so.
    EXPECT_EQ(bat->GetBounceDir(vec3(1, 1, 0)), g_vZero);
    // A ball is still held, only not placed.
    cBall* ball = MakeBall(vec3(7, 7, 0));
    bat->AttachBall(ball->GetId());
    EXPECT_EQ(ball->GetState(), cBall::e_Held);
    ExpectNear(ball->GetPos(), vec3(7, 7, 0));
}

// The direction runs from a point under the bat's centre to the place that was hit. The depth of
// that point is h0 for hits near the middle and h1 once the offset exceeds the share k0 of the
// half width.
TEST_F(BatTest, BounceDirectionsLeaveAwayFromAPointBelowTheTop)
{
    cBat* bat = AddBat();
    const cBalance& balance = m_Services.balance[m_Services.difficulty];
    const float h0 = balance.fBatH0, h1 = balance.fBatH1;
    const float half = c_fBatWidth / 2;
    const float k0 = balance.fBatK0;
    // The second place shows that the offset counts from the bat's centre and not from the
    // level's.
    for (float batX : {0.0f, 12.0f})
    {
        bat->SetPosXYZ(batX, bat->GetPos().y, 0.0f);
        const float top = bat->GetPos().y + 1.0f;
        struct
        {
            float dx;
            vec3 expected;
        } cases[] = {
            {0.0f, vec3(0, 1, 0)},
            {half * 0.5f, Unit(vec3(half * 0.5f, h0, 0))},
            {-half * 0.5f, Unit(vec3(-half * 0.5f, h0, 0))},
            {half * (k0 + 0.01f), Unit(vec3(half * (k0 + 0.01f), h1, 0))},
            {-half, Unit(vec3(-half, h1, 0))}, // the very end
        };
        for (const auto& c : cases)
            ExpectNear(bat->GetBounceDir(vec3(batX + c.dx, top, 0)), c.expected);
    }
}

TEST_F(BatTest, ABallFallingOnTheBatLeavesByWhereItHitAndARisingOneIsLeftAlone)
{
    cBat* bat = AddBat();
    cBall* falling = LiveBall(vec3(5, -25, 0), vec3(0, -1, 0));
    Step(6);
    ASSERT_GT(falling->GetDirection().y, 0.0f);
    // The ball came straight down 5 units right of the centre, so the sideways part comes from the
    // place of the hit.
    EXPECT_GT(falling->GetDirection().x, 0.0f);
    EXPECT_GE(m_Services.Played(0), 1); // the bat's, for each pass the two touch
    EXPECT_GE(bat->GetWobbleTime(), 0.0f);
    falling->SetState(cObject::e_Death);

    const vec3 up = Unit(vec3(0.3f, 1, 0));
    // Starts close to the bat but already on its way up; it has to keep its direction to the last
    // digit compared.
    cBall* rising = LiveBall(vec3(-5, -33, 0), up);
    Step(4);
    ExpectNear(rising->GetDirection(), up);
}

TEST_F(BatTest, EnlargedWidthGrowsWithTheUpgradeLevelAndTheBoxFollowsToTheEnd)
{
    // Level 0 gives 1.2 and each level adds 0.09, so level 4 gives 1.2 + 4 * 0.09 = 1.56.
    const float scales[] = {1.2f, 1.29f, 1.38f, 1.47f, 1.56f};
    for (int level = 0; level <= 4; ++level)
    {
        // Set before the bat is created, so the level is in place whenever the bat reads it.
        m_Services.rpg[0] = level;
        m_Services.sounds.clear();
        cBat* bat = AddBat();
        Step(2);
        EXPECT_NEAR(bat->GetEnlargedScale(), scales[level], 1e-5f);
        bat->Enlarge(true);
        // The width glides to its target; a second is long enough for it to arrive.
        Step(30);
        EXPECT_NEAR(bat->GetWidth(), c_fBatWidth * scales[level], 1e-4f) << level;
        bat->Enlarge(false);
        Step(30);
        EXPECT_FLOAT_EQ(bat->GetWidth(), c_fBatWidth);
        // Already at the normal width: no sound.
        bat->Enlarge(false);
        // One sound for growing and one for shrinking. The list was cleared at the top of the
        // loop, so an extra sound from the repeated call would show here.
        EXPECT_EQ(m_Services.sounds, (std::vector<int>{42, 43}));
        bat->SetState(cObject::e_Death);
        // The old bat has to be gone before the next round adds another, and the step after this
        // carries the removal through.
        m_pLevel->RemoveObject(static_cast<int>(bat->GetId()));
        Step();
    }
}

TEST_F(BatTest, HeldBallsRideOnTheBatUntilReleased)
{
    cBat* bat = AddBat();
    const unsigned id = static_cast<unsigned>(m_pLevel->AddBall("attach"));
    cBall* ball = static_cast<cBall*>(m_pLevel->GetObject(id));
    EXPECT_EQ(ball->GetState(), cBall::e_Held);
    EXPECT_TRUE(bat->HasBall(id));
    // One unit from the bat's centre to its top and one for the ball's radius make the 2.
    ExpectNear(ball->GetPos(), vec3(3, m_pLevel->GetBottom() + 2.0f, 0));
    // A held ball already points the way a bounce at its place would send it, so that it leaves in
    // that direction on release.
    ExpectNear(ball->GetDirection(), bat->GetBounceDir(ball->GetPos()));
    ASSERT_EQ(bat->GetHeldBalls().size(), 1u);
    // Copied while the ball is held, because its entry, and the slot number with it, is gone after
    // the release.
    const unsigned quad = static_cast<unsigned>(bat->GetHeldBalls().front().pointerSlot);
    EXPECT_TRUE(Pointer().IsUsed(quad));
    // Attached twice, held once.
    bat->AttachBall(id);
    EXPECT_EQ(bat->GetHeldBalls().size(), 1u);

    bat->SetPosXYZ(10.0f, bat->GetPos().y, 0.0f);
    Step(5);
    // The ball keeps its offset of 3 from the centre: 10 + 3 = 13.
    ExpectNear(ball->GetPos(), vec3(13, m_pLevel->GetBottom() + 2.0f, 0));
    EXPECT_EQ(ball->GetState(), cBall::e_Held);

    bat->ReleaseBalls();
    EXPECT_EQ(ball->GetState(), cObject::e_Life);
    EXPECT_FALSE(bat->HasBall(id));
    // The slot must be handed back, or it would stay taken after its ball has left.
    EXPECT_FALSE(Pointer().IsUsed(quad));
    Step(3);
    EXPECT_GT(ball->GetPos().y, m_pLevel->GetBottom() + 2.0f);

    // Only the exact mode attaches.
    cBall* free =
        static_cast<cBall*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->AddBall("Attach"))));
    EXPECT_NE(free->GetState(), cBall::e_Held);
    EXPECT_FALSE(bat->HasBall(free->GetId()));
}

// The fly-off of one variant as its rules state it, for comparing positions.
struct FlightModel
{
    // Keeps its own position and velocity and reads nothing from the bat but the start, so an
    // error in the bat cannot carry over into the expected path.
    FlightModel(int variant, const vec3& start) : way(variant), pos(start)
    {
        // Indexed by variant: the first and third start upwards, the second from rest.
        const vec3 speeds[3] = {vec3(0.0f, 12.0f, 0.0f), vec3(), vec3(0.0f, 10.0f, 0.0f)};
        v = speeds[variant];
    }
    // Turns the up vector about x for axis 0 and about z otherwise, then gives it the wanted
    // length. Direction and speed are thus set apart from each other.
    static vec3 Turned(int axis, float angle, float length)
    {
        mat4 m;
        if (axis == 0) m.SetRotationX(angle);
        else m.SetRotationZ(angle);
        return TransformCoord(vec3(0.0f, 1.0f, 0.0f), m) * length;
    }
    void Step(float dt)
    {
        const float twoPi = 6.2831853f;
        if (way == 0)
        {
            // Checked before the move, so the faster turn begins in the step after y = 10 is
            // reached.
            if (phase == 0.0f && pos.y >= 10.0f) phase = 1.0f;
            // The turn ends after one full circle, which leaves the bat heading up again.
            if (ax < twoPi) ax += (phase == 0.0f ? 0.2f : 2.2f) * dt;
            // The old speed is carried over and grows by 22 a second whatever the angle: from 12
            // it is 34 after one second.
            v = Turned(0, ax, v.Length() + 22.0f * dt);
            pos += v * dt;
        }
        else if (way == 1)
        {
            v += (phase == 0.0f ? vec3(0.0f, 2.0f, 5.0f) : vec3(0.0f, 80.0f, 0.0f)) * dt;
            pos += v * dt;
            // Checked after the move, unlike in the first way, so the upward push starts with the
            // next step. From rest at 5 a second squared, z = 12 takes about 2.2 s of the 3 s
            // tested.
            if (phase == 0.0f && pos.z >= 12.0f) phase = 1.0f;
        }
        else
        {
            if (phase < 2.0f)
            {
                // Leans to one side until -1.2, then turns back the other way, faster once it is
                // past half a circle.
                az += (phase == 0.0f ? -1.4f : (az < 3.14159265f ? 2.5f : 4.5f)) * dt;
                v = Turned(2, az, v.Length() + 45.0f * dt);
                // The turned velocity has no z part, so the drift towards the viewer is added to
                // the position directly.
                pos.z += 5.0f * dt;
                if (phase == 0.0f && az <= -1.2f) phase = 1.0f;
                else if (phase == 1.0f && az >= twoPi) phase = 2.0f;
            }
            else
                v.y += 45.0f * dt;
            pos += v * dt;
        }
    }
    int way;
    vec3 pos, v;
    float ax = 0.0f, az = 0.0f, phase = 0.0f;
};

TEST_F(BatTest, ThreeBatsFlyOffInTheThreeWaysInTurn)
{
    // The variant comes from a count that outlives the single bat, so the order of this loop is
    // the order the bats are given.
    for (int variant = 0; variant < 3; ++variant)
    {
        cBat* bat = AddBat();
        Step(2);
        const unsigned ballId = static_cast<unsigned>(m_pLevel->AddBall("attach"));
        const vec3 start = bat->GetPos();
        m_Services.sounds.clear();
        // Everything checked below follows from this one change of state: the variant, the sound,
        // the release of the ball and the smoke.
        bat->SetState(cBat::e_FlyOff);
        EXPECT_EQ(bat->GetFlyOffVariant(), variant);
        EXPECT_EQ(m_Services.sounds, std::vector<int>{38});
        EXPECT_FALSE(bat->HasBall(ballId));
        ASSERT_NE(bat->GetSmokeEmitter(), nullptr);
        float highestY = start.y, highestZ = start.z, widestX = 0.0f, farthest = 0.0f;
        // The flight step by step from its rules: the angles, the phase and the velocity of each way,
        // so that a wrong rate, threshold or start speed shows as a wrong place.
        FlightModel model(variant, start);
        for (int i = 0; i < 90; ++i)
        {
            // The bat is updated directly and not through a level step, so bat and model advance
            // by the same time once per round.
            bat->Update(c_fStep);
            model.Step(c_fStep);
            // The allowed error grows with the distance, because rounding builds up over 90 steps
            // and with larger coordinates.
            ASSERT_NEAR((bat->GetPos() - model.pos).Length(), 0.0f, 1e-3f * (1.0f + model.pos.Length()))
                << "variant " << variant << ", step " << i;
            highestY = std::max(highestY, bat->GetPos().y);
            highestZ = std::max(highestZ, bat->GetPos().z);
            widestX = std::max(widestX, std::fabs(bat->GetPos().x - start.x));
            farthest = std::max(farthest, (bat->GetPos() - start).Length());
        }
        EXPECT_GE(model.phase, 1.0f) << "variant " << variant << " reached its second phase";
        EXPECT_GT(farthest, 30.0f) << variant;
        switch (variant)
        {
        case 0: // up past y = 10 and over, straight above the bat line
            EXPECT_GE(highestY, 10.0f);
            // Exact equality is meant: this way turns about x, which leaves x untouched.
            EXPECT_EQ(widestX, 0.0f);
            break;
        case 1: // out to z = 12, then shooting up
            EXPECT_GE(highestZ, 12.0f);
            EXPECT_EQ(widestX, 0.0f);
            EXPECT_GT(bat->GetVelocity().y, 20.0f);
            break;
        default: // a swing to the side and a loop, drifting towards the viewer
            EXPECT_GT(widestX, 5.0f);
            EXPECT_GT(highestZ, 10.0f);
            break;
        }
        // No steering, no firing, no hits while flying.
        cStandIn shell(m_pLevel, cObject::e_Shell);
        // A shell ends the life of an ordinary bat in play, but a bat flying off keeps its state.
        bat->Collide(&shell);
        EXPECT_EQ(bat->GetState(), cBat::e_FlyOff);
        m_pLevel->RemoveObject(static_cast<int>(bat->GetId()));
        m_pLevel->RemoveObject(static_cast<int>(ballId));
        Step();
    }
}

TEST_F(BatTest, ADestroyedBatTumblesAwayExplodingAndRemovesItself)
{
    cBat* bat = AddBat();
    Step(2);
    const unsigned id = bat->GetId();
    bat->SetState(cBat::e_Destroyed);
    ASSERT_NE(bat->GetFireEmitter(), nullptr);
    ASSERT_NE(bat->GetSmokeEmitter(), nullptr);
    // Drops whatever the change of state has played, so that the list holds the explosions of the
    // fall.
    m_Services.sounds.clear();
    int steps = 0;
    // The limit ends the loop if the bat is never removed; the check after it then fails instead
    // of hanging.
    while (Alive(id) && steps < 400)
    {
        Step();
        ++steps;
    }
    EXPECT_FALSE(Alive(id));
    // Falling below z = -70 takes a little over six seconds, an explosion each second.
    EXPECT_GT(steps, 180);
    EXPECT_LT(steps, 200);
    // The three sounds take turns, and six seconds of falling go through them twice.
    EXPECT_EQ(m_Services.sounds, (std::vector<int>{34, 35, 36, 34, 35, 36}));
}

TEST_F(BatTest, DeadlyHitsEndTheLifeExceptInAScrollingLevel)
{
    struct
    {
        unsigned type;
        bool deadly;
    } cases[] = {
        {cObject::e_Explosion, true}, {cObject::e_Bullets, true}, {cObject::e_Laser, true},
        {cObject::e_Shell, true},     {cObject::e_Bomb, true},    {cObject::e_Kamikaze, true},
        {cObject::e_Boss, true},      {cObject::e_Meteor, false}, {cObject::e_Bonus, false},
    };
    for (const auto& c : cases)
    {
        // A deadly hit leaves the level in its lost-life state, so each case has to start from
        // play again.
        m_pLevel->SetState(e_lvlPlaying);
        cBat* bat = AddBat();
        Step(2);
        cStandIn other(m_pLevel, c.type);
        bat->Collide(&other);
        EXPECT_EQ(bat->GetState() == cObject::e_Death, c.deadly) << std::hex << c.type;
        EXPECT_EQ(m_pLevel->GetState() == e_lvlLostLife, c.deadly) << std::hex << c.type;
        m_pLevel->RemoveObject(static_cast<int>(bat->GetId()));
        m_pLevel->SetState(e_lvlPlaying);
        Step();
    }

    // A scrolling level's bat survives all but a boss.
    struct cScrolling : cLevel
    {
        cScrolling() : cLevel("scroller") {}
        // This kind marks the level as a scrolling one, which is all the bat needs to be spared.
        int GetLevelKind() const override { return 2; }
    } scrolling;
    scrolling.SetState(e_lvlPlaying);
    cBat* bat = static_cast<cBat*>(scrolling.GetObject(static_cast<unsigned>(scrolling.AddBat("bat"))));
    // The fixture's steps do not run this second level, so the bat is ticked by hand to bring it
    // to life.
    bat->Tick();
    bat->Tick();
    for (const auto& c : cases)
    {
        // Left for the end, since it kills the bat that the other cases share.
        if (c.type == cObject::e_Boss) continue;
        cStandIn other(&scrolling, c.type);
        bat->Collide(&other);
        EXPECT_EQ(bat->GetState(), cObject::e_Life) << std::hex << c.type;
    }
    cStandIn boss(&scrolling, cObject::e_Boss);
    bat->Collide(&boss);
    EXPECT_EQ(bat->GetState(), cObject::e_Death);
}
TEST_F(BatTest, HoldingFireEmptiesTheGunAtItsRefireRateThenStops)
{
    cBat* bat = AddBat();
    Step(2);
    bat->FireGun(true); // nothing to fire
    EXPECT_EQ(bat->GetRefireTime(), 0.0f);
    cBalance& balance = m_Services.balance[m_Services.difficulty];
    // Set before the gun is switched on, which is when the shots are loaded: 2 * 3 = 6.
    balance.nBulletsGun = 2;
    balance.fTimeGunDelta = 0.2f;
    m_Services.rpg[1] = 4; // ammo: three times the shots, twice the rate
    bat->SetGun(true);
    EXPECT_EQ(bat->GetGunShots(), 6.0f);
    EXPECT_EQ(m_Services.sounds, std::vector<int>{19});
    bat->FireGun(true);
    // The first shot leaves with the call itself and starts the wait for the next, 0.2 / 2 = 0.1
    // s.
    EXPECT_EQ(bat->GetGunShots(), 5.0f);
    EXPECT_FLOAT_EQ(bat->GetRefireTime(), 0.1f);
    Step(2);
    // Two steps are 0.067 s, short of the 0.1; the next two reach 0.133 s and one more shot goes.
    EXPECT_EQ(bat->GetGunShots(), 5.0f);
    Step(2);
    EXPECT_EQ(bat->GetGunShots(), 4.0f);
    Step(20);
    // The four shots left need at most 0.4 s and 20 steps give 0.67. The count stops at 0, and the
    // refire time with it.
    EXPECT_EQ(bat->GetGunShots(), 0.0f);
    EXPECT_EQ(bat->GetRefireTime(), 0.0f);

    // Letting go stops the automatic fire with shots left.
    bat->SetGun(true);
    bat->FireGun(true);
    bat->FireGun(false);
    Step(10);
    // Switching the gun on again filled it to 6. One shot went with the press, and ten steps after
    // letting go take no more.
    EXPECT_EQ(bat->GetGunShots(), 5.0f);
    bat->SetGun(false);
    EXPECT_EQ(bat->GetGunShots(), 0.0f);

    // The bat's own laser takes a shot.
    bat->SetLaser(true);
    bat->FireLaser();
    // The plain balance value less one: the ammo level set above multiplies the gun's shots but
    // not the laser's or the cannon's.
    EXPECT_EQ(bat->GetLaserShots(), static_cast<float>(balance.nLaser - 1));
    bat->SetCannon(true);
    EXPECT_EQ(bat->GetCannonShots(), static_cast<float>(balance.nCannons));
    bat->SetCannon(false);
    EXPECT_EQ(bat->GetCannonShots(), 0.0f);
}

TEST_F(BatTest, ABoundPlacedOffTheBatsCentreKeepsItsSizeAndWidth)
{
    // The box "bat" sits one unit above the bat's origin: its place moves the top, not the sizes.
    cBody* body = new cBody("raised", false);
    cBox* box = new cBox(body, "bat", vec3(c_fBatWidth, 2.0f, 2.0f));
    // Shifts the box through its frame, leaving its size as given. A width or height read from the
    // far edge instead would come out wrong here.
    box->m_Frames.front().SetTranslationXYZ(0.0f, 1.0f, 0.0f);
    new cBox(body, "base", vec3(c_fBatWidth, 3.0f, 3.0f));
    cBat* bat = new cBat(m_pLevel);
    bat->SetBase("bat", "raised");
    bat->SetPos(vec3(0, -30, 0));
    EXPECT_EQ(bat->GetBatBox().GetSize(), vec3(c_fBatWidth, 2, 2));
    EXPECT_FLOAT_EQ(bat->GetWidth(), c_fBatWidth);
    bat->Enlarge(true);
    // A second of updates lets the width arrive; the height has to stay at 2 all the while.
    for (int i = 0; i < 30; ++i)
        bat->Update(c_fStep);
    EXPECT_NEAR(bat->GetBatBox().GetSize().y, 2.0f, 1e-5f);
    EXPECT_NEAR(bat->GetWidth(), c_fBatWidth * 1.2f, 1e-4f);
    // Held on top of the raised box: -30 + 1 to its centre, 1 to its top, 1 to the ball's centre.
    cBall* ball = MakeBall(vec3(2, 0, 0));
    // Attaching places the ball at once, without a step: it keeps its x of 2 and takes its height
    // from the raised box.
    bat->AttachBall(ball->GetId());
    ExpectNear(ball->GetPos(), vec3(2, -27, 0));
}

} // namespace
