/*
 * Runs a robot from its look through movement and damage to its breakup. Update advances heading,
 * push and walk, then builds m_RenderMatrix from m_World with the rock and shake on top; drawing
 * and the breakup use that matrix, collisions use m_World. Collide turns hits into strike, shake
 * and push, and asks for e_Death once the strike reaches the strength. OnStateChange then hands
 * the parts to m_Break, and Tick removes the robot when the break's time has run out.
 */
#include "objects/robot.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/log.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "graphics/render.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/bullets.h"
#include "objects/laser.h"
#include "objects/mesh_break.h"
#include "objects/object_support.h"

namespace
{
constexpr float c_fTick = 1.0f / 30.0f;
constexpr float c_fPi = 3.1415927f;
constexpr float c_fTwoPi = 6.2831855f;
constexpr float c_fShakeLength = 1.5f;
// In radians, about 4.6 degrees to either side.
constexpr float c_fRockLimit = 0.08f;
constexpr float c_fPushSpeed = 25.0f;

constexpr int c_nSoundHitFirst = 9; // "ball_robot0", then "ball_robot1"
constexpr int c_nSoundDeath = 30;   // "robot_death"

// Indexed by ePart, so the order must follow that enum; FindParts looks for these names in the
// mesh.
const char* const c_szPartNames[cRobot::e_PartCount] = {"base", "head", "l_hand", "r_hand", "l_leg", "r_leg"};

// One value for the whole run: successive hits on any robots alternate the two sounds.
int s_nHitSound = 0;

mat4 Translation(const vec3& v)
{
    mat4 m;
    m.SetTranslation(v);
    return m;
}

// The frame `index` of a surface; frame 0 for an index out of range, the identity without frames.
const mat4& SurfaceFrame(const cMesh::cSurface& surface, int index)
{
    // Static because the function returns a reference, which must outlive the call.
    static const mat4 identity;
    if (surface.m_Frames.empty()) return identity;
    if (index < 0 || static_cast<size_t>(index) >= surface.m_Frames.size()) index = 0;
    return surface.m_Frames[static_cast<size_t>(index)];
}
} // namespace

// With each part at -1, rendering and detaching pass over them until FindParts has filled in the
// surfaces.
cRobot::cRobot(cLevel* level) : cObject(level), m_Parts(e_PartCount, -1)
{
    SetListKind(e_ListMoving);
}

cRobot::~cRobot() = default;

int cRobot::GetNextHitSound()
{
    return c_nSoundHitFirst + s_nHitSound;
}

void cRobot::ResetHitSoundForTests()
{
    s_nHitSound = 0;
}

const char* cRobot::GetPartName(int part)
{
    return part >= 0 && part < e_PartCount ? c_szPartNames[part] : "";
}

cBound* cRobot::GetBound(int index)
{
    return m_Body.GetBound(static_cast<unsigned>(index));
}

int cRobot::GetBoundCount() const
{
    return static_cast<int>(m_Body.GetBoundCount());
}

void cRobot::SetBase(const orv::string& meshName, const orv::string& bodyName)
{
    m_pMesh = FindMesh(meshName);
    if (IsDefaultMesh(m_pMesh))
        orv::LogWarn("cRobot", "SetBase: mesh with name '%s' not found! Use default mesh.\n", meshName);
    // Needs m_pMesh from above, since part indices are surface indices of that mesh.
    FindParts();

    const orv::string effectName = meshName + "_";
    cMesh* effectMesh = FindMesh(effectName);
    // The effect variant is optional: a default result becomes null, so RenderEffects draws
    // nothing instead of the default mesh.
    m_pEffectMesh = IsDefaultMesh(effectMesh) ? nullptr : effectMesh;
    m_pMaterial = FindMaterial(meshName);
    cMaterial* effectMaterial = FindMaterial(effectName);
    m_pEffectMaterial = IsDefaultMaterial(effectMaterial) ? nullptr : effectMaterial;
    StartTextureFrames(m_MaterialFrames, GetTextureFrameCount(m_pMaterial), 2);
    StartTextureFrames(m_EffectFrames, GetTextureFrameCount(m_pEffectMaterial), 2);

    const cBody* body = FindBody(bodyName);
    if (IsDefaultBody(body)) orv::LogWarn("cRobot", "SetBase: body with name '%s' not found\n", bodyName);
    if (body)
        m_Body.Copy(*body);
    else
        m_Body.Clear();

    CopyAnimationSet(m_Animations, meshName);
    CopyAnimationSet(m_EffectAnimations, effectName);
}

