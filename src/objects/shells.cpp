/*
 * Flies and ends four projectiles: a missile that follows a path or homes, a falling bomb, a
 * spinning meteor and an arcing cannon ball. Their common base holds the mesh, the material, a
 * body and an optional trail that follows each position set. Tick takes a shell from Birth to
 * Life, and Update moves it only in Life. Movement and contacts merely set Death; a Tick that
 * finds that state reports to the level through OnObjectDeath and then calls Remove. The missile
 * and cannon ball explode in that last Tick, the bomb and meteor at the contact itself.
 */
#include "objects/shells.h"

#include <cmath>

#include "core/random.h"
#include "effects/particle_creators.h"
#include "graphics/body.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/explosion.h"
#include "objects/object_support.h"

namespace
{

enum eSound
{
    e_sndCannon = 23,
    e_sndShell = 37,
    e_sndBomb = 47,
};

// Missiles turn towards their target, and bombs take a contact, at most once per this many seconds.
constexpr float c_fHomingStep = 0.06f;
// Compared with the distance between the two positions, not between their surfaces.
constexpr float c_fHitRange = 3.0f;
constexpr float c_fBombGravity = 10.0f;
// Meteor velocities are per 1/40 s; the spin is per frame.
constexpr float c_fMeteorRate = 40.0f;
constexpr float c_fMeteorSpin = 0.08f;
// Height at which a meteor that struck nothing is given up.
constexpr float c_fMeteorFloor = -100.0f;
// The same for near and far landing points, so a farther one means a faster ball.
constexpr float c_fCannonFlight = 2.0f;
// Height of the top of the arc above the start.
constexpr float c_fCannonArc = 15.0f;

// The grey trail of missiles, bombs and meteors.
std::unique_ptr<cEmitterHandle> MakeSmoke(cLevel* level, float rate, const vec3& pos)
{
    // The handle is used without a test, so CreateSmokeEmitter has to return one even when there
    // is no level.
    std::unique_ptr<cEmitterHandle> smoke = CreateSmokeEmitter(level ? level->GetParticles() : nullptr, rate);
    smoke->SetLife(2.0f, 3.5f);
    smoke->SetSize(0.7f, 1.0f);
    smoke->SetSizeSpeed(0.5f);
    smoke->SetVelocity(vec3(-0.5f, -0.5f, -0.5f), vec3(0.5f, 0.5f, 0.5f));
    smoke->SetPos(pos);
    return smoke;
}

void Explode(cLevel* level, float radius, const vec3& at)
{
    cExplosion* explosion = new cExplosion(level, radius);
    explosion->SetPos(at);
}

} // namespace

// --- the common base ---

cShellBase::cShellBase(cLevel* level, int ownerId) : cObject(level), m_Owner(ownerId) {}

cShellBase::~cShellBase() = default;

cBound* cShellBase::GetBound(int index)
{
    return m_Body.GetBound(static_cast<unsigned>(index));
}

int cShellBase::GetBoundCount() const
{
    return static_cast<int>(m_Body.GetBoundCount());
}

void cShellBase::SetResources(const orv::string& meshName, const orv::string& bodyName,
                              const orv::string& materialName)
{
    m_pMesh = FindMesh(meshName);
    m_pMaterial = FindMaterial(materialName);
    const cBody* body = FindBody(bodyName);
    // With no body, or only the default one, m_Body stays as it was.
    if (body && !IsDefaultBody(body)) m_Body.Copy(*body);
}

void cShellBase::Render()
{
    if (!m_pMesh || !m_pMaterial) return;
    ApplyMaterial(m_pMaterial, 0);
    cMesh::Draw(m_pMesh, m_World, nullptr);
}

void cShellBase::RenderDebug()
{
    SetMeshColor(1.0f, 0.0f, 0.0f);
    cBody::Draw(&m_Body, m_World);
    // Puts the colour back to white so that later meshes are not drawn red.
    SetMeshColor(1.0f, 1.0f, 1.0f);
}

