// Geometry and object services the objects ask of the level: paths, the wall outline, target
// bricks, break physics and flak requests, with the wall's creation and the death bookkeeping.
#include <cmath>

#include "core/intersect.h"
#include "core/log.h"
#include "core/random.h"
#include "effects/break_physics.h"
#include "level/game_services.h"
#include "level/level.h"
#include "level/outline.h"
#include "objects/brick.h"
#include "objects/flak_requests.h"
#include "objects/object.h"
#include "objects/robot.h"
#include "objects/wall.h"

namespace
{

// The level's wall while its id names one; null otherwise.
const cWall* WallOf(cLevel& level)
{
    if (!level.IsObject(static_cast<unsigned>(level.m_WallId))) return nullptr;
    const cObject* object = level.GetObject(static_cast<unsigned>(level.m_WallId));
    return object->GetType() == cObject::e_Wall ? static_cast<const cWall*>(object) : nullptr;
}

} // namespace

bool IsPointInOutline(const std::vector<vec3>& points, const vec3& point)
{
    if (points.size() < 3) return false;
    // The chain is open at the bottom: the pair from the last point back to the first is not tested,
    // so below the outline's lower ends counts as inside.
    bool inside = false;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (IsPointBelowSegment(points[i], points[i + 1], point)) inside = !inside;
    return inside;
}

bool cLevel::MakePath(std::vector<vec3>* out, const vec3& from, const vec3& to, int mode)
{
    if (mode == -1)
    {
        const uint32_t seed = g_RandomSeed;
        RandomDraw();
        mode = (seed & 1u) ? 0 : 1;
    }
    if (mode == 0) return MakeArcPath(out, from, to);
    if (mode == 1) return MakePath2(out, from, to);
    return false;
}

bool cLevel::MakeArcPath(std::vector<vec3>* out, const vec3& from, const vec3& to)
{
    if (!out) return false;
    out->push_back(from);
    out->push_back((from + to) * 0.5f + vec3(0.0f, 0.0f, 0.3f * (to - from).Length()));
    out->push_back(to);
    return true;
}

bool cLevel::MakePath2(std::vector<vec3>* out, const vec3& from, const vec3& to)
{
    if (!out) return false;
    const vec3 d = to - from;
    const int n = 1 + static_cast<int>(std::floor(d.Length() / 50.0f));
    const vec3 step = d / static_cast<float>(n);
    vec3 perp(step.y, -step.x, 0.0f);
    perp.Normalize();
    perp *= 1.5f;
    out->reserve(out->size() + 5 * static_cast<size_t>(n));
    vec3 cur = from;
    for (int i = 0; i < n; ++i)
    {
        out->push_back(cur);
        out->push_back(cur + step * 0.25f + perp);
        out->push_back(cur + step * 0.5f);
        out->push_back(cur + step * 0.75f - perp);
        // The last segment ends on `to` itself, not on a sum of rounded steps.
        const vec3 next = i + 1 == n ? to : cur + step;
        out->push_back(next);
        cur = next;
    }
    return true;
}

bool cLevel::IsInsideWall(const vec3& point)
{
    if (m_WallId == 0) return true;
    const cWall* wall = WallOf(*this);
    return wall && IsPointInOutline(wall->GetPoints(), point);
}

bool cLevel::IntersectWall(float* distance, const vec3& from, const vec3& direction)
{
    const cWall* wall = WallOf(*this);
    if (!wall) return false;
    const std::vector<vec3>& points = wall->GetPoints();
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        float t = 0.0f;
        if (IntersectSegment2D(from, direction, points[i], points[i + 1], t) && t >= 0.0f)
        {
            if (distance) *distance = t;
            return true;
        }
    }
    return false;
}

bool cLevel::GetWallBounds(vec3* min, vec3* max)
{
    const cWall* wall = WallOf(*this);
    if (!wall || !min || !max) return false;
    return wall->GetExtents(*min, *max);
}

