#pragma once
// The game's own texts: the difficulty names, the texts of the game's message boxes and the bonus
// captions. One instance lives for the whole run; the locale script replaces texts field by field,
// and readers take the fields at each use, so a replacement is seen everywhere afterwards.
#include "app/difficulty_texts.h"
#include "core/string.h"

// The difficulty names come first, as the base the players and high scores read them through.
struct cLocaleKV : cDifficultyTexts
{
    orv::string CongratulationsHeader = "A winner!";
    orv::string CongratulationsText =
        "Congratulations!\nYou have beat KV2!\n \nWe hope you\nenjoyed KV2. Try play one\nof the level packs!";
    orv::string GameOverHeader = "Oops!";
    orv::string GameOverText = " \nGame over!\nTry again.";
    orv::string GameSaved = " \nGame has been\nsaved.";
    orv::string ErrorEmptyPlayerName = " \nCan't create a user\nwith no name!";
    orv::string ErrorPlayerExist = " \nA user with this\nname already\nexists!";
    orv::string ErrorOnePlayer = " \nCan't delete the\nonly player!";
    orv::string ConfirmDeletePlayer = "Are you sure you\nwant to delete\nplayer '%s'?";
    orv::string ConfirmExitGame = "Are you sure you\nwant to exit\nthe game?";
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

    // The fields by name, in the order above (the difficulty names first), for the script binding.
    struct cField
    {
        const char* name;
        orv::string cLocaleKV::*member;
    };
    static constexpr int e_FieldCount = 46;
    static const cField* Fields();

    // The caption of a bonus kind, null for a value that names no kind (12, 28, 34, outside 1..36).
    const orv::string* GetBonusCaption(int kind) const;
};

// The one instance, with the English texts until the locale script changes them.
extern cLocaleKV g_LocaleKV;

struct lua_State;
// Class cLocaleKV for scripts, one read-write string property per field.
void BindLocaleKVLua(lua_State* L);
// The instance as the script global "locale"; nothing without a script host.
void RegisterLocaleKV();