bool cShellBase::CanCollide(cObject* other)
{
    // The owner is excluded so that a shell does not strike the object that released it.
    return other && static_cast<int>(other->GetId()) != m_Owner;
}

void cShellBase::SetPosXYZ(float x, float y, float z)
{
    // The test covers shells that have no trail.
    if (m_pTrail) m_pTrail->SetPos(vec3(x, y, z));
    cObject::SetPosXYZ(x, y, z);
}

// --- the missile ---

cShell::cShell(cLevel* level) : cShellBase(level, 0)
{
    CreateTrail();
}

cShell::~cShell() = default;

void cShell::CreateTrail()
{
    // Releases the old emitter first; assignment alone would keep both alive while the new one is
    // made.
    m_pTrail.reset();
    m_pTrail = MakeSmoke(m_pLevel, 30.0f, GetPos());
}

void cShell::SetPath(const std::vector<vec3>& points, float speed)
{
    // Cleared before the checks below, so too few points leave the missile with no path and Tick
    // treats it as homing.
    m_Path.Clear();
    if (speed != 0.0f) m_fSpeed = speed;
    if (points.size() < 2) return;
    float total = 0.0f;
    for (size_t k = 1; k < points.size(); ++k)
        total += (points[k] - points[k - 1]).Length();
    // Points that all coincide would otherwise lead to a division by zero in the knots.
    if (!(total > 0.0f)) return;
    // Knots by the length along the polyline: the missile keeps a steady speed along its path.
    const float duration = total / (m_fSpeed != 0.0f ? m_fSpeed : 30.0f);
    float along = 0.0f;
    for (size_t k = 0; k < points.size(); ++k)
    {
        if (k > 0) along += (points[k] - points[k - 1]).Length();
        // Points at 0, 30 and 90 along a line with speed 30 give a duration of 3 and knots 0, 1
        // and 3. The last knot takes the duration itself, so rounding cannot shift the end of the
        // path.
        const float knot = k + 1 == points.size() ? duration : duration * along / total;
        m_Path.AddPoint(points[k], knot);
    }
    m_fPathTime = 0.0f;
    SetPos(m_Path.GetValue(0.0f));
    // Position and heading are set at once, so the missile is already placed before its first
    // Tick.
    SetHeading(Unit(m_Path.GetDerivative(0.0f)));
}

void cShell::SetTarget(int targetId, float speed)
{
    if (speed != 0.0f) m_fSpeed = speed;
    // An unknown id keeps the previous target, though a new speed has already been taken.
    if (m_pLevel->IsObject(static_cast<unsigned>(targetId))) m_Target = targetId;
}

void cShell::SetHeading(const vec3& heading)
{
    const vec3& d = heading;
    m_Heading = d;
    // The mesh is modelled along +x: pitched up or down, then turned about z to face the heading.
    float pitch = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y));
    // The axis below reverses with the sign of x, so the angle must too. Heading (-1, 0, 1) gives
    // axis (0, 1, 0) and pitch -45 degrees; (1, 0, 1) gives axis (0, -1, 0) and +45.
    if (!(d.x > 0.0f)) pitch = -pitch;
    const vec3 axis = Unit(Cross(d, vec3(0.0f, 0.0f, 1.0f)));
    mat4 pitching;
    // Straight up or down there is no axis to pitch about.
    if (axis != g_vZero) pitching.SetRotationAxis(axis, pitch);
    mat4 turning;
    turning.SetRotationZ(std::atan2(d.y, d.x));
    m_Orientation = pitching * turning;
}

