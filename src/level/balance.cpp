/*
 * Fills a balance record with the start-up numbers of one difficulty. The constructor gives a
 * record usable on its own, and FillBalance then overwrites every field, so nothing from an
 * earlier fill remains. A field added to the record needs a line there too, or it keeps its old
 * value when the record is filled again.
 */
#include "level/balance.h"

namespace
{

// Shared by all difficulties; the count has to stay at 16, the length the record promises its
// readers.
const int c_StartThresholds[16] = {4800,   16500,  30000,  45000,  63000,  79000,  96000,  113000,
                                   130000, 147000, 164000, 181000, 200000, 220000, 240000, 260000};

} // namespace

// The vector gets its 16 entries first, so the loop can assign by index.
cBalance::cBalance() : arrNextRPG(16)
{
    for (int i = 0; i < 16; ++i)
        arrNextRPG[static_cast<size_t>(i)] = 10000 * (i + 1);
}

bool FillBalance(cBalance& b, int difficulty)
{
    // Checked before the first write, so a refused call changes nothing; it also lets the helpers
    // below treat whatever is not 0 or 1 as hard.
    if (difficulty < e_diffEasy || difficulty >= e_diffCount) return false;
    const int d = difficulty;
    // The three columns of a field: easy, medium, hard.
    auto f = [d](float easy, float medium, float hard) { return d == 0 ? easy : d == 1 ? medium : hard; };
    // A separate helper for whole numbers, so counts do not pass through float. For medium, d is 1
    // and n(36, 30, 24) gives 30.
    auto n = [d](int easy, int medium, int hard) { return d == 0 ? easy : d == 1 ? medium : hard; };

    // Replaces the whole list, so the length is 16 again whatever the record held before.
    b.arrNextRPG.assign(std::begin(c_StartThresholds), std::end(c_StartThresholds));
    b.nScoreForRobot = 100;
    b.nScoreForBonus = 10;
    // Differs from the record's default of 30. The medium column is not simply the defaults
    // either: the ball speed is 41.5 against 40, so an unfilled record is not a medium one.
    b.nDeadRobots = 25;
    b.fBatK0 = 0.68f;
    b.fBatH0 = 11.5f;
    b.fBatH1 = 9.2f;
    b.fSpeedBall = f(40.0f, 41.5f, 48.0f);
    b.fSpeedBallFactor = 1.25f;
    b.nScoreBrick = 10;
    b.fDistMagnetto = f(7.0f, 8.0f, 9.0f);
    b.fSpeedMagnettoForce = f(5.6f, 7.0f, 8.4f);
    b.fDistRobotBat = f(30.0f, 24.0f, 20.0f);
    b.fSpeedProvider = f(5.5f, 6.5f, 7.7f);
    b.nProviderMax = n(1, 2, 2);
    b.fSpeedRepairer = f(7.2f, 9.0f, 10.8f);
    b.fTimeRepairer = f(1.6f, 2.0f, 2.4f);
    b.nRepairerMax = n(1, 2, 2);
    b.fSpeedGuard = f(6.4f, 8.0f, 9.6f);
    b.nGuardMax = n(2, 2, 3);
    b.fSpeedKamikaze = f(6.4f, 8.0f, 9.6f);
    b.nKamikazeMax = 1;
    b.fTimeKamikaze = f(24.0f, 20.0f, 16.0f);
    b.fDistKamikazeBat = f(30.0f, 24.0f, 20.0f);
    b.fSpeedKamikazeFall = f(24.0f, 30.0f, 36.0f);
    b.fSpeedBoss = f(20.0f, 24.0f, 28.0f);
    b.fSpeedBossFast = f(22.0f, 27.0f, 32.0f);
    b.fSpeedBossBrick = f(70.0f, 90.0f, 100.0f);
    b.fSpeedBossFall = f(48.0f, 60.0f, 72.0f);
    b.fTimeGunDelta = f(0.18f, 0.2f, 0.24f);
    b.fSpeedGunBullet = f(54.0f, 50.0f, 46.0f);
    b.fDeltaCannon = f(0.24f, 0.2f, 0.18f);
    b.fRadiusCannon = f(5.0f, 4.0f, 3.2f);
    b.fTimeBallDefence = f(60.0f, 50.0f, 40.0f);
    b.nScoreBonus = 10;
    b.fTimeDestroyRobots = f(12.0f, 10.0f, 8.0f);
    b.fTimeBatMagnet = f(48.0f, 40.0f, 32.0f);
    b.fTimeBatAttraction = f(30.0f, 25.0f, 20.0f);
    b.fFactorBatAttraction = f(0.14f, 0.1f, 0.08f);
    b.fDistBatAttraction = f(40.0f, 30.0f, 23.0f);
    b.nBonusBricks = n(6, 5, 4);
    b.fTimeBonusBricks = 0.7f;
    b.fTimeBallExplosive = f(24.0f, 20.0f, 16.0f);
    b.fRadiusBallExplosive = f(4.8f, 4.0f, 3.2f);
    b.fTimeRobotScore = 20.0f;
    b.fTimeRobotScoreDelta = 4.0f;
    b.nBulletsGun = n(36, 30, 24);
    b.nLaser = n(6, 5, 4);
    b.nCannons = n(14, 12, 10);
    // This column rises with difficulty while others, such as fTimeBallDefence, fall, so the order
    // of the arguments matters and cannot be checked by size.
    b.fTimeEvilGuard = f(16.0f, 20.0f, 24.0f);
    b.fTimeEvilGuardDelta = f(3.6f, 3.0f, 2.4f);
    b.fTimeBombing = f(8.0f, 10.0f, 12.0f);
    b.fTimeBombingDelta = f(1.2f, 1.0f, 0.8f);
    b.fTimeCrazyBall = f(16.0f, 20.0f, 24.0f);
    b.fTimeInvisibleBricks = f(16.0f, 20.0f, 24.0f);
    b.fTimeBlinkBall = f(16.0f, 20.0f, 24.0f);
    b.fTimeBlinkBallDelta = f(0.56f, 0.7f, 0.84f);
    b.fTimeDrunkBall = f(16.0f, 20.0f, 24.0f);
    b.fTimeFreezeRobots = f(60.0f, 40.0f, 20.0f);
    b.fTimeMeteor = 6.0f;
    b.fTimeMeteorDelta = f(0.28f, 0.36f, 0.44f);
    b.fTimeHelp = f(6.0f, 5.0f, 4.5f);
    b.fTimeHelpDelta = f(1.6f, 2.0f, 2.0f);
    b.fTimeFlaksOff = f(32.0f, 40.0f, 48.0f);
    b.fTimeJumpingBricks = f(16.0f, 20.0f, 24.0f);
    return true;
}
