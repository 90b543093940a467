#pragma once
// The game-balance record: speeds, counts, durations, radii and scores of one difficulty. The game
// keeps one per difficulty and every reader takes the current player's at the moment of reading.
#include <iterator>
#include <vector>

class cBalance
{
public:
    // The defaults: thresholds 10000, 20000, ..., 160000.
    cBalance();

    // Score thresholds at which the player earns upgrade points; always 16 entries.
    std::vector<int> arrNextRPG;

    int nScoreForRobot = 100;
    int nScoreForBonus = 10;
    unsigned nDeadRobots = 30;
    float fBatK0 = 0.68f;
    float fBatH0 = 11.5f;
    float fBatH1 = 9.2f;
    float fSpeedBall = 40.0f;
    float fSpeedBallFactor = 1.25f;
    int nScoreBrick = 10;
    float fDistMagnetto = 8.0f;
    float fSpeedMagnettoForce = 7.0f;
    float fDistRobotBat = 24.0f;
    float fSpeedProvider = 6.5f;
    int nProviderMax = 2;
    float fSpeedRepairer = 9.0f;
    float fTimeRepairer = 2.0f;
    int nRepairerMax = 2;
    float fSpeedGuard = 8.0f;
    int nGuardMax = 2;
    float fSpeedKamikaze = 8.0f;
    int nKamikazeMax = 1;
    float fTimeKamikaze = 20.0f;
    float fDistKamikazeBat = 24.0f;
    float fSpeedKamikazeFall = 30.0f;
    float fSpeedBoss = 24.0f;
    float fSpeedBossFast = 27.0f;
    float fSpeedBossBrick = 100.0f;
    float fSpeedBossFall = 60.0f;
    float fTimeGunDelta = 0.2f;
    float fSpeedGunBullet = 50.0f;
    float fDeltaCannon = 0.2f;
    float fRadiusCannon = 4.0f;
    float fTimeBallDefence = 50.0f;
    int nScoreBonus = 10;
    float fTimeDestroyRobots = 10.0f;
    float fTimeBatMagnet = 40.0f;
    float fTimeBatAttraction = 25.0f;
    float fFactorBatAttraction = 0.1f;
    float fDistBatAttraction = 30.0f;
    int nBonusBricks = 5;
    float fTimeBonusBricks = 0.7f;
    float fTimeBallExplosive = 20.0f;
    float fRadiusBallExplosive = 4.0f;
    float fTimeRobotScore = 20.0f;
    float fTimeRobotScoreDelta = 4.0f;
    int nBulletsGun = 30;
    int nLaser = 5;
    int nCannons = 12;
    float fTimeEvilGuard = 20.0f;
    float fTimeEvilGuardDelta = 3.0f;
    float fTimeBombing = 10.0f;
    float fTimeBombingDelta = 1.0f;
    float fTimeCrazyBall = 20.0f;
    float fTimeInvisibleBricks = 20.0f;
    float fTimeBlinkBall = 20.0f;
    float fTimeBlinkBallDelta = 0.7f;
    float fTimeDrunkBall = 20.0f;
    float fTimeFreezeRobots = 40.0f;
    float fTimeMeteor = 6.0f;
    float fTimeMeteorDelta = 0.18f;
    float fTimeHelp = 5.0f;
    float fTimeHelpDelta = 2.0f;
    float fTimeFlaksOff = 40.0f;
    float fTimeJumpingBricks = 20.0f;
};

// The game's difficulties, which also index the balance records.
enum eDifficulty
{
    e_diffEasy = 0,
    e_diffMedium = 1,
    e_diffHard = 2,
    e_diffCount = 3,
};

// Writes the start-up values of a difficulty (0..2) and the start-up thresholds into the record;
// any other difficulty leaves the record as it is and returns false.
bool FillBalance(cBalance& record, int difficulty);
