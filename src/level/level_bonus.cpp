// The bonus vocabulary of the level and the base handler of caught bonuses and their timers.
#include "level/game_services.h"
#include "level/level.h"

bool cLevel::OnBonus(int)
{
    return false;
}

bool cLevel::OnBonusEnd(int kind)
{
    return kind == 0;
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

orv::string cLevel::GetBonusCaption(int) const
{
    return "bonus_unknown";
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