void cShell::Tick()
{
    cObject::Tick();
    switch (GetState())
    {
    case e_Birth:
        SetState(e_Life);
        PlayGameSound(e_sndShell);
        break;
    case e_Life:
    {
        // While a path is left the missile only turns along it; homing waits until Update has
        // cleared it.
        if (m_Path.GetCount() > 0)
        {
            SetHeading(Unit(m_Path.GetDerivative(m_fPathTime)));
            break;
        }
        // Without a path the path time serves as the time since the last homing step.
        if (m_fPathTime < c_fHomingStep) break;
        cObject* target = m_pLevel->GetObject(static_cast<unsigned>(m_Target));
        // A lookup that finds nothing is recognised by the level's null object, not by a null
        // pointer.
        if (target == m_pLevel->GetNullObject())
        {
            SetState(e_Death);
            break;
        }
        const vec3 v = target->GetPos() - GetPos();
        if (v.Length() < c_fHitRange)
        {
            // Set before the target reacts, so anything its Collide does finds the missile already
            // dead.
            SetState(e_Death);
            target->Collide(this);
            break;
        }
        const vec3 h = m_Heading;
        // Moves a quarter of the way to the target direction per 0.06 s. From (1, 0, 0) towards
        // (0, 1, 0) that gives (0.75, 0.25, 0), about 18 degrees after scaling to unit length. A
        // longer interval turns further, so 0.09 s uses 0.375.
        SetHeading(Unit(h + (Unit(v) - h) * (0.25f * m_fPathTime / c_fHomingStep)));
        m_fPathTime = 0.0f;
        break;
    }
    case e_Death:
        // A blast of 10 gives an explosion radius of 15.
        Explode(m_pLevel, 1.5f * m_fBlast, GetPos());
        m_pLevel->OnObjectDeath(this);
        Remove();
        break;
    default:
        break;
    }
}

void cShell::Update(float dt)
{
    if (GetState() == e_Life)
    {
        m_fPathTime += dt;
        if (m_Path.GetCount() > 0)
        {
            if (m_Path.IsEnd(m_fPathTime))
            {
                // A missile without a target has nothing left to do at the end of its path and
                // dies there.
                if (m_Target != 0)
                {
                    // The path is flown: homing takes over along the last heading.
                    m_Path.Clear();
                    m_fPathTime = 0.0f;
                }
                else
                    SetState(e_Death);
            }
            else
                SetPos(m_Path.GetValue(m_fPathTime));
        }
        else
            Move(m_Heading * (m_fSpeed * dt));
    }
    // Outside the Life test, so the matrix is fresh in every state. The orientation acts first and
    // turns the mesh about its own origin; the other order would swing it around the world's.
    m_DrawMatrix = m_Orientation * m_World;
}

void cShell::Render()
{
    if (!m_pMesh || !m_pMaterial) return;
    ApplyMaterial(m_pMaterial, 0);
    cMesh::Draw(m_pMesh, m_DrawMatrix, nullptr);
}

// --- the bomb ---

cBomb::cBomb(cLevel* level, int ownerId) : cShellBase(level, ownerId)
{
    SetBase("bomb");
    CreateTrail();
    // The bomb is in the moving list from the start, while a meteor enters it only at the plane.
    SetListKind(e_ListMoving);
}

void cBomb::CreateTrail()
{
    m_pTrail.reset();
    m_pTrail = MakeSmoke(m_pLevel, 30.0f, GetPos());
}

void cBomb::Tick()
{
    cObject::Tick();
    if (GetState() == e_Birth)
    {
        PlayGameSound(e_sndBomb);
        SetState(e_Life);
    }
    else if (GetState() == e_Death)
    {
        // No explosion here: Collide makes them, and a bomb that falls past the death line ends
        // without one.
        m_pLevel->OnObjectDeath(this);
        Remove();
    }
}

void cBomb::Update(float dt)
{
    if (GetState() != e_Life) return;
    // Moves with the old speed before gravity is added. With speed 20 and dt 0.1 it falls 2, and
    // the speed becomes 21.
    MoveXYZ(0.0f, -m_fFallSpeed * dt, 0.0f);
    m_fFallSpeed += c_fBombGravity * dt;
    m_fCollisionTimer += dt;
    // The timer restarts only after Intersect has run, so the chance of a contact stays open until
    // it has been used and then closes for 0.06 s.
    if (m_fCollisionTimer >= c_fHomingStep && m_bTested)
    {
        m_fCollisionTimer = 0.0f;
        m_bTested = false;
    }
    if (m_pLevel->GetDeathLine() > GetPos().y) SetState(e_Death);
}

