/*
 * Runs a brick that releases robots on timers. Update only counts the timers down; Tick spends one
 * that has run out on a new robot and steps the state through opening, open, closing and back to
 * e_Life. The count of robots inside links the gate to its robots: raising it in e_Life starts the
 * opening, and an open gate with a count of zero closes. Destruction is a state of its own,
 * entered in place of e_Death and left once the strike falls below the strength.
 */
#include "objects/gate.h"

#include <cstdio>

#include "core/frame_counter.h"
#include "effects/particle_creators.h"
#include "graphics/mesh.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/gate_robot.h"

namespace
{
constexpr float c_fTick = 1.0f / 30.0f;
constexpr float c_fSpawnPause = 3.0f; // added to a kind's period after each robot
constexpr float c_fNearGate = 15.0f;  // a robot nearer than this keeps the gate open
constexpr int c_nSoundBallWall = 1;   // "ball_wall"

struct cRobotKind
{
    unsigned type;
    const char* name;
};
// The row is also the position of a kind's period in the parameter line, so the rows must keep the
// order of eRobotIndex.
const cRobotKind c_Kinds[cGate::e_RobotKindCount] = {
    {cObject::e_Provider, "provider"},
    {cObject::e_Repairer, "repairer"},
    {cObject::e_Guard, "guard"},
    {cObject::e_Kamikaze, "kamikaze"},
};

void PlayWhereKnown(cAnimations& animations, const char* name, int mode)
{
    if (animations.HasAnimation(name)) animations.Play(name, mode, true);
}
} // namespace

cGate::cGate(cLevel* level) : cBrick(level) {}

cGate::~cGate() = default;

orv::string cGate::GetRobotName(unsigned robotType)
{
    const int index = GetRobotIndex(robotType);
    return index < 0 ? orv::string() : orv::string(c_Kinds[index].name);
}

int cGate::GetRobotIndex(unsigned robotType)
{
    for (int i = 0; i < e_RobotKindCount; ++i)
        if (c_Kinds[i].type == robotType) return i;
    return -1;
}

unsigned cGate::GetRobotType(int index)
{
    return index >= 0 && index < e_RobotKindCount ? c_Kinds[index].type : e_Robot;
}

// Replaces both lists together, so they stay the same length and one index serves both. A period
// of 0 switches its kind off: "20.0,0.0" brings providers but no repairers.
void cGate::SetRobotPeriods(const orv::string& text)
{
    m_Periods.clear();
    m_Timers.clear();
    for (const orv::string& piece : orv::SplitString(text, ","))
    {
        const float period = orv::ToFloat(piece);
        m_Periods.push_back(period);
        // Every kind first comes after one full period.
        m_Timers.push_back(period);
    }
}

// A delay other than 0 is added to what is left, while 0 asks for the full period again. With a
// period of 20 and 8 left, a delay of 5 gives 13 and a delay of 0 gives 20; with 22 left, 0
// changes nothing.
void cGate::SetRobotTimer(float delay, unsigned robotType)
{
    const int only = GetRobotIndex(robotType);
    if (only < 0 && robotType != e_Robot) return;
    for (size_t i = 0; i < m_Timers.size(); ++i)
    {
        if (only >= 0 && i != static_cast<size_t>(only)) continue;
        const float candidate = delay != 0.0f ? m_Timers[i] + delay : m_Periods[i];
        // A timer is only ever lengthened.
        if (candidate > m_Timers[i]) m_Timers[i] = candidate;
    }
}

void cGate::Update(float dt)
{
    cBrick::Update(dt);
    // A destroyed gate holds its timers, so after a repair each kind waits out just what was left.
    if (!IsWorking()) return;
    for (size_t i = 0; i < m_Timers.size(); ++i)
        if (m_Periods[i] != 0.0f && m_Timers[i] > 0.0f) m_Timers[i] -= dt;
}

