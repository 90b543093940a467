/*
 * Holds the single instance of the game's texts and the table that pairs each text's script name
 * with a pointer to its member. The Lua binding walks that table to create its properties, so a
 * text missing from it cannot be reached by scripts. The instance is then published to scripts as
 * a global, and the game's readers use the same object.
 */
#include "app/locale_kv.h"

#include "core/script.h"

cLocaleKV g_LocaleKV;

const cLocaleKV::cField* cLocaleKV::Fields()
{
    // The 46 rows are 3 difficulty names, 10 message texts and 33 bonus captions. e_FieldCount has
    // to change together with them: a surplus row does not compile, while a missing one leaves
    // null pointers that the binding loop would still use.
    static const cField s_Fields[e_FieldCount] = {
        {"Easy", &cLocaleKV::Easy},
        {"Medium", &cLocaleKV::Medium},
        {"Hard", &cLocaleKV::Hard},
        {"CongratulationsHeader", &cLocaleKV::CongratulationsHeader},
        {"CongratulationsText", &cLocaleKV::CongratulationsText},
        {"GameOverHeader", &cLocaleKV::GameOverHeader},
        {"GameOverText", &cLocaleKV::GameOverText},
        {"GameSaved", &cLocaleKV::GameSaved},
        {"ErrorEmptyPlayerName", &cLocaleKV::ErrorEmptyPlayerName},
        {"ErrorPlayerExist", &cLocaleKV::ErrorPlayerExist},
        {"ErrorOnePlayer", &cLocaleKV::ErrorOnePlayer},
        {"ConfirmDeletePlayer", &cLocaleKV::ConfirmDeletePlayer},
        {"ConfirmExitGame", &cLocaleKV::ConfirmExitGame},
        {"BonusSpeedDown", &cLocaleKV::BonusSpeedDown},
        {"BonusMagnet", &cLocaleKV::BonusMagnet},
        {"BonusTriple", &cLocaleKV::BonusTriple},
        {"BonusEnlargeBat", &cLocaleKV::BonusEnlargeBat},
        {"BonusGun", &cLocaleKV::BonusGun},
        {"BonusDestroyRobots", &cLocaleKV::BonusDestroyRobots},
        {"BonusLaser", &cLocaleKV::BonusLaser},
        {"BonusDefence", &cLocaleKV::BonusDefence},
        {"BonusBigBall", &cLocaleKV::BonusBigBall},
        {"BonusScore", &cLocaleKV::BonusScore},
        {"BonusLife", &cLocaleKV::BonusLife},
        {"BonusRobotScore", &cLocaleKV::BonusRobotScore},
        {"BonusBricks", &cLocaleKV::BonusBricks},
        {"BonusExplosiveBall", &cLocaleKV::BonusExplosiveBall},
        {"BonusReflector", &cLocaleKV::BonusReflector},
        {"BonusFlamer", &cLocaleKV::BonusFlamer},
        {"BonusBatAttraction", &cLocaleKV::BonusBatAttraction},
        {"BonusCannon", &cLocaleKV::BonusCannon},
        {"BonusSpeedUp", &cLocaleKV::BonusSpeedUp},
        {"BonusEvilGuard", &cLocaleKV::BonusEvilGuard},
        {"BonusSmallBall", &cLocaleKV::BonusSmallBall},
        {"BonusRepairBricks", &cLocaleKV::BonusRepairBricks},
        {"BonusBombing", &cLocaleKV::BonusBombing},
        {"BonusCrazyBall", &cLocaleKV::BonusCrazyBall},
        {"BonusInvisibleBricks", &cLocaleKV::BonusInvisibleBricks},
        {"BonusBlinkBall", &cLocaleKV::BonusBlinkBall},
        {"BonusDrunkBall", &cLocaleKV::BonusDrunkBall},
        {"BonusFreezeRobots", &cLocaleKV::BonusFreezeRobots},
        {"BonusBrickLightning", &cLocaleKV::BonusBrickLightning},
        {"BonusMeteor", &cLocaleKV::BonusMeteor},
        {"BonusHelp", &cLocaleKV::BonusHelp},
        {"BonusFlaksOff", &cLocaleKV::BonusFlaksOff},
        {"BonusJumpingBricks", &cLocaleKV::BonusJumpingBricks},
    };
    // The table is static, so the pointer stays valid for the whole run and callers must not free
    // it.
    return s_Fields;
}

void RegisterLocaleKV()
{
    // The host gets the address of the global, not a separate set of texts. BindLocaleKVLua
    // describes the class behind it.
    if (orv::g_pScript) orv::g_pScript->RegisterVar("locale", &g_LocaleKV);
}