void cRobot::FindParts()
{
    for (int i = 0; i < e_PartCount && i < static_cast<int>(m_Parts.size()); ++i)
    {
        m_Parts[static_cast<size_t>(i)] = m_pMesh ? m_pMesh->FindSurface(c_szPartNames[i]) : -1;
        if (m_Parts[static_cast<size_t>(i)] < 0)
            orv::LogWarn("cRobot", "SetBase: surface with name '%s' not found in mesh '%s'.\n",
                         orv::string(c_szPartNames[i]), m_pMesh ? m_pMesh->m_strName : orv::string());
    }
}

void cRobot::SetStrike(float strike)
{
    // NaN is the one value that differs from itself. Both comparisons below would let it through,
    // and it would then stay in the strike.
    if (strike != strike) return;
    // With strength 3 and strike 2, Hit(5) asks for 7 and stores 3; Repair(4) then asks for -1 and
    // stores 0.
    if (strike > m_fStrength) strike = m_fStrength;
    if (strike < 0.0f) strike = 0.0f;
    m_fStrike = strike;
}

void cRobot::FaceAngle()
{
    // Read before the rotation is written and put back after it, so turning leaves the robot where
    // it stands.
    const vec3 pos = GetPos();
    m_World.SetRotationZ(GetAngle());
    m_World.SetPosition(pos);
}

void cRobot::Tick()
{
    cObject::Tick();
    if (!m_bFrozen)
    {
        m_MaterialFrames.Update(c_fTick);
        m_EffectFrames.Update(c_fTick);
        m_Animations.Update(c_fTick);
        m_EffectAnimations.Update(c_fTick);
    }
    // Runs for a frozen robot too: the death branch below waits for the break's time to run out,
    // so a robot killed while frozen would otherwise stay in the level.
    m_Break.Update(c_fTick);

    const int state = GetState();
    if (state == e_Life && !m_bFrozen && !IsTurning() && !IsWalking())
    {
        // Out of its band of the playfield the robot turns back as if reflected.
        const float y = GetPos().y;
        const vec3 d = GetDirection();
        // The sign of d.y leaves a robot that is already heading back alone. Below the band, a
        // heading of (0.6, -0.8) becomes (0.6, 0.8).
        if ((y < GetMinY() && d.y < 0.0f) || (y > GetMaxY() && d.y > 0.0f)) TurnToDirection(vec3(d.x, -d.y, d.z));
    }
    else if (state == e_Death)
    {
        const orv::cBreak::cPhysics* physics = m_Break.GetPhysics();
        // Without a breakup there is no physics, and the robot goes at its first tick in e_Death.
        if (!physics || physics->m_fTimeLeft == 0.0f)
        {
            m_pLevel->OnObjectDeath(this);
            Remove();
        }
    }
}

