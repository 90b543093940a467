/*
 * Takes a robot out of its gate, through its working life and back into a gate. Update moves the
 * rise and notices the arrival, while Tick ends the rising and the sinking; they share the rise
 * height, the home gate's id and the flag for heading there. Rising and sinking advance only while
 * the gate stands open, and it opens for robots counted inside, so entering and leaving must keep
 * that count right. A raised robot appears displaced to the camera, so a second body stands where
 * it is seen and meets everything but walls.
 */
#include "objects/gate_robot.h"

#include <algorithm>

#include "core/intersect.h"
#include "core/random.h"
#include "graphics/bound.h"
#include "graphics/camera.h"
#include "graphics/render.h"
#include "level/level.h"
#include "objects/gate.h"
#include "objects/object_support.h"

namespace
{
constexpr float c_fRiseTop = 10.0f;
constexpr float c_fPi = 3.1415927f;

// Sets the flag for the length of one call and restores it, also when the call is left early.
class cBodyChoice
{
public:
    cBodyChoice(bool& flag, bool value) : m_Flag(flag), m_bOld(flag) { m_Flag = value; }
    ~cBodyChoice() { m_Flag = m_bOld; }
    cBodyChoice(const cBodyChoice&) = delete;
    cBodyChoice& operator=(const cBodyChoice&) = delete;

private:
    bool& m_Flag;
    bool m_bOld;
};
} // namespace

cGateRobot::cGateRobot(cLevel* level) : cRobot(level) {}

cBound* cGateRobot::GetBound(int index)
{
    return m_bUseViewBody ? m_ViewBody.GetBound(static_cast<unsigned>(index)) : cRobot::GetBound(index);
}

int cGateRobot::GetBoundCount() const
{
    return m_bUseViewBody ? static_cast<int>(m_ViewBody.GetBoundCount()) : cRobot::GetBoundCount();
}

void cGateRobot::SetBase(const orv::string& meshName, const orv::string& bodyName)
{
    cRobot::SetBase(meshName, bodyName);
    // UpdateGate pairs the bounds of the two bodies by index, so the copy has to follow each
    // change of the base.
    m_ViewBody.Copy(m_Body);
}

cGate* cGateRobot::FindGate() const
{
    if (m_nGate == 0 || !m_pLevel->IsObject(m_nGate)) return nullptr;
    cObject* object = m_pLevel->GetObject(m_nGate);
    return object->GetType() == e_Gate ? static_cast<cGate*>(object) : nullptr;
}

bool cGateRobot::HasGate() const
{
    const cGate* gate = FindGate();
    return gate && gate->IsWorking();
}

void cGateRobot::EnterGate()
{
    if (HasGate()) FindGate()->AddRobotInside();
}

void cGateRobot::LeaveGate()
{
    if (HasGate()) FindGate()->RemoveRobotInside();
}

bool cGateRobot::IsGateBusy() const
{
    return HasGate() && FindGate()->GetState() == cGate::e_Open;
}

bool cGateRobot::GoToGate()
{
    // A working home gate is kept; otherwise the first working gate in the level's order becomes
    // the new home, and the id stays 0 when there is none.
    if (!HasGate())
    {
        m_nGate = 0;
        // A walk of its own: a search the caller has under way stays where it is.
        for (cLevel::iterator it = m_pLevel->Begin(); it != m_pLevel->End(); ++it)
        {
            cObject* object = *it;
            if (object->GetType() == e_Gate && static_cast<cGate*>(object)->IsWorking())
            {
                m_nGate = it.GetId();
                break;
            }
        }
    }
    m_bGoingToGate = m_nGate != 0;
    vec3 direction;
    vec3 gatePos;
    if (m_bGoingToGate)
    {
        gatePos = m_pLevel->GetObject(m_nGate)->GetPos();
        direction = gatePos - GetPos();
    }
    else
    {
        // Two statements fix the order of the draws, which C++ leaves open for the arguments of
        // one call.
        const float u1 = RandomUnit();
        const float u2 = RandomUnit();
        direction = vec3(u2, u1, 0.0f);
    }
    TurnToDirection(Unit(direction));
    if (m_bGoingToGate) WalkTo(gatePos);
    return m_bGoingToGate;
}

