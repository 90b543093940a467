// The level's operations that make or command particular object kinds: the bat, balls, bricks,
// groups, robots and bosses, and what a change of level state does to the bat, gates and robots.
// Each kind's code fills its share; until a kind exists the level makes none of it.
#include "level/level.h"
#include "objects/flak_requests.h"
#include "objects/object.h"

int cLevel::AddBat(const orv::string&)
{
    return 0;
}

int cLevel::AddBall(const orv::string&)
{
    return 0;
}

int cLevel::AddBrick(const orv::string&)
{
    return 0;
}

int cLevel::AddGroup(const orv::string&, const std::vector<orv::string>&)
{
    return 0;
}

int cLevel::AddRobot(const orv::string&)
{
    return 0;
}

int cLevel::AddBoss(const orv::string&)
{
    return 0;
}

void cLevel::PlaceBosses() {}

void cLevel::AttachBall(int, int) {}

void cLevel::ReleaseBatBalls() {}

void cLevel::SetGateRobotTimers(float, unsigned) {}

void cLevel::DropScoreBonus(cObject*) {}

void cLevel::ClearFlakRequests()
{
    ClearFlakRequestQueue();
}
