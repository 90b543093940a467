// What the bonuses and the timed effects do to particular object kinds: bricks turn invisible and take
// the lightning's blow, robots freeze, bombs and meteors are made, and the bat's shot counters are read.
#include "graphics/mesh.h"
#include "level/level.h"
#include "objects/bat.h"
#include "objects/brick.h"
#include "objects/object.h"
#include "objects/robot.h"
#include "objects/shells.h"

namespace
{

cBrick* AsBrick(cObject* object)
{
    return object && object->IsKindOf(cObject::e_Brick) ? static_cast<cBrick*>(object) : nullptr;
}

} // namespace

void cLevel::SetBrickVisible(cObject* brick, bool visible)
{
    if (cBrick* b = AsBrick(brick)) b->SetVisible(visible);
}

void cLevel::SetRobotFrozen(cObject* robot, bool frozen)
{
    if (cRobot* r = dynamic_cast<cRobot*>(robot)) r->SetFrozen(frozen);
}

void cLevel::HitByLightning(cObject* target)
{
    if (cBrick* b = AsBrick(target)) b->Hit(1.0f);
}

float cLevel::GetBrickMeshRadius(cObject* brick)
{
    const cBrick* b = AsBrick(brick);
    const cMesh* mesh = b ? b->GetMesh() : nullptr;
    return mesh ? mesh->m_fRadius : 0.0f;
}

void cLevel::DropBomb(const vec3& pos)
{
    cBomb* bomb = new cBomb(this, 0);
    bomb->SetPos(pos);
}

void cLevel::LaunchMeteor(const vec3& pos, const vec3& velocity)
{
    cMeteor* meteor = new cMeteor(this);
    meteor->SetVelocity(velocity);
    meteor->SetPos(pos);
}

cBat* cLevel::GetBat()
{
    if (!IsObject(static_cast<unsigned>(m_BatId))) return nullptr;
    cObject* object = GetObject(static_cast<unsigned>(m_BatId));
    return object->GetType() == cObject::e_Bat ? static_cast<cBat*>(object) : nullptr;
}

float cLevel::GetBatShots(int kind)
{
    const cBat* bat = GetBat();
    if (!bat) return 0.0f;
    switch (kind)
    {
    case 5: return bat->GetGunShots();
    case 7: return bat->GetLaserShots();
    case 19: return bat->GetCannonShots();
    default: return 0.0f;
    }
}
