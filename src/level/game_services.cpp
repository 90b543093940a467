/*
 * Routes what the level code asks of the application through one installed cGameServices pointer,
 * so callers need no null test of their own. Each accessor forwards to the installed object or
 * falls back to a neutral value: a default record, 0, a factor of 1 or false. The fallback records
 * are function-local statics, so the references handed out stay valid. SetGameServices takes no
 * ownership, so whoever installs an object must install null or another before destroying it.
 */
#include "level/game_services.h"

#include "core/log.h"

namespace
{

cGameServices* s_pServices = nullptr;
// A damaged player file is warned about once, not at every read.
bool s_bDifficultyWarned = false;

} // namespace

cGameServices* GetGameServices()
{
    return s_pServices;
}

void SetGameServices(cGameServices* services)
{
    s_pServices = services;
    // The warning belongs to the installed services: a newly installed object with a damaged
    // difficulty is reported once again.
    s_bDifficultyWarned = false;
}

cBalance& gb()
{
    if (!s_pServices)
    {
        static cBalance s_Default;
        return s_Default;
    }
    // The difficulty is read anew at every call, so a change of player takes effect at once. Below
    // the range -1 becomes e_diffEasy, and e_diffCount or more becomes e_diffHard.
    int difficulty = s_pServices->GetDifficulty();
    if (difficulty < e_diffEasy || difficulty >= e_diffCount)
    {
        if (!s_bDifficultyWarned)
        {
            s_bDifficultyWarned = true;
            orv::LogWarn("gb", "Difficulty %i out of range, the nearest balance record is used\n", difficulty);
        }
        difficulty = difficulty < e_diffEasy ? e_diffEasy : e_diffHard;
    }
    return s_pServices->GetBalance(difficulty);
}

cSettings& GetGameSettings()
{
    if (!s_pServices)
    {
        static cSettings s_Default;
        return s_Default;
    }
    return s_pServices->GetSettings();
}

namespace
{

const cBonusTexts& DefaultBonusTexts()
{
    static const cBonusTexts s_Default;
    return s_Default;
}

} // namespace

const cBonusTexts& cGameServices::GetBonusTexts() const
{
    return DefaultBonusTexts();
}

const cBonusTexts& GetGameBonusTexts()
{
    return s_pServices ? s_pServices->GetBonusTexts() : DefaultBonusTexts();
}

void PlayGameSound(int sound)
{
    if (s_pServices) s_pServices->PlaySound(sound);
}

int GetGameSoundBuffer(int sound)
{
    return s_pServices ? s_pServices->GetSoundBuffer(sound) : 0;
}

int GetRpgLevel(int kind)
{
    return s_pServices ? s_pServices->GetRpgLevel(kind) : 0;
}

float GetRpgFactor(int kind, float maxFactor)
{
    return s_pServices ? s_pServices->GetRpgFactor(kind, maxFactor) : 1.0f;
}

bool IsBatPreview()
{
    return s_pServices && s_pServices->IsBatPreview();
}

bool IsLevelPreview()
{
    return s_pServices && s_pServices->IsLevelPreview();
}

const cBrickResources& GetBrickResources()
{
    if (!s_pServices)
    {
        static const cBrickResources s_None;
        return s_None;
    }
    return s_pServices->GetBrickResources();
}

cLevelStatistics& GetLevelStatistics()
{
    if (!s_pServices)
    {
        static cLevelStatistics s_Scratch;
        return s_Scratch;
    }
    return s_pServices->GetStatistics();
}
