// The level's operations that make or command particular object kinds: the bat, balls, bricks and
// robots, and what a change of level state does to the bat, gates and robots.
// The plain level makes no robots: the level kinds that have them say which.
#include "core/input.h"
#include "core/log.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/bat.h"
#include "objects/boss.h"
#include "objects/brick.h"
#include "objects/brick_factory.h"
#include "objects/flak_requests.h"
#include "objects/bonus.h"
#include "objects/gate.h"
#include "objects/object.h"

namespace
{
constexpr int c_nBonusScore = 10;

cBat* BatOf(cLevel& level, unsigned id)
{
    if (!level.IsObject(id)) return nullptr;
    cObject* object = level.GetObject(id);
    return object->GetType() == cObject::e_Bat ? static_cast<cBat*>(object) : nullptr;
}

} // namespace

int cLevel::AddBat(const orv::string& name)
{
    cBat* bat = new cBat(this);
    bat->SetBase(name, name);
    bat->SetPosXYZ(0.0f, GetBottom(), 0.0f);
    // The whole bat stays between the outline's lower ends, at the width it has now.
    if (IsObject(static_cast<unsigned>(m_WallId)))
    {
        m_BatMinX += bat->GetWidth() * 0.5f;
        m_BatMaxX -= bat->GetWidth() * 0.5f;
    }
    m_BatId = static_cast<int>(bat->GetId());
    return m_BatId;
}

int cLevel::AddBall(const orv::string& mode)
{
    cBall* ball = new cBall(this);
    if (mode == "attach")
        if (cBat* bat = BatOf(*this, static_cast<unsigned>(m_BatId)))
        {
            ball->SetPos(bat->GetPos() + vec3(3.0f, 0.0f, 0.0f));
            bat->AttachBall(ball->GetId());
        }
    return static_cast<int>(ball->GetId());
}

int cLevel::AddBrick(const orv::string& line)
{
    const std::vector<orv::string> fields = orv::SplitString(line, ",");
    if (fields.size() < 9) return 0;
    cBrick* brick = CreateBrick(this, orv::StrToInt(fields[8]));
    // The brick exists whatever the line holds.
    brick->SetParams(line);
    return static_cast<int>(brick->GetId());
}

int cLevel::AddRobot(const orv::string&)
{
    return 0;
}

void cLevel::AttachBall(int batId, int ballId)
{
    cBat* bat = BatOf(*this, static_cast<unsigned>(batId));
    if (!bat) return;
    // No ball is caught while the player holds the launch button.
    if (orv::g_pInput && orv::g_pInput->GetState(orv::cInput::e_MouseButtonDown, 0) != 0.0f) return;
    bat->AttachBall(static_cast<unsigned>(ballId));
}

void cLevel::ReleaseBatBalls()
{
    if (cBat* bat = BatOf(*this, static_cast<unsigned>(m_BatId))) bat->ReleaseBalls();
}

void cLevel::SetGateRobotTimers(float seconds, unsigned robotType)
{
    // A walk of its own, so that a search the caller has under way stays where it is.
    for (iterator it = Begin(); it != End(); ++it)
        if ((*it)->GetType() == cObject::e_Gate)
            if (cGate* gate = dynamic_cast<cGate*>(*it)) gate->SetRobotTimer(seconds, robotType);
}

void cLevel::DropScoreBonus(cObject* robot)
{
    cBonus* bonus = cBonus::Make(this, c_nBonusScore);
    bonus->SetPos(robot->GetPos());
    bonus->SetDirection(vec3(0.0f, -1.0f, 0.0f));
}

void cLevel::WarnUnknownRobot(const orv::string& name)
{
    if (m_WarnedRobots.insert(name).second) orv::LogWarn("cLevel", "AddRobot: param unknown: %s\n", name);
}

void cLevel::OnBossDeath()
{
    if (!IsBossLevel()) return;
    --m_BossCount;
    if (m_BossCount > 0)
    {
        UpdateBossRanges();
        return;
    }
    // A lost game already in its Finish keeps its result: the bat may be gone by now.
    if (m_State == e_lvlFinish) return;
    SetResult(e_resComplete);
    SetState(e_lvlFinish);
}

void cLevel::UpdateBossRanges()
{
    // A walk of its own: each boss's range counts the bosses with another one.
    for (iterator it = Begin(); it != End(); ++it)
        if (cBoss* boss = dynamic_cast<cBoss*>(*it)) boss->UpdateXRange();
}

void cLevel::ClearFlakRequests()
{
    ClearFlakRequestQueue();
}