bool cBomb::CanCollide(cObject* other)
{
    if (!other || m_fCollisionTimer < c_fHomingStep || static_cast<int>(other->GetId()) == m_Owner)
        return false;
    const unsigned type = other->GetType();
    // Refused before the kind tests, so gates and flak are passed over whatever kinds they belong
    // to.
    if (type == e_Gate || type == e_Flak) return false;
    return other->IsKindOf(e_Brick) || other->IsKindOf(e_Robot) || type == e_Bat;
}

bool cBomb::Intersect(float* dist, int* ownBound, int* otherBound, cObject* other)
{
    m_bTested = true;
    // Tested in the playfield plane, so it meets whatever it passes over.
    const float z = m_World.m[14];
    m_World.m[14] = 0.0f;
    const bool hit = cObject::Intersect(dist, ownBound, otherBound, other);
    // Restored on a hit and on a miss, since flattening is meant for the test alone and the bomb
    // keeps its own height.
    m_World.m[14] = z;
    return hit;
}

void cBomb::Collide(cObject* other)
{
    if (GetState() == e_Death) return;
    const vec3 pos = GetPos();
    // The radius is the y size of the first bound, so the bomb's body needs at least one.
    Explode(m_pLevel, GetBound(0)->GetSize().y, vec3(pos.x, pos.y, 0.0f));
    // Bricks and robots get an explosion but do not stop the bomb; it falls on and can strike
    // again after the pause.
    if (other && other->GetType() == e_Bat) SetState(e_Death);
}

// --- the meteor ---

cMeteor::cMeteor(cLevel* level) : cShellBase(level, 0)
{
    SetBase("meteor");
    CreateTrail();
    // Drawn z first, then y, then x.
    const float z = RandomFloat(-1.0f, 1.0f);
    // Separate statements fix the order of the random calls, which C++ leaves open between
    // function arguments.
    const float y = RandomFloat(-1.0f, 1.0f);
    const float x = RandomFloat(-1.0f, 1.0f);
    m_SpinAxis = Unit(vec3(x, y, z));
}

cMeteor::~cMeteor() = default;

void cMeteor::CreateTrail()
{
    const vec3 pos = GetPos();
    const vec3 spread(0.5f, 0.5f, 0.5f);
    m_pTrail.reset();
    m_pTrail = CreateFireTailEmitter(m_pLevel ? m_pLevel->GetParticles() : nullptr, 15.0f);
    m_pTrail->SetSize(1.0f, 1.5f);
    m_pTrail->SetSizeSpeed(-0.6f);
    m_pTrail->SetVelocity(-spread, spread);
    m_pTrail->SetPos(pos);
    // The meteor has a second emitter for smoke beside the fire in m_pTrail.
    m_pSmoke.reset();
    m_pSmoke = MakeSmoke(m_pLevel, 15.0f, pos);
}

void cMeteor::SetPosXYZ(float x, float y, float z)
{
    // Only the smoke is moved here; the base moves the fire trail and the meteor.
    if (m_pSmoke) m_pSmoke->SetPos(vec3(x, y, z));
    cShellBase::SetPosXYZ(x, y, z);
}

void cMeteor::Tick()
{
    cObject::Tick();
    if (GetState() == e_Birth)
        SetState(e_Life);
    else if (GetState() == e_Death)
    {
        m_pLevel->OnObjectDeath(this);
        Remove();
    }
}

