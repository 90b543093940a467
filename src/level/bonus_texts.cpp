/*
 * Maps a bonus kind to its caption through a table of member pointers, closing the gaps in the
 * numbering by arithmetic.
 */
#include "level/bonus_texts.h"

// The result points into this record, so it lives no longer than the record and shows a text
// replaced later.
const orv::string* cBonusTexts::GetBonusCaption(int kind) const
{
    // By kind from 1, skipping the values that name no kind.
    static orv::string cBonusTexts::* const s_Captions[] = {
        &cBonusTexts::BonusSpeedDown, &cBonusTexts::BonusMagnet, &cBonusTexts::BonusTriple,
        &cBonusTexts::BonusEnlargeBat, &cBonusTexts::BonusGun, &cBonusTexts::BonusDestroyRobots,
        &cBonusTexts::BonusLaser, &cBonusTexts::BonusDefence, &cBonusTexts::BonusBigBall,
        &cBonusTexts::BonusScore, &cBonusTexts::BonusLife, &cBonusTexts::BonusRobotScore,
        &cBonusTexts::BonusBricks, &cBonusTexts::BonusExplosiveBall, &cBonusTexts::BonusReflector,
        &cBonusTexts::BonusFlamer, &cBonusTexts::BonusBatAttraction, &cBonusTexts::BonusCannon,
        &cBonusTexts::BonusSpeedUp, &cBonusTexts::BonusEvilGuard, &cBonusTexts::BonusSmallBall,
        &cBonusTexts::BonusRepairBricks, &cBonusTexts::BonusBombing, &cBonusTexts::BonusCrazyBall,
        &cBonusTexts::BonusInvisibleBricks, &cBonusTexts::BonusBlinkBall, &cBonusTexts::BonusDrunkBall,
        &cBonusTexts::BonusFreezeRobots, &cBonusTexts::BonusBrickLightning, &cBonusTexts::BonusMeteor,
        &cBonusTexts::BonusHelp, &cBonusTexts::BonusFlaksOff, &cBonusTexts::BonusJumpingBricks,
    };
    if (kind < 1 || kind > 36 || kind == 12 || kind == 28 || kind == 34) return nullptr;
    // Each gap below kind moves the index back by one: kind 13 gives 13 - 1 - 1 = 11,
    // BonusRobotScore, and kind 36 gives 36 - 1 - 3 = 32, the last entry.
    const int skipped = (kind > 12) + (kind > 28) + (kind > 34);
    return &(this->*s_Captions[kind - 1 - skipped]);
}
