#pragma once
// The captions the level shows when a bonus is caught, one per bonus kind. The game application keeps
// the record (the locale script replaces its texts) and hands it to the level through the game
// services; readers take a caption at each use, so a replacement is seen from then on.
#include "core/string.h"

struct cBonusTexts
{
    orv::string BonusSpeedDown = "SPEED DOWN";
    orv::string BonusMagnet = "MAGNET";
    orv::string BonusTriple = "TRIPLE BALL";
    orv::string BonusEnlargeBat = "ENLARGE PADDLE";
    orv::string BonusGun = "MACHINE GUN";
    orv::string BonusDestroyRobots = "HOMING MISSILES";
    orv::string BonusLaser = "LASER";
    orv::string BonusDefence = "POWER BALL";
    orv::string BonusBigBall = "ENLARGE BALL";
    orv::string BonusScore = "POINTS";
    orv::string BonusLife = "EXTRA LIFE";
    orv::string BonusRobotScore = "ROBOT POINTS";
    orv::string BonusBricks = "BONUS BRICKS";
    orv::string BonusExplosiveBall = "EXPLOSIVE BALL";
    orv::string BonusReflector = "REFLECTOR";
    orv::string BonusFlamer = "FLAMETHROWER";
    orv::string BonusBatAttraction = "ATTRACTION";
    orv::string BonusCannon = "CANNON";
    orv::string BonusSpeedUp = "SPEED UP";
    orv::string BonusEvilGuard = "DANGERBOTS";
    orv::string BonusSmallBall = "SMALL BALL";
    orv::string BonusRepairBricks = "REPAIR";
    orv::string BonusBombing = "BOMBARDMENT";
    orv::string BonusCrazyBall = "CRAZY BALL";
    orv::string BonusInvisibleBricks = "INVISIBLE BRICKS";
    orv::string BonusBlinkBall = "BLINKING BALL";
    orv::string BonusDrunkBall = "DRUNK BALL";
    orv::string BonusFreezeRobots = "FREEZE ROBOTS";
    orv::string BonusBrickLightning = "LIGHTNING";
    orv::string BonusMeteor = "METEOR SHOWER";
    orv::string BonusHelp = "FRIENDLY FIRE";
    orv::string BonusFlaksOff = "DISABLE CANNONS";
    orv::string BonusJumpingBricks = "JUMPING BRICKS";

    // The caption of a bonus kind, null for a value that names no kind (12, 28, 34, outside 1..36).
    const orv::string* GetBonusCaption(int kind) const;
};