// Follows the line of sight from the eye through the drawn robot to the plane z = 0 and puts the
// view bounds there. With the eye at (0, -40, 30) and the robot drawn at (0, 0, 10) the line meets
// the plane at (0, 20, 0), so for a robot standing at the origin the bounds shift by 20 in y.
void cGateRobot::UpdateGate()
{
    const cCamera* camera = m_pLevel->GetCurrentCamera();
    if (!camera) return;
    const vec3 eye = camera->m_vPosition;
    const float plane[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    vec3 hit;
    if (!IntersectRayPlane(eye, Unit(GetRenderPos() - eye), plane, hit)) return;
    const vec3 pos = GetPos();
    const vec3 offset(hit.x - pos.x, hit.y - pos.y, 0.0f);
    mat4 turn = m_RenderMatrix;
    // The offset is already relative to the robot, so only the turn of the render matrix is
    // undone.
    turn.SetPosition(vec3());
    turn.Invert();
    const vec3 local = TransformCoord(offset, turn);
    const unsigned count = m_ViewBody.GetBoundCount();
    for (unsigned i = 0; i < count && i < m_Body.GetBoundCount(); ++i)
    {
        cBound* view = m_ViewBody.GetBound(i);
        const cBound* own = m_Body.GetBound(i);
        if (!view || !own || view->m_Frames.empty()) continue;
        // Starts from the own bound's place each time, so the shifts do not add up from tick to
        // tick.
        view->m_Frames[0].SetPosition(own->GetFrame(0).GetTranslation() + local);
    }
}

void cGateRobot::Tick()
{
    cRobot::Tick();
    if (GetState() != e_Birth) UpdateGate();
    switch (GetState())
    {
    case e_Birth:
        // The rise keeps the height reached here through e_Life; sinking later counts it back down
        // to 0.
        if (m_fRise + GetPos().z >= c_fRiseTop)
        {
            SetState(e_Life);
            LeaveGate();
        }
        break;
    case e_Life:
        // The gate was destroyed on the way: another one.
        if (!m_bFrozen && m_bGoingToGate && !HasGate()) GoToGate();
        break;
    case e_Sinking:
        if (m_fRise <= 0.0f)
        {
            // Both flags are cleared before the change to e_Death, so that the change already
            // finds them off.
            m_bDeathEffect = false;
            m_bRewarded = false;
            SetState(e_Death);
            LeaveGate();
        }
        break;
    default:
        break;
    }
}

void cGateRobot::Update(float dt)
{
    cRobot::Update(dt);
    switch (GetState())
    {
    case e_Birth:
        if (!HasGate())
            SetState(e_Death);
        else if (IsGateBusy())
            m_fRise += dt * GetWalkSpeed();
        break;
    case e_Life:
        if (!m_bFrozen && m_bGoingToGate && !IsWalking())
        {
            // Arrived: being counted in makes a closed gate open, and only then does the sinking
            // advance.
            if (HasGate())
            {
                m_bGoingToGate = false;
                EnterGate();
                SetState(e_Sinking);
            }
            else
                GoToGate();
        }
        break;
    case e_Sinking:
        if (!HasGate())
            SetState(e_Death);
        else if (IsGateBusy())
            m_fRise -= dt * GetWalkSpeed();
        break;
    default:
        break;
    }
    // Only the drawn matrix is raised; GetPos stays at the robot's place on the field.
    m_RenderMatrix.m[14] += m_fRise;
}

void cGateRobot::RenderDebug()
{
    cRobot::RenderDebug();
    orv::cRender* render = orv::g_pRender;
    if (render) render->SetMaterialColor(1.0f, 0.0f, 0.0f, 1.0f);
    cBody::Draw(&m_ViewBody, m_World);
    if (render) render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
}

bool cGateRobot::CanCollide(cObject* other)
{
    if (other->GetType() == e_Wall &&
        (GetState() == e_Sinking || (GetState() == e_Life && m_bGoingToGate)))
        return false;
    return cRobot::CanCollide(other);
}

bool cGateRobot::Intersect(float* dist, int* ownBound, int* otherBound, cObject* other)
{
    cBodyChoice choice(m_bUseViewBody, other->GetType() != e_Wall);
    return cRobot::Intersect(dist, ownBound, otherBound, other);
}

// Joins the reach of both bodies: the lower edges take the minimum, the upper edges the maximum.
// Spans of -2 to 2 and 5 to 9 in x give -2 to 9.
bool cGateRobot::GetCollisionReach(cCollisionReach* reach)
{
    cCollisionReach own;
    bool placed = false;
    {
        cBodyChoice choice(m_bUseViewBody, false);
        placed = cRobot::GetCollisionReach(&own);
    }
    cBodyChoice choice(m_bUseViewBody, true);
    if (!placed || !cRobot::GetCollisionReach(reach)) return false;
    reach->box[0] = std::min(reach->box[0], own.box[0]);
    reach->box[1] = std::min(reach->box[1], own.box[1]);
    reach->box[2] = std::max(reach->box[2], own.box[2]);
    reach->box[3] = std::max(reach->box[3], own.box[3]);
    reach->grow = std::max(reach->grow, own.grow);
    reach->corner[0] = std::max(reach->corner[0], own.corner[0]);
    reach->corner[1] = std::max(reach->corner[1], own.corner[1]);
    return true;
}

void cGateRobot::Collide(cObject* other)
{
    cBodyChoice choice(m_bUseViewBody, other->GetType() != e_Wall);
    cRobot::Collide(other);
}

cWalkingRobot::cWalkingRobot(cLevel* level) : cGateRobot(level) {}

void cWalkingRobot::Tick()
{
    cGateRobot::Tick();
    if (GetState() == e_Life && !IsTurning() && !m_Wander.IsMoving())
        m_Wander.Start((RandomUnit() - 0.5f) * c_fPi);
}

void cWalkingRobot::Update(float dt)
{
    cGateRobot::Update(dt);
    // While the robot turns, the wander is not advanced at all, so the offset TurnTo allowed for
    // stays valid.
    if (GetState() == e_Life && !m_bFrozen && !IsTurning() && m_Wander.Update(dt) != 0) FaceAngle();
}

void cWalkingRobot::TurnTo(float angle)
{
    // The wander is taken off because GetAngle adds it again: with a wander of 0.3, a turn to 1.0
    // sends the heading to 0.7.
    m_Heading.Start(angle - m_Wander.Get());
    const float offset = m_Wander.Get();
    m_Wander.Set(offset);
}

float cWalkingRobot::GetAngle() const
{
    return m_Heading.Get() + m_Wander.Get();
}