int cLevel::AddWall(const orv::string& text)
{
    const std::vector<orv::string> tokens = orv::SplitString(text, " ");
    if (tokens.size() < 2)
    {
        orv::LogWarn("cLevel", "AddWall: wall points is not enough\n");
        return 0;
    }
    std::vector<vec3> points;
    points.reserve(tokens.size());
    for (const orv::string& token : tokens)
    {
        const std::vector<orv::string> xy = orv::SplitString(token, ",");
        if (xy.size() != 2)
        {
            orv::LogWarn("cLevel", "AddWall: invalid point found\n");
            return 0;
        }
        points.push_back(vec3(orv::ToFloat(xy[0]), orv::ToFloat(xy[1]), 0.0f));
    }
    cWall* wall = new cWall(this, points);
    m_BatMinX = points.front().x;
    m_BatMaxX = points.back().x;
    m_WallId = static_cast<int>(wall->GetId());
    return m_WallId;
}

bool cLevel::OnObjectDeath(cObject* object)
{
    if (!object) return false;
    if (object->IsKindOf(cObject::e_Brick))
    {
        if (cGameServices* services = GetGameServices()) ++services->GetStatistics().m_BricksDestroyed;
    }
    else if (object->GetType() == cObject::e_Boss)
        OnBossDeath();
    else if (object->IsKindOf(cObject::e_Robot))
        CreditRobot(*object);
    return true;
}

void cLevel::CreditRobot(cObject& object)
{
    // A robot that sank into its gate or fell past the bat line, or one that goes with a lost life or
    // the level's end, earns nothing.
    const cRobot* robot = dynamic_cast<const cRobot*>(&object);
    if (!robot || !robot->IsRewarded() || m_State == e_lvlFinish || m_State == e_lvlLostLife) return;
    SetGateRobotTimers(0.0f, object.GetType());
    cGameServices* services = GetGameServices();
    if (services) ++services->GetStatistics().m_RobotsDestroyed;
    IncRobotCount();
    if (static_cast<long long>(GetRobotCount()) >= static_cast<long long>(gb().nDeadRobots))
    {
        AddLives(1);
        if (m_pRobotsLifeEffect) m_pRobotsLifeEffect->Restart();
        if (services) services->SetRobotCount(0);
    }
}

bool cLevel::IsTargetBrick(cObject* object)
{
    // Every object of the brick family is a cBrick; nothing else has a strength to ask for.
    if (!object || !object->IsKindOf(cObject::e_Brick)) return false;
    if (object->GetListKind() == cObject::e_ListNone) return false;
    const unsigned type = object->GetType();
    if (type == cObject::e_Gate || type == cObject::e_Flak) return false;
    return static_cast<const cBrick*>(object)->GetStrength() != 0.0f;
}

orv::cBreak::cPhysics* cLevel::CreateBreakPhysics(int kind)
{
    if (kind == -1) kind = RandomDraw() % 3;
    switch (kind)
    {
    case 0:
        return new cRadialPhysics;
    case 2:
        return new cCollapsPhysics;
    default:
        return new cFountainPhysics;
    }
}

void cLevel::FlakAttack(int targetId, bool pick)
{
    int flakId = 0;
    if (pick)
    {
        // A walk of its own, so that a search the caller has under way stays where it is.
        int count = 0;
        for (iterator it = Begin(); it != End(); ++it)
        {
            if (!MatchesKind(*it, cObject::e_Flak) || IsRemovalQueued(it.GetId())) continue;
            if (count == m_FlakIndex) flakId = static_cast<int>(it.GetId());
            ++count;
        }
        m_FlakIndex = m_FlakIndex < count - 1 ? m_FlakIndex + 1 : 0;
    }
    PostFlakRequest(targetId, flakId);
}

int cLevel::GetRandomBrick()
{
    // Two walks of their own instead of a list: nothing is allocated, and a search the caller has
    // under way stays where it is.
    auto damaged = [this](iterator it) {
        if (!MatchesKind(*it, cObject::e_Brick) || IsRemovalQueued(it.GetId())) return false;
        const cBrick* brick = static_cast<const cBrick*>(*it);
        return brick->GetState() != cObject::e_Death && brick->GetStrike() != 0.0f;
    };
    int count = 0;
    for (iterator it = Begin(); it != End(); ++it)
        if (damaged(it)) ++count;
    if (count == 0) return 0;
    int pick = RandomDraw() % count;
    for (iterator it = Begin(); it != End(); ++it)
        if (damaged(it) && pick-- == 0) return static_cast<int>(it.GetId());
    return 0;
}
