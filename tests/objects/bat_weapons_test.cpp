// The bat's weapons: its own bullets and laser, the gun held down until its shots run out, the gun
// delta held to one step, the cannon's balls and the laser's shots, and no weapon while flying off or
// destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "objects/bullets.h"
#include "objects/laser.h"
#include "objects/shells.h"
#include "objects/weapons_fixture.h"

namespace
{

using orv_test::ExpectNear;

class BatWeaponsTest : public orv_test::cWeaponsTest
{
protected:
    // The cast is unchecked, so it relies on the id naming a bullets object; the first test
    // asserts the types before it uses these helpers.
    cBullets* Bullets(cBat* bat) { return static_cast<cBullets*>(m_pLevel->GetObject(bat->GetBulletsId())); }
    cLaser* Laser(cBat* bat) { return static_cast<cLaser*>(m_pLevel->GetObject(bat->GetLaserId())); }
    cBalance& Balance() { return gb(); }
    // Frames of dt, the fixed tick whenever a 1/30 s has gathered.
    void Run(float seconds, float dt)
    {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient that lands just under a
        // whole number loses no frame: 0.5 s at 1/60 s gives 30.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            m_fTickTime += dt;
            // The small tolerance lets two frames of 1/60 s count as a full step despite rounding.
            // At most one tick runs per frame, so dt must not exceed c_fStep.
            if (m_fTickTime >= c_fStep - 1e-6f)
            {
                // Subtracting the step instead of zeroing keeps the remainder, so ticks stay on
                // their average rate whatever dt is.
                m_fTickTime -= c_fStep;
                m_pLevel->Tick();
            }
            m_pLevel->Update(dt);
        }
    }
    // Starts full, so the first frame of a test ticks at once. It carries over from one Run to the
    // next, which lets a test advance frame by frame without losing ticks.
    float m_fTickTime = c_fStep;
};

TEST_F(BatWeaponsTest, TheBatMakesItsOwnBulletsAndLaserWhichGoWithIt)
{
    cBat* bat = AddBat();
    // These must be assertions that stop the test, because the helpers below cast without
    // checking.
    ASSERT_EQ(m_pLevel->GetObject(bat->GetBulletsId())->GetType(), cObject::e_Bullets);
    ASSERT_EQ(m_pLevel->GetObject(bat->GetLaserId())->GetType(), cObject::e_Laser);
    EXPECT_EQ(Bullets(bat)->GetOwner(), bat->GetId());
    EXPECT_EQ(Laser(bat)->GetOwner(), bat->GetId());
    bat->SetPosXYZ(7, bat->GetPos().y, 0);
    EXPECT_EQ(Bullets(bat)->GetPos(), bat->GetPos()) << "the bullets go with the bat";

    // The ids are taken while the bat still exists; after its removal the pointer must not be used
    // to ask for them.
    const unsigned bullets = bat->GetBulletsId();
    const unsigned laser = bat->GetLaserId();
    bat->Remove();
    Step(3);
    EXPECT_FALSE(Alive(bullets));
    EXPECT_FALSE(Alive(laser));
}

TEST_F(BatWeaponsTest, HoldingFireFiresEveryShotThenTheGunBonusEnds)
{
    const struct
    {
        int ammo;
        int shots;
        float refire;
    } cases[] = {{0, 30, 0.2f}, {4, 90, 0.1f}};
    for (const auto& c : cases)
    {
        m_Services.rpg[1] = c.ammo;
        // The recorded ends and sounds would otherwise add up over both cases and spoil the exact
        // counts.
        m_pWeapons->bonusEnds.clear();
        m_Services.sounds.clear();
        cBat* bat = AddBat();
        bat->SetGun(true);
        EXPECT_EQ(bat->GetGunShots(), static_cast<float>(c.shots));
        EXPECT_EQ(m_Services.Played(19), 1) << "weapon";
        bat->FireGun(true);
        // No frame has run yet, so the first shot comes from FireGun itself and not from the
        // automatic fire.
        EXPECT_EQ(m_Services.Played(20), 2) << "two bullets a shot";
        EXPECT_FLOAT_EQ(bat->GetRefireTime(), c.refire);
        // Two and a half refire times hold the shots due after one and two of them, with half an
        // interval to spare for late frames. With the first shot that makes three.
        Run(2.5f * c.refire, 1.0f / 60.0f);
        EXPECT_EQ(m_Services.Played(20), 2 * 3) << "again every refire time";
        // The refire time starts afresh at each shot, so a shot may wait for a frame more.
        Run(c.shots * c.refire * 1.5f, 1.0f / 60.0f);
        // The run lasts 9 s for 30 shots and 13.5 s for 90, longer than the gun can fire, so the
        // total is exact: 60 or 180 sounds.
        EXPECT_EQ(m_Services.Played(20), 2 * c.shots) << c.ammo;
        EXPECT_EQ(bat->GetGunShots(), 0.0f);
        EXPECT_EQ(bat->GetRefireTime(), 0.0f);
        // A single entry shows that the end is reported once, although frames kept running after
        // the last shot.
        EXPECT_EQ(m_pWeapons->bonusEnds, std::vector<int>{5});

        bat->FireGun(true);
        EXPECT_EQ(m_Services.Played(20), 2 * c.shots) << "no shots left: nothing";
        m_pLevel->Clear();
    }
}

