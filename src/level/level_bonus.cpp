// The bonus vocabulary of the level and the base handler of caught bonuses and their timers.
#include "core/format.h"
#include "effects/text_effect.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/bat.h"
#include "objects/object.h"

namespace
{
// A caption drifts down and towards the camera, which keeps it at about the height it starts at on
// the screen; started at the bat it would run off the bottom edge, so it starts this far above.
constexpr float c_fCaptionRise = 20.0f;
} // namespace

float GetBonusTimeFactor()
{
    return GetRpgFactor(3, 1.3f);
}

bool cLevel::OnBonus(int kind)
{
    ++GetLevelStatistics().m_BonusesCaught;
    const vec3 at = GetObject(static_cast<unsigned>(m_BatId))->GetPos();
    if (m_pTextEffect) m_pTextEffect->Add(GetBonusCaption(kind), at.x, at.y + c_fCaptionRise);

    const cBalance& balance = gb();
    const float factor = GetBonusTimeFactor();
    float* timer = nullptr;
    float duration = 0.0f;
    int sound = -1;
    switch (kind)
    {
    case 4:
        if (cBat* bat = GetBat()) bat->Enlarge(true);
        return true;
    case 5:
    case 7:
    case 19:
    {
        cBat* bat = GetBat();
        if (!bat) return false;
        const float before = GetBatShots(kind);
        if (kind == 5) bat->SetGun(true);
        else if (kind == 7) bat->SetLaser(true);
        else bat->SetCannon(true);
        // The bar reads the counter through the level, so an entry still sliding out after the bat
        // has gone sees 0 instead of the freed bat.
        if (before == 0.0f && m_pBonusList)
            m_pBonusList->AddBonusValue(GetBonusName(kind), [this, kind] { return GetBatShots(kind); });
        return true;
    }
    case 10:
        AddScore(balance.nScoreBonus);
        PlayGameSound(44);
        return true;
    case 11:
        AddLives(1);
        return true;
    case 13: timer = &m_TimeRobotScore, duration = balance.fTimeRobotScore * factor, sound = 39; break;
    case 21: timer = &m_TimeEvilGuard, duration = balance.fTimeEvilGuard / factor, sound = 29; break;
    case 24: timer = &m_TimeBombing, duration = balance.fTimeBombing; break;
    case 26: timer = &m_TimeInvisibleBricks, duration = balance.fTimeInvisibleBricks / factor, sound = 25; break;
    case 30: timer = &m_TimeFreezeRobots, duration = balance.fTimeFreezeRobots / factor, sound = 50; break;
    case 32: timer = &m_TimeMeteor, duration = balance.fTimeMeteor * factor, sound = 52; break;
    case 36: timer = &m_TimeJumpingBricks, duration = balance.fTimeJumpingBricks / factor, sound = 40; break;
    case 31:
        StartLightning();
        return true;
    default:
        return false;
    }

    // A bonus caught while it runs only restarts its timer: the list keeps its one entry.
    const bool running = *timer != 0.0f;
    *timer = duration;
    if (!running) ShowBonusTimer(kind, timer);
    switch (kind)
    {
    case 24:
        m_BombingClock = balance.fTimeBombingDelta; // the first bomb falls at the next update
        break;
    case 26:
        for (iterator it = Begin(); it != End(); ++it)
            if (IsTargetBrick(*it)) SetBrickVisible(*it, false);
        break;
    case 30:
        for (iterator it = Begin(); it != End(); ++it)
            if ((*it)->IsKindOf(cObject::e_Robot)) SetRobotFrozen(*it, true);
        break;
    case 32:
        m_MeteorClock = balance.fTimeMeteorDelta;
        break;
    default:
        break;
    }
    if (sound >= 0) PlayGameSound(sound);
    return true;
}

