#include <cmath>

#include "graphics/mesh.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/brick_kinds.h"
#include "objects/object_support.h"

namespace
{

constexpr int c_nSoundGate = 33; // "gate"
// Seconds a ball takes to pass once the gate is open.
constexpr float c_fPassTime = 0.1f;

// The heading of a placement's x axis, as the brick's own angle reads it.
float HeadingOf(const mat4& m)
{
    float c = m.m[0];
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    const float angle = std::acos(c);
    return m.m[1] < 0.0f ? -angle : angle;
}

vec3 TurnZ(const vec3& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return vec3(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

cBall* BallOf(cLevel* level, unsigned id)
{
    if (!level->IsObject(id)) return nullptr;
    cObject* object = level->GetObject(id);
    return object->GetType() == cObject::e_Ball ? static_cast<cBall*>(object) : nullptr;
}

} // namespace

cOneWayBrick::cOneWayBrick(cLevel* level) : cBrick(level) {}

void cOneWayBrick::SetStrength(float)
{
    cBrick::SetStrength(0.0f);
}

void cOneWayBrick::SetStrike(float)
{
    cBrick::SetStrike(0.0f);
}

void cOneWayBrick::Collide(cObject* other)
{
    if (m_HeldBall != 0 && other->GetId() == m_HeldBall) return;
    cBrick::Collide(other);
    if (other->GetType() != e_Ball || m_HeldBall != 0 || GetState() == e_Death) return;
    // Where the ball came from, in the brick's own frame: only from the -y side, within 45 degrees.
    const vec3 from = TurnZ(other->GetPrevious().GetTranslation() - GetPos(), -GetAngle());
    if (!(from.y < 0.0f && -from.y > std::fabs(from.x))) return;
    m_HeldBall = other->GetId();
    m_PassDirection = TurnZ(vec3(0.0f, 1.0f, 0.0f), GetAngle());
    other->SetState(cBall::e_Held);
    SetState(e_Opening);
}

bool cOneWayBrick::OnStateChange(int oldState, int newState)
{
    switch (newState)
    {
    case e_Opening:
        m_LastMatrix = GetWorld();
        if (m_StageAnimations.HasAnimation("open"))
            m_StageAnimations.Play("open", cFrameCounter::e_fcOnce, true);
        PlayGameSound(c_nSoundGate);
        break;
    case e_Passing:
        m_fPassTimer = 0.0f;
        if (cBall* ball = BallOf(m_pLevel, m_HeldBall)) ball->SetDirection(m_PassDirection);
        break;
    case e_Closing:
        m_HeldBall = 0;
        m_PassDirection = vec3();
        if (m_StageAnimations.HasAnimation("open"))
            m_StageAnimations.Play("open", cFrameCounter::e_fcOnceReverse, true);
        PlayGameSound(c_nSoundGate);
        break;
    case e_Death:
    {
        if (!cBrick::OnStateChange(oldState, newState)) return false;
        if (cBall* ball = BallOf(m_pLevel, m_HeldBall)) ball->SetState(e_Life);
        m_HeldBall = 0;
        return true;
    }
    default:
        break;
    }
    return cBrick::OnStateChange(oldState, newState);
}

void cOneWayBrick::Tick()
{
    cBrick::Tick();
    const bool opening = m_StageAnimations.IsPlaying("open");
    if (GetState() == e_Opening && !opening)
        SetState(e_Passing);
    else if (GetState() == e_Closing && !opening)
        SetState(e_Life);
}

void cOneWayBrick::Update(float dt)
{
    cBrick::Update(dt);
    m_StageAnimations.Update(4.0f * dt);
    const int state = GetState();
    if (state != e_Opening && state != e_Passing) return;
    cBall* ball = BallOf(m_pLevel, m_HeldBall);

    // Carried by a group, the gate takes its ball and the way through along.
    if (GetWorld() != m_LastMatrix)
    {
        const float turn = HeadingOf(GetWorld()) - HeadingOf(m_LastMatrix);
        m_PassDirection = Unit(TurnZ(m_PassDirection, turn));
        if (ball) ball->SetPos(GetPos() - TurnZ(m_LastMatrix.GetTranslation() - ball->GetPos(), turn));
        m_LastMatrix = GetWorld();
    }

    if (state != e_Passing) return;
    if (!ball)
    {
        SetState(e_Closing);
        return;
    }
    // Through the gate's depth in the pass time: the stage mesh's, or its bound's for a mesh
    // without extent, which would hold the ball inside for ever.
    const cMesh* mesh = GetMesh();
    float depth = mesh ? mesh->m_vMax.y - mesh->m_vMin.y : 0.0f;
    if (!(depth > 0.0f) && m_Body.GetBoundCount() > 0) depth = m_Body.GetBound(0u)->GetSize().y;
    const float speed = depth / c_fPassTime;
    ball->Move(m_PassDirection * (speed * dt));
    m_fPassTimer += dt;
    if (m_fPassTimer >= c_fPassTime)
    {
        ball->SetState(e_Life);
        SetState(e_Closing);
    }
}