void cRobot::Update(float dt)
{
    if (!m_bFrozen && m_Heading.Update(dt) != 0) FaceAngle();
    // Not tied to the frozen flag or the state: a frozen robot can still be pushed. It comes
    // before the walk, which stands still while a push lasts.
    UpdatePush(dt);
    if (GetState() == e_Life) UpdateWalk(dt);
    // Started afresh from m_World on each update, so rock and shake neither add up nor reach the
    // collision placement.
    m_RenderMatrix = m_World;

    if (GetState() == e_Life && !m_bFrozen)
    {
        // At a walk speed of 10 the angle changes by 0.2 radians a second and gets from 0 to the
        // limit in 0.4 s.
        m_fRock += dt * GetWalkSpeed() * m_fRockDir * 0.02f;
        if (std::fabs(m_fRock) > c_fRockLimit)
        {
            // Set exactly on the limit before the direction flips; an overshoot left in place
            // could still exceed the limit after a shorter next step and flip it again.
            m_fRock = m_fRockDir * c_fRockLimit;
            m_fRockDir = -m_fRockDir;
        }
        mat4 rock;
        rock.SetRotationAxis(vec3(1.0f, 0.0f, 0.0f), m_fRock);
        m_RenderMatrix = rock * m_RenderMatrix;
    }

    if (m_fShakeTime >= 0.0f)
    {
        const float t = m_fShakeTime;
        // A swing of at most 0.25 radians that fades out linearly: at t = 0.75 half of it is left,
        // and the angle is sin(7.5) * 0.125, about 0.117.
        m_fShakeAngle = std::sin(10.0f * t) * 0.25f * (1.0f - t / c_fShakeLength);
        // The shake is applied in the robot's own axes, ahead of the turn in m_RenderMatrix, so
        // the heading is taken off the hit's world direction.
        const float d = m_fShakeDir - m_Heading.Get();
        mat4 shake;
        shake.SetRotationAxis(vec3(std::cos(d), std::sin(d), 0.0f), m_fShakeAngle);
        m_RenderMatrix = shake * m_RenderMatrix;
        m_fShakeTime = t + dt;
        // A negative time means no shake.
        if (m_fShakeTime >= c_fShakeLength) m_fShakeTime = -1.0f;
    }
}

void cRobot::UpdateWalk(float dt)
{
    if (m_bFrozen || IsTurning() || IsPushed()) return;
    if (m_Walk.IsMoving())
    {
        m_Walk.Update(dt);
        // SetPos is a jump that the collision test does not sweep, while the free walk below uses
        // Move, which it does. CanCollide accordingly leaves out walls during a walk to a point.
        SetPos(m_Walk.Get());
    }
    else
        Move(GetDirection() * (GetWalkSpeed() * dt));
}

void cRobot::Shake(const vec3& direction)
{
    m_fShakeAngle = 0.0f;
    m_fShakeDir = std::atan2(direction.y, direction.x);
    m_fShakeTime = 0.0f;
}

void cRobot::Push(const vec3& direction, float strength)
{
    // The fader holds a velocity and runs it down to zero: strength 1 along a unit direction
    // starts at 25 units a second and is spent after about 0.42 s.
    m_Push.Set(direction * (c_fPushSpeed * strength));
    m_Push.Start(vec3());
}

int cRobot::UpdatePush(float dt)
{
    const int result = m_Push.Update(dt);
    if (result == 0) return 0;
    if (result == 2 && m_Walk.IsMoving())
    {
        // The walk goes on from where the push left the robot.
        const vec3 target = m_Walk.GetTarget();
        m_Walk.Set(GetPos());
        m_Walk.Start(target);
    }
    // TryMove refuses a destination outside the level's outline, so a push cannot carry the robot
    // out.
    TryMove(m_Push.Get() * dt);
    return result;
}

void cRobot::TurnToObject(unsigned id)
{
    const vec3 target = m_pLevel->IsObject(id) ? m_pLevel->GetObject(id)->GetPos() : vec3(0.0f, m_pLevel->GetBottom(), 0.0f);
    // When the robot stands exactly on the target, Unit gives a zero vector, atan2 gives 0, and
    // the robot turns to +x.
    TurnToDirection(Unit(target - GetPos()));
}

void cRobot::TurnToDirection(const vec3& direction)
{
    float a = std::atan2(direction.y, direction.x);
    if (a > c_fPi) a -= c_fTwoPi;
    if (a < -c_fPi) a += c_fTwoPi;
    // The fader knows nothing of wrapping: from 3.0 to -3.0 the robot turns 6 radians through 0,
    // although the short way would be about 0.28.
    TurnTo(a);
}

vec3 cRobot::GetDirection() const
{
    const float a = GetAngle();
    return vec3(std::cos(a), std::sin(a), 0.0f);
}

float cRobot::GetMinY() const
{
    return m_pLevel->GetBottom() + gb().fDistRobotBat;
}

