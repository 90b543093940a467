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

orv::string cLevel::GetBonusName(int) const
{
    return "bonus_unknown";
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