void cMeteor::Update(float dt)
{
    if (GetState() != e_Life) return;
    // With dt 0.025 the factor is 1, so a velocity of (0, 0, -2) moves the meteor by exactly that.
    Move(m_Velocity * (c_fMeteorRate * dt));
    m_fSpinAngle += c_fMeteorSpin;
    if (m_bTested)
        SetListKind(e_ListNone);
    else if (GetPos().z <= 0.0f && GetListKind() == e_ListNone)
    {
        // One pass at the playfield plane, whether or not anything in it could be hit: the next
        // update takes the meteor out again.
        SetListKind(e_ListMoving);
        // Set even if Intersect is never called. Nothing here clears it, so the meteor cannot
        // enter the list a second time.
        m_bTested = true;
    }
    if (GetPos().z <= c_fMeteorFloor) SetState(e_Death);
}

bool cMeteor::CanCollide(cObject* other)
{
    // The bat is not among the targets, so meteors pass it.
    return other && (other->IsKindOf(e_Brick) || other->IsKindOf(e_Robot));
}

bool cMeteor::Intersect(float* dist, int* ownBound, int* otherBound, cObject* other)
{
    m_bTested = true;
    // An overlap test where it crosses the plane: no sweep.
    const float z = m_World.m[14];
    m_World.m[14] = 0.0f;
    // Comes after the flattening, so the committed position lies in the plane as well.
    CommitMove();
    const bool hit = cObject::Intersect(dist, ownBound, otherBound, other);
    // After a hit the height stays 0 and the struck meteor remains in the plane; after a miss it
    // falls on from its real height.
    if (!hit) m_World.m[14] = z;
    return hit;
}

void cMeteor::Collide(cObject*)
{
    // Until the tick removes it, a struck meteor stays in the pass: one explosion is enough.
    if (GetState() == e_Death) return;
    Explode(m_pLevel, GetBound(0)->GetSize().y, GetPos());
    SetState(e_Death);
}

void cMeteor::Render()
{
    ApplyMaterial(m_pMaterial, 0);
    mat4 spin;
    spin.SetRotationAxisXYZ(m_fSpinAngle, m_SpinAxis.x, m_SpinAxis.y, m_SpinAxis.z);
    // The spin acts first, so the mesh turns about its own origin before it is placed.
    cMesh::Draw(m_pMesh, spin * m_World, nullptr);
}

// --- the cannon ball ---

cCannonBall::cCannonBall(cLevel* level) : cShellBase(level, 0)
{
    SetBase("core");
}

void cCannonBall::Tick()
{
    cObject::Tick();
    if (GetState() == e_Birth)
    {
        // Taken at the first Tick, when the ball has been placed. The landing height is made equal
        // to the start height, whatever was given before.
        m_Landing.z = GetPos().z;
        m_Start = GetPos();
        PlayGameSound(e_sndCannon);
        SetState(e_Life);
    }
    else if (GetState() == e_Death)
    {
        const vec3 pos = GetPos();
        Explode(m_pLevel, gb().fRadiusCannon, vec3(pos.x, pos.y, 0.0f));
        m_pLevel->OnObjectDeath(this);
        Remove();
    }
}

void cCannonBall::Update(float dt)
{
    if (GetState() != e_Life) return;
    m_fFlightTime += dt;
    // Ends the flight once the ball is below its landing height.
    if (m_Landing.z > GetPos().z)
    {
        SetState(e_Death);
        return;
    }
    const vec3 d = m_Landing - m_Start;
    const float u = m_fFlightTime / c_fCannonFlight;
    // A landing point practically at the start gives no flight, so the ball explodes there at
    // once; otherwise it ends after the full flight time.
    if (d.Length() * 0.5f <= g_fEpsilon || u > 1.0f)
    {
        SetState(e_Death);
        return;
    }
    // Half a parabola up and half down, its top in the middle of the flight.
    vec3 at = m_Start + d * u;
    // Runs from -1 to 1 over the flight. At u = 0.25 it is -0.5 and the height 15 * 0.75 = 11.25;
    // at u = 0.5 the height is 15, and at u = 1 it is back to 0.
    const float w = 2.0f * u - 1.0f;
    at.z = m_Start.z + c_fCannonArc * (1.0f - w * w);
    SetPos(at);
}