float cRobot::GetMaxY() const
{
    // No finite y exceeds this, so the base never turns back at the top; a kind with an upper
    // limit overrides it.
    return FLT_MAX;
}

void cRobot::DetachPart(int part)
{
    if (part < 0 || static_cast<size_t>(part) >= m_Parts.size()) return;
    const int s = m_Parts[static_cast<size_t>(part)];
    if (s < 0) return;
    // Cleared before the hand-over, so a part is detached once and Render no longer draws it.
    m_Parts[static_cast<size_t>(part)] = -1;
    if (!m_pMesh || static_cast<unsigned>(s) >= m_pMesh->GetSurfaceCount()) return;
    const cMesh::cSurface& surface = m_pMesh->m_Surfaces[static_cast<size_t>(s)];
    // Starting the matrix at the surface's centre makes the part spin about itself; RenderEffects
    // subtracts the same centre when it draws. The break is indexed by mesh surface, not by ePart.
    m_Break.SetPart(static_cast<unsigned>(s), Translation(surface.m_vCentre) * SurfaceFrame(surface, 0) * m_RenderMatrix);
}

void cRobot::BreakApart(const vec3& centre, int kind)
{
    std::unique_ptr<orv::cBreak::cPhysics> physics(m_pLevel->CreateBreakPhysics(kind));
    if (!physics) return;
    // Set while the local pointer still owns the physics; the next line moves it into m_Break.
    physics->m_vCentre = centre;
    m_Break.SetPhysics(std::move(physics));
    m_Break.Start(1.0f);
}

bool cRobot::CanCollide(cObject* other)
{
    const int state = GetState();
    if (state == e_Birth || state == e_Death) return false;
    switch (other->GetType())
    {
    case e_Ball:
    case e_Bullets:
    case e_Laser:
    case e_Bomb:
        return true;
    case e_Wall:
        // Only a robot walking freely along its heading meets walls.
        return !IsTurning() && !IsWalking();
    default:
        return false;
    }
}

void cRobot::Collide(cObject* other)
{
    switch (other->GetType())
    {
    case e_Ball:
    {
        // Sound 9 and 10 in turn: the XOR below flips the shared value between 0 and 1.
        PlayGameSound(c_nSoundHitFirst + s_nHitSound);
        s_nHitSound ^= 1;
        Hit(1.0f);
        const vec3 d = static_cast<const cBall*>(other)->GetDirection();
        Shake(d);
        Push(d, 1.0f);
        break;
    }
    case e_Wall:
    {
        vec3 normal;
        float remaining = 0.0f;
        if (FindContact(this, &normal, &remaining, other))
        {
            const vec3 before = GetDirection();
            const vec3 r = ReflectOff(before, normal);
            // ReflectOff returns the direction unchanged when it already leaves the wall, and then
            // no new turn is started.
            if (r.x != before.x || r.y != before.y || r.z != before.z) TurnToDirection(r);
            // Zero unless the turn completed at once: the robot turns at the wall and walks off later.
            TryMove((GetDirection() - before) * remaining);
        }
        break;
    }
    case e_Explosion:
    case e_Shell:
        SetState(e_Death);
        // Leaves before the strength test: these two kill whatever the strike is.
        return;
    case e_Bullets:
    {
        Hit(1.0f);
        const vec3 d = static_cast<const cBullets*>(other)->GetDirection();
        Shake(d);
        Push(d, 1.0f);
        break;
    }
    case e_Laser:
    {
        const cLaser* laser = static_cast<const cLaser*>(other);
        const float power = laser->GetPower();
        // Damage and push both scale with the power: 0.5 adds half a point of strike and pushes at
        // 12.5 units a second.
        Hit(power);
        Shake(laser->GetBeamDirection());
        Push(laser->GetBeamDirection(), power);
        break;
    }
    default:
        break;
    }
    // Reached after a wall contact as well. With the strength still at its initial 0 the test is 0
    // <= 0, and the first contact of any kind handled here is fatal.
    if (GetStrength() <= GetStrike()) SetState(e_Death);
}

