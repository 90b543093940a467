// What the normal level asks of object kinds whose code lives with those kinds: flaks switched off
// and on, bosses restarted and bullets reset after a lost life, robots made for the gates.
// Each kind's code fills its share; until a kind exists the level leaves it alone or makes none.
#include "level/impact.h"
#include "objects/bullets.h"
#include "objects/object.h"

void cImpact::SetFlakActive(cObject*, bool) {}

void cImpact::RestartBoss(cObject*, float) {}

void cImpact::ResetBullets(cObject* bullets)
{
    if (bullets && bullets->GetType() == cObject::e_Bullets) static_cast<cBullets*>(bullets)->Reset();
}

int cImpact::MakeRobot(unsigned, int)
{
    return 0;
}

int cImpact::GetRepairerBrick(cObject*)
{
    return 0;
}
