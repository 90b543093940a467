// Geometry and object services the objects ask of the level: paths, the wall outline, target
// bricks, break physics and flak requests, with the wall's creation and the death bookkeeping.
// The outline, path, physics and flak code joins with the walls, bricks and mesh breaks; until then
// a level has no wall and these answer as a level without one does.
#include "level/game_services.h"
#include "level/level.h"
#include "objects/object.h"

bool cLevel::MakePath(std::vector<vec3>*, const vec3&, const vec3&, int)
{
    return false;
}

bool cLevel::MakeArcPath(std::vector<vec3>*, const vec3&, const vec3&)
{
    return false;
}

bool cLevel::MakePath2(std::vector<vec3>*, const vec3&, const vec3&)
{
    return false;
}

bool cLevel::IsInsideWall(const vec3&)
{
    return true;
}

bool cLevel::IntersectWall(float*, const vec3&, const vec3&)
{
    return false;
}

bool cLevel::GetWallBounds(vec3*, vec3*)
{
    return false;
}

bool cLevel::IsTargetBrick(cObject*)
{
    return false;
}

orv::cBreak::cPhysics* cLevel::CreateBreakPhysics(int)
{
    return nullptr;
}

void cLevel::FlakAttack(int, bool) {}

int cLevel::AddWall(const orv::string&)
{
    return 0;
}

int cLevel::GetRandomBrick()
{
    return 0;
}

bool cLevel::OnObjectDeath(cObject* object)
{
    return object != nullptr;
}