bool cLevel::OnBonusEnd(int kind)
{
    const bool all = kind == 0;
    switch (kind)
    {
    case 0: case 4: case 5: case 7: case 13: case 19: case 21: case 24: case 26: case 30: case 32: case 36:
        break;
    default:
        return false;
    }
    // Every step checks the bat: it may be gone (a bat flying off ends everything on its way out).
    cBat* bat = GetBat();
    if ((all || kind == 4) && bat) bat->Enlarge(false);
    if ((all || kind == 5) && bat) bat->SetGun(false);
    if ((all || kind == 7) && bat) bat->SetLaser(false);
    if (all || kind == 13) m_TimeRobotScore = 0.0f;
    if ((all || kind == 19) && bat) bat->SetCannon(false);
    if (all || kind == 21) m_TimeEvilGuard = 0.0f;
    if (all || kind == 24) m_TimeBombing = 0.0f;
    if (all || kind == 26)
    {
        m_TimeInvisibleBricks = 0.0f;
        for (iterator it = Begin(); it != End(); ++it)
            if (IsTargetBrick(*it)) SetBrickVisible(*it, true);
    }
    if (all || kind == 30)
    {
        m_TimeFreezeRobots = 0.0f;
        for (iterator it = Begin(); it != End(); ++it)
            if ((*it)->IsKindOf(cObject::e_Robot)) SetRobotFrozen(*it, false);
    }
    if (all || kind == 32) m_TimeMeteor = 0.0f;
    if (all || kind == 36) m_TimeJumpingBricks = 0.0f;
    return true;
}

orv::string cLevel::GetBonusName(int kind) const
{
    // By bonus kind; the gaps 12, 28 and 34 have no kind.
    static const char* const s_Names[] = {
        "bonus_unknown",          "bonus_speed_down",     "bonus_magnet",          "bonus_triple",
        "bonus_enlarge_bat",      "bonus_gun",            "bonus_destroy_robots",  "bonus_laser",
        "bonus_defence",          "bonus_big_ball",       "bonus_score",           "bonus_life",
        "bonus_unknown",          "bonus_robot_score",    "bonus_bricks",          "bonus_explosive_ball",
        "bonus_reflector",        "bonus_flamer",         "bonus_bat_attraction",  "bonus_cannon",
        "bonus_speed_up",         "bonus_evil_guard",     "bonus_small_ball",      "bonus_repair_bricks",
        "bonus_bombing",          "bonus_crazy_ball",     "bonus_invisible_bricks", "bonus_blink_ball",
        "bonus_unknown",          "bonus_drunk_ball",     "bonus_freeze_robots",   "bonus_brick_lightning",
        "bonus_meteor",           "bonus_help",           "bonus_unknown",         "bonus_flaks_off",
        "bonus_jumping_bricks",
    };
    constexpr int count = static_cast<int>(sizeof(s_Names) / sizeof(s_Names[0]));
    return kind >= 0 && kind < count ? s_Names[kind] : "bonus_unknown";
}

orv::string cLevel::GetBonusCaption(int kind) const
{
    if (kind == 10)
    {
        orv::string text;
        const orv::cFormatArg points(gb().nScoreBonus), word(GetGameBonusTexts().BonusScore);
        orv::FormatString(text, "%i %s", &points, &word);
        return text;
    }
    const orv::string* caption = GetGameBonusTexts().GetBonusCaption(kind);
    return caption ? *caption : orv::string("bonus_unknown");
}

void cLevel::ShowBonusTimer(int kind, float* timer)
{
    if (!m_pBonusList || !timer) return;
    const orv::string name = GetBonusName(kind);
    if (!name.empty()) m_pBonusList->AddBonus(name, timer);
}

void cLevel::TickBonusTimer(float* timer, int kind, float dt)
{
    if (!timer || *timer <= 0.0f) return;
    *timer -= dt;
    if (*timer <= 0.0f)
    {
        *timer = 0.0f;
        OnBonusEnd(kind);
    }
}