TEST_F(BatWeaponsTest, ReleasingFireStopsTheAutomaticFire)
{
    cBat* bat = AddBat();
    bat->SetGun(true);
    bat->FireGun(true);
    bat->FireGun(false);
    EXPECT_EQ(bat->GetRefireTime(), 0.0f);
    Run(1.0f, 1.0f / 60.0f);
    EXPECT_EQ(m_Services.Played(20), 2);
    // Only the shot fired by the press itself is gone from the 30.
    EXPECT_EQ(bat->GetGunShots(), 29.0f);
    bat->SetGun(false);
    EXPECT_EQ(bat->GetGunShots(), 0.0f);
}

TEST_F(BatWeaponsTest, AGunDeltaOfZeroOrBelowFiresOncePerStepAndTheKickComesBack)
{
    // All three values are shorter than a step of 1/30 s, so each must give the same rate of fire.
    for (float delta : {0.0f, -0.1f, 0.01f})
    {
        Balance().fTimeGunDelta = delta;
        // Enough shots that the gun cannot run out within the second, so the shots fired can be
        // read from those left.
        Balance().nBulletsGun = 1000;
        m_Services.sounds.clear();
        cBat* bat = AddBat();
        bat->SetGun(true);
        bat->FireGun(true);
        float kick = 0.0f;
        for (int i = 0; i < 120; ++i)
        {
            // One frame per call, so that the peak of the kick is sampled after every frame.
            Run(1.0f / 120.0f, 1.0f / 120.0f);
            kick = std::max(kick, bat->GetGunKick().Get());
        }
        // A step is four frames; a shot may wait for a fifth.
        const int shots = 1000 - static_cast<int>(bat->GetGunShots());
        // Over 120 frames, a shot every fourth frame gives 30 and every fifth gives 24, plus the
        // first one: 31 at most, 25 at least, with one to spare below. One shot per frame would
        // give about 120.
        EXPECT_GE(shots, 24) << delta << ": the automatic fire goes on";
        EXPECT_LE(shots, 31) << delta << ": once per step, not once per frame";
        EXPECT_GT(kick, 0.0f) << delta;
        bat->FireGun(false);
        Run(0.5f, 1.0f / 120.0f);
        EXPECT_EQ(bat->GetGunKick().Get(), 0.0f) << delta << ": the gun parts are back";
        EXPECT_FALSE(bat->GetGunKick().IsMoving()) << delta;
        m_pLevel->Clear();
    }
}

TEST_F(BatWeaponsTest, TheCannonFiresItsBallsAtTheMiddleOfThePlayfield)
{
    cBat* bat = AddBat();
    // Off the centre, so that a landing x of 10 can only come from the bat.
    bat->SetPosXYZ(10, bat->GetPos().y, 0);
    bat->SetCannon(true);
    EXPECT_EQ(bat->GetCannonShots(), static_cast<float>(Balance().nCannons));
    EXPECT_EQ(m_Services.Played(19), 1);
    for (int shot = 1; shot <= Balance().nCannons; ++shot)
    {
        bat->FireCannon();
        // No frame runs between the shots, so every ball is still there to be counted, and still
        // at the bat's position below.
        EXPECT_EQ(Count(cObject::e_CannonBall), shot);
    }
    // The outline reaches from -40 to 40: the target heights lie within 0.2 of its height of the middle.
    for (cObject* o = m_pLevel->FindFirst(cObject::e_CannonBall); o != m_pLevel->GetNullObject();
         o = m_pLevel->FindNext())
    {
        const cCannonBall* ball = static_cast<const cCannonBall*>(o);
        EXPECT_FLOAT_EQ(ball->GetLanding().x, 10.0f);
        // The outline is 80 high, and 0.2 of that is 16.
        EXPECT_LE(std::fabs(ball->GetLanding().y), 16.0f);
        ExpectNear(ball->GetPos(), bat->GetPos());
    }
    EXPECT_EQ(bat->GetCannonKick().GetTarget(), 1.2f);
    EXPECT_EQ(m_pWeapons->bonusEnds, std::vector<int>{19});
    bat->FireCannon();
    EXPECT_EQ(Count(cObject::e_CannonBall), Balance().nCannons) << "out of shots";

    // Without an outline there is nowhere to aim.
    bat->SetCannon(true);
    m_pLevel->GetObject(static_cast<unsigned>(m_WallId))->Remove();
    m_pLevel->FlushRemoved();
    bat->FireCannon();
    // A shot without a target is not used up.
    EXPECT_EQ(bat->GetCannonShots(), static_cast<float>(Balance().nCannons));
}