bool cRobot::OnStateChange(int, int newState)
{
    switch (newState)
    {
    case e_Birth:
        m_RenderMatrix = m_World;
        break;
    case e_Life:
        if (m_Walk.IsMoving())
        {
            const vec3 target = m_Walk.GetTarget();
            TurnToDirection(Unit(target - GetPos()));
            // Starts the walk again from the present position, which may have changed since WalkTo
            // was called.
            m_Walk.Set(GetPos());
            m_Walk.Start(target);
        }
        break;
    case e_Death:
        if (m_bDeathEffect)
        {
            PlayGameSound(c_nSoundDeath);
            // The parts need their starting matrices in m_Break before BreakApart launches them.
            for (int i = 0; i < static_cast<int>(m_Parts.size()); ++i)
                DetachPart(i);
            const vec3 pos = GetRenderPos();
            BreakApart(pos - vec3(0.0f, 0.0f, 3.0f), -1);
            // Registers with the level, which owns and deletes it, so no pointer is kept.
            cMeshBreak* fragments = new cMeshBreak(m_pLevel, FindMesh("break01"), m_pMaterial, vec3(1.0f, 1.0f, 1.0f));
            fragments->Start();
            fragments->SetPos(pos);
        }
        break;
    default:
        break;
    }
    return true;
}

void cRobot::Render()
{
    // From e_Death on, the detached parts are drawn by RenderEffects from m_Break.
    if (GetState() == e_Death || !m_pMesh) return;
    orv::cRender* render = orv::g_pRender;
    ApplyMaterial(m_pMaterial, m_MaterialFrames.m_nFrame);
    for (int s : m_Parts)
    {
        if (s < 0 || static_cast<unsigned>(s) >= m_pMesh->GetSurfaceCount()) continue;
        const cMesh::cSurface& surface = m_pMesh->m_Surfaces[static_cast<size_t>(s)];
        const std::vector<int>& frames = m_Animations.m_SurfaceFrames;
        // The animation may list fewer surfaces than the mesh has; those beyond it use frame 0.
        const int frame = static_cast<size_t>(s) < frames.size() ? frames[static_cast<size_t>(s)] : 0;
        if (render) render->SetTransform(orv::cRender::e_World, SurfaceFrame(surface, frame) * m_RenderMatrix);
        cMesh::cSurface::Draw(&surface);
    }
}

void cRobot::RenderEffects()
{
    const int state = GetState();
    if (!m_bFrozen && state != e_Birth && state != e_Death && m_pEffectMesh)
    {
        ApplyMaterialTexture(m_EffectFrames.m_nFrame, m_pEffectMaterial);
        cMesh::Draw(m_pEffectMesh, m_RenderMatrix, &m_EffectAnimations);
    }
    if (m_Break.IsActive(-1) && m_pMesh)
    {
        orv::cRender* render = orv::g_pRender;
        ApplyMaterialTexture(m_MaterialFrames.m_nFrame, m_pMaterial);
        for (unsigned i = 0; i < m_pMesh->GetSurfaceCount(); ++i)
        {
            if (!m_Break.IsActive(static_cast<int>(i))) continue;
            const cMesh::cSurface& surface = m_pMesh->m_Surfaces[i];
            if (render) render->SetTransform(orv::cRender::e_World, Translation(-surface.m_vCentre) * *m_Break.GetPart(i));
            cMesh::cSurface::Draw(&surface);
        }
    }
}

void cRobot::RenderDebug()
{
    orv::cRender* render = orv::g_pRender;
    if (render) render->SetMaterialColor(0.0f, 0.0f, 1.0f, 1.0f);
    cBody::Draw(&m_Body, m_World);
    // Back to white, so the blue does not tint later draws.
    if (render) render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
    char text[64];
    // Even the largest float needs just 46 characters here, so the buffer does not cut the number
    // short.
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(m_fStrike));
    const vec3 pos = GetPos();
    DrawText3D(text, 1.0f, vec3(pos.x - 2.0f, pos.y - 5.0f, pos.z));
}