void cGate::Tick()
{
    cBrick::Tick();
    switch (GetState())
    {
    case e_Life:
    {
        if (m_RobotsInside >= 1)
        {
            SetState(e_Opening);
            break;
        }
        // Periods past the known kinds are kept for the line but never asked for.
        const size_t kinds = m_Periods.size() < static_cast<size_t>(e_RobotKindCount) ? m_Periods.size()
                                                                                      : static_cast<size_t>(e_RobotKindCount);
        for (size_t i = 0; i < kinds; ++i)
        {
            if (m_Periods[i] == 0.0f || m_Timers[i] > 0.0f) continue;
            const int id = m_pLevel->AddRobot(c_Kinds[i].name);
            // After a failed spawn the timer stays run out, so this kind is tried again next tick
            // and the next kind gets its chance now.
            if (id == 0 || !m_pLevel->IsObject(static_cast<unsigned>(id))) continue;
            cObject* robot = m_pLevel->GetObject(static_cast<unsigned>(id));
            // With a period of 20 the first robot comes after 20 and the next no sooner than 23
            // later.
            m_Timers[i] = m_Periods[i] + c_fSpawnPause;
            AddRobotInside();
            // The robot needs the gate's id before its next update: while rising it dies as soon
            // as it finds no working gate.
            if (robot->IsKindOf(e_GateRobot)) static_cast<cGateRobot*>(robot)->SetGate(GetId());
            robot->SetPos(GetPos());
            // At most one robot per tick.
            break;
        }
        break;
    }
    case e_Opening:
        if (!m_StageAnimations.IsPlaying("open")) SetState(e_Open);
        break;
    case e_Open:
    {
        // The count alone does not hold the gate open: a robot that belongs here must also be
        // within 15 in the xy plane, height left out.
        bool keepOpen = false;
        if (m_RobotsInside > 0)
        {
            const vec3 pos = GetPos();
            for (cLevel::iterator it = m_pLevel->Begin(); it != m_pLevel->End() && !keepOpen; ++it)
            {
                cObject* object = *it;
                if (!object->IsKindOf(e_GateRobot) || static_cast<cGateRobot*>(object)->GetGate() != GetId()) continue;
                keepOpen = (object->GetPos() - pos).LengthXY() < c_fNearGate;
            }
        }
        if (!keepOpen)
        {
            SetState(e_Closing);
            // Cleared even if robots were still counted, or e_Life would open the gate again at
            // once.
            m_RobotsInside = 0;
        }
        break;
    }
    case e_Closing:
        if (!m_StageAnimations.IsPlaying("open")) SetState(e_Life);
        break;
    case e_Destroyed:
        m_fSparkTimer += c_fTick;
        if (m_fSparkTimer >= 1.0f)
        {
            const cMesh* mesh = GetMesh();
            const float lift = mesh ? mesh->m_fRadius * 0.5f : 0.0f;
            EmitSparks(GetPos() + vec3(0.0f, 0.0f, lift), m_pLevel->GetParticles(), 15, 0.5f, 0.25f, 0.25f);
            m_fSparkTimer = 0.0f;
        }
        break;
    default:
        break;
    }
}

void cGate::Collide(cObject* other)
{
    if (IsWorking())
        cBrick::Collide(other);
    else if (other->GetType() == e_Ball)
        PlayGameSound(c_nSoundBallWall);
}

// Asked for e_Death, the gate goes to e_Destroyed instead, and OnStateChange refuses e_Death
// should it arrive another way.
void cGate::SetState(int state)
{
    cObject::SetState(state == e_Death ? e_Destroyed : state);
}

bool cGate::OnStateChange(int oldState, int newState)
{
    if (newState == e_Death) return false;
    if (oldState == e_Destroyed)
    {
        PlayWhereKnown(m_StageAnimations, "base", cFrameCounter::e_fcLoop);
        PlayWhereKnown(m_EffectAnimations, "base", cFrameCounter::e_fcLoop);
    }
    switch (newState)
    {
    case e_Closing:
        m_StageAnimations.Play("open", cFrameCounter::e_fcOnceReverse, true);
        break;
    case e_Opening:
        m_StageAnimations.Play("open", cFrameCounter::e_fcOnce, true);
        break;
    case e_Destroyed:
        m_fSparkTimer = 0.0f;
        if (m_StageAnimations.HasAnimation("base")) m_StageAnimations.Stop("base");
        if (m_EffectAnimations.HasAnimation("base")) m_EffectAnimations.Stop("base");
        m_StageAnimations.Play("open", cFrameCounter::e_fcOnceReverse, true);
        // Robots still rising out of the gate go with it.
        for (cLevel::iterator it = m_pLevel->Begin(); it != m_pLevel->End(); ++it)
        {
            cObject* object = *it;
            if (object->IsKindOf(e_GateRobot) && object->GetState() == e_Birth &&
                static_cast<cGateRobot*>(object)->GetGate() == GetId())
                object->SetState(e_Death);
        }
        break;
    default:
        break;
    }
    return cBrick::OnStateChange(oldState, newState);
}

void cGate::SetStrike(float strike)
{
    cBrick::SetStrike(strike);
    // A repairer mending a destroyed gate brings it back.
    if (GetState() == e_Destroyed && GetStrength() > GetStrike()) SetState(e_Life);
}

bool cGate::SetParams(const orv::string& line)
{
    if (!cBrick::SetParams(line)) return false;
    const std::vector<orv::string> pieces = orv::SplitString(line, ",");
    if (pieces.size() <= 9) return false;
    orv::string text;
    // The comma split also cuts the braced list apart, so it is joined again from field 9 on:
    // "{20.0", "30.0", "0.0", "5.0}" becomes "20.0,30.0,0.0,5.0". The piece that ends in a brace
    // ends the list.
    for (size_t i = 9; i < pieces.size(); ++i)
    {
        const orv::string& piece = pieces[i];
        if (!piece.empty() && piece[0] == '{')
            text += piece.substr(1) + ",";
        else if (!piece.empty() && piece[piece.size() - 1] == '}')
        {
            text += piece.substr(0, piece.size() - 1);
            break;
        }
        else
            text += piece + ",";
    }
    SetRobotPeriods(text);
    return true;
}

orv::string cGate::GetParams() const
{
    orv::string line = cBrick::GetParams();
    if (line.empty()) return line;
    line += ",{";
    for (size_t i = 0; i < m_Periods.size(); ++i)
    {
        char number[64];
        // One decimal is kept, so a period of 12.34 is written as 12.3.
        std::snprintf(number, sizeof(number), "%.1f", static_cast<double>(m_Periods[i]));
        if (i > 0) line += ",";
        line += number;
    }
    return line + "}";
}