TEST_F(BatWeaponsTest, TheLaserFiresUpFromTheBatOneShotAtATime)
{
    m_Services.rpg[2] = 4;
    cBat* bat = AddBat();
    cLaser* laser = Laser(bat);
    bat->SetLaser(true);
    EXPECT_EQ(bat->GetLaserShots(), static_cast<float>(Balance().nLaser));
    bat->FireLaser();
    EXPECT_TRUE(laser->IsFiring());
    EXPECT_EQ(laser->GetPower(), 3.0f) << "the power upgrade's full factor";
    ExpectNear(laser->GetBeamDirection(), vec3(0, 1, 0));
    EXPECT_EQ(laser->GetPos(), bat->GetPos());
    EXPECT_FLOAT_EQ(laser->GetBeamLength(), 40.0f - bat->GetPos().y);
    bat->FireLaser();
    // The second call came while the beam was on and cost no shot.
    EXPECT_EQ(bat->GetLaserShots(), static_cast<float>(Balance().nLaser - 1)) << "not while it fires";
    for (int shot = 2; shot <= Balance().nLaser; ++shot)
    {
        // One step more than the beam's firing time, so that the next call is not refused.
        Step(c_nFireFrames + 1);
        bat->FireLaser();
    }
    EXPECT_EQ(bat->GetLaserShots(), 0.0f);
    EXPECT_EQ(m_pWeapons->bonusEnds, std::vector<int>{7});
    EXPECT_EQ(m_Services.Played(21), Balance().nLaser);
}

// The bat's second value to the laser is the beam's thickness for its hit tests: 5 without the power
// upgrade, 12.5 with all of it, so a sphere is met up to half of that beyond its radius off the line.
TEST_F(BatWeaponsTest, TheBatsLaserBeamIsAsThickAsThePowerUpgradeMakesIt)
{
    for (int rpg : {0, 4})
    {
        m_Services.rpg[2] = rpg;
        cBat* bat = AddBat();
        cLaser* laser = Laser(bat);
        bat->SetLaser(true);
        bat->FireLaser();
        ASSERT_TRUE(laser->IsFiring()) << rpg;
        // The sphere's radius of 1 plus half the thickness: 3.5 without the upgrade, 7.25 with all
        // of it.
        const float reach = 1.0f + (rpg == 0 ? 5.0f : 12.5f) * 0.5f;
        const float x = laser->GetPos().x;
        // The two spheres stand on opposite sides of the beam, 0.05 within reach and 0.05 beyond
        // it.
        cObject* inside = AddStandIn(cObject::e_Brick, vec3(x + reach - 0.05f, 20, 0), 1.0f);
        cObject* outside = AddStandIn(cObject::e_Brick, vec3(x - reach - 0.05f, 20, 0), 1.0f);
        EXPECT_TRUE(laser->Intersect(nullptr, nullptr, nullptr, inside)) << rpg;
        EXPECT_FALSE(laser->Intersect(nullptr, nullptr, nullptr, outside)) << rpg;
        m_pLevel->Clear();
        // Clearing the level takes the outline too, and the next round's beam needs it.
        m_pLevel->AddWall(c_szOutline);
    }
}

TEST_F(BatWeaponsTest, NoWeaponFiresWhileTheBatFliesOffOrIsDestroyed)
{
    for (int state : {cBat::e_FlyOff, cBat::e_Destroyed})
    {
        cBat* bat = AddBat();
        bat->SetGun(true);
        bat->SetLaser(true);
        bat->SetCannon(true);
        // The state changes only after all three weapons are loaded, so that nothing but the state
        // can hold back the shots.
        bat->SetState(state);
        m_Services.sounds.clear();
        bat->FireGun(true);
        bat->FireLaser();
        bat->FireCannon();
        EXPECT_EQ(m_Services.Played(20), 0) << state;
        EXPECT_FALSE(Laser(bat)->IsFiring()) << state;
        EXPECT_EQ(Count(cObject::e_CannonBall), 0) << state;
        m_pLevel->Clear();
    }
}

} // namespace
