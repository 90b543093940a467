// The bonuses that act over time: the brick lightning, the bombing and the meteor shower. They are
// started by the bonus handler; until it starts them there is nothing for these to advance.
#include "level/level.h"
#include "objects/object.h"

void cLevel::StartLightning() {}

void cLevel::ChainLightning(cObject*, std::vector<cObject*>&, float) {}

bool cLevel::IsLightningTarget(cObject* object)
{
    if (!object) return false;
    const int id = static_cast<int>(object->GetId());
    for (const cLightningEntry& entry : m_Lightnings)
        if (entry.m_Target == id || entry.m_Source == id) return true;
    return false;
}

void cLevel::UpdateLightning(float) {}

void cLevel::ClearLightnings()
{
    m_Lightnings.clear();
}

void cLevel::UpdateBombing(float dt)
{
    TickBonusTimer(&m_TimeBombing, 24, dt);
}

void cLevel::UpdateMeteors(float dt)
{
    TickBonusTimer(&m_TimeMeteor, 32, dt);
}
