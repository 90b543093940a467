/*
 * Runs the bat: its shape and collision box, the balls it holds, its reactions to hits and the two
 * ways it leaves the scene. SetBase has to come first, because until then the bound and surface
 * indices are -1 and the methods that need them do little or nothing. Moves and hits start faders;
 * Update advances them and builds m_RenderMatrix from m_World, and the Render methods draw with
 * it. The width fader also shapes m_BatBox, which stands in for the body's own bat bound in
 * collisions. In e_FlyOff and e_Destroyed the bat lets its balls go and Update follows a flight of
 * its own.
 */
#include "objects/bat.h"

#include <cmath>

#include "core/log.h"
#include "core/scalar.h"
#include "effects/beam_effects.h"
#include "effects/particle_creators.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "graphics/render.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/object_support.h"

namespace
{

constexpr float c_fTick = 1.0f / 30.0f;
constexpr float c_fTwoPi = 6.2831853f;
constexpr float c_fPi = 3.1415927f;

enum eSound
{
    e_sndBallBat = 0,
    e_sndExplosion0 = 34,
    e_sndExplosion2 = 36,
    e_sndJetFly = 38,
    e_sndBig = 42,
    e_sndSmall = 43,
};

enum eRpgKind
{
    e_rpgBatSize = 0,
    e_rpgAmmo = 1,
    e_rpgPower = 2,
    e_rpgDefence = 3,
};

// Bonus kinds the bat ends.
enum eBonusEnd
{
    e_bonusAll = 0,
};

// The bases, guns and lasers each take five places in a row because the Render methods add an
// upgrade level to the first of them: the guns at level 2 give "gun03". The base looks the same at
// each level, so its name is repeated.
const char* const c_PartNames[cBat::e_PartCount] = {
    "bat",    "base",   "base",   "base",   "base",   "base",   "gun01",  "gun02",    "gun03",    "gun04",
    "gun05",  "laser01", "laser02", "laser03", "laser04", "laser05", "cannon", "magnet", "attractor"};

// Both take turns across every bat of the run.
int s_NextFlyOff = 0;
int s_NextExplosionSound = e_sndExplosion0;

const cMesh::cSurface* SurfaceOf(const cMesh* mesh, int index)
{
    if (!mesh || index < 0 || static_cast<unsigned>(index) >= mesh->GetSurfaceCount()) return nullptr;
    return &mesh->m_Surfaces[static_cast<size_t>(index)];
}

// Returns a reference, so the identity has to be static to outlive the call; otherwise it refers
// into the surface itself.
const mat4& FrameOf(const cMesh::cSurface& surface)
{
    static const mat4 identity;
    return surface.m_Frames.empty() ? identity : surface.m_Frames.front();
}

mat4 Rotation(int axis, float angle)
{
    mat4 m;
    if (axis == 0)
        m.SetRotationX(angle);
    else if (axis == 1)
        m.SetRotationY(angle);
    else
        m.SetRotationZ(angle);
    return m;
}

mat4 Translation(float x, float y, float z)
{
    mat4 m;
    m.SetTranslationXYZ(x, y, z);
    return m;
}

} // namespace

cBat::cBat(cLevel* level)
    : cObject(level), m_PartSurfaces(e_PartCount, -1), m_EffectPartSurfaces(e_PartCount, -1),
      m_BoundIndices(2, -1), m_BatBox(nullptr, "bat")
{
    CreateWeapons();
    SetListKind(e_ListStatic);
}

cBat::~cBat()
{
    // Balls still held go back to e_Life here, or they would stay in e_Held with no bat to let
    // them go.
    ReleaseBalls();
    // The weapons' objects die with their owner.
    for (unsigned id : {m_BulletsId, m_LaserId})
        if (id != 0 && m_pLevel && m_pLevel->IsObject(id)) m_pLevel->GetObject(id)->SetState(e_Death);
}

void cBat::ResetRunCountersForTests()
{
    s_NextFlyOff = 0;
    s_NextExplosionSound = e_sndExplosion0;
}

cBound* cBat::GetBound(int index)
{
    // The box takes the place of the body's bat bound under the same index, so collisions see the
    // current width and the bound count does not change.
    if (index >= 0 && index == m_BoundIndices[e_BoundBat]) return &m_BatBox;
    if (index < 0 || static_cast<unsigned>(index) >= m_Body.GetBoundCount()) return GetDefaultBound();
    return m_Body.GetBound(static_cast<unsigned>(index));
}

int cBat::GetBoundCount() const
{
    return static_cast<int>(m_Body.GetBoundCount());
}

int cBat::GetBoundIndex(unsigned k) const
{
    return k < 2 ? m_BoundIndices[k] : 0;
}

void cBat::SetBase(const orv::string& name, const orv::string& bodyName)
{
    m_pMaterial = FindMaterial(name);
    if (IsDefaultMaterial(m_pMaterial))
        orv::LogWarn("cBat", "SetBase: material with name '%s' not found! Use default material.\n", name);
    m_pEffectMaterial = FindMaterial(name + "_");
    if (IsDefaultMaterial(m_pEffectMaterial))
    {
        orv::LogWarn("cBat", "SetBase: effect material with name '%s_' not found! Use default material.\n", name);
        StartTextureFrames(m_TextureFrames, 0, 1);
    }
    else
    {
        const int frames = m_pEffectMaterial->m_pTextureInfo ? GetTextureFrameCount(m_pEffectMaterial) : 1;
        StartTextureFrames(m_TextureFrames, frames, 1);
    }
    m_pMesh = FindMesh(name);
    if (IsDefaultMesh(m_pMesh))
        orv::LogWarn("cBat", "SetBase: mesh with name '%s' not found! Use default mesh.\n", name);
    m_pEffectMesh = FindMesh(name + "_");
    if (IsDefaultMesh(m_pEffectMesh))
        orv::LogWarn("cBat", "SetBase: effect mesh with name '%s_' not found! Use default mesh.\n", name);

    for (int i = 0; i < e_PartCount; ++i)
    {
        // A part the mesh lacks keeps -1, and DrawPart then draws nothing for it.
        m_PartSurfaces[static_cast<size_t>(i)] = m_pMesh ? m_pMesh->FindSurface(c_PartNames[i]) : -1;
        m_EffectPartSurfaces[static_cast<size_t>(i)] = m_pEffectMesh ? m_pEffectMesh->FindSurface(c_PartNames[i]) : -1;
    }

    const cBody* body = FindBody(bodyName);
    if (body)
        m_Body.Copy(*body);
    else
        m_Body.Clear();
    if (IsDefaultBody(body)) orv::LogWarn("cBat", "SetBase: body with name '%s' not found\n", bodyName);

    const char* const boundNames[2] = {"bat", "base"};
    for (int k = 0; k < 2; ++k)
    {
        m_BoundIndices[static_cast<size_t>(k)] = m_Body.FindBound(boundNames[k]);
        if (m_BoundIndices[static_cast<size_t>(k)] == -1)
            orv::LogWarn("cBat", "SetBase: bound %s not found\n", orv::string(boundNames[k]));
    }
    // Comes after the bound index is known. It cannot be left to Tick, which follows the width
    // only while the fader moves.
    UpdateSize();
    const int bat = m_BoundIndices[e_BoundBat];
    // With the bound's frames the box sits and turns just like the bound it replaces.
    if (bat != -1) m_BatBox.m_Frames = m_Body.GetBound(static_cast<unsigned>(bat))->m_Frames;
}

void cBat::UpdateSize()
{
    const int b = m_BoundIndices[e_BoundBat];
    if (b < 0 || static_cast<unsigned>(b) >= m_Body.GetBoundCount()) return;
    const cBound* bound = m_Body.GetBound(static_cast<unsigned>(b));
    // The width is a scale, so only the bound's rotation applies to it.
    const vec3 turned = TurnVector(vec3(m_WidthFader.Get(), 1.0f, 1.0f), bound->GetFrame(0));
    const vec3 size = bound->GetSize();
    // Unturned, a size of (10, 2, 4) at width 1.3 becomes (13, 2, 4). If the bound is turned a
    // quarter about z, the 1.3 falls on its second axis instead, and fabs drops the sign that the
    // turn brings in.
    m_BatBox.m_Sizes =
        vec3(size.x * std::fabs(turned.x), size.y * std::fabs(turned.y), size.z * std::fabs(turned.z));
}

float cBat::GetWidth() const
{
    if (m_BoundIndices[e_BoundBat] == -1) return 0.0f;
    // The sizes run along the box's own axes; turning them by its frame brings the width to x.
    return TurnVector(m_BatBox.m_Sizes, m_BatBox.GetFrame(0)).x;
}

float cBat::GetEnlargedScale() const
{
    return GetRpgFactor(e_rpgBatSize, 1.3f) * 1.2f;
}

// A bat already at its normal width stays silent when told to shrink. The fader only sets the pace
// here: Tick and Update pass the width on to the collision box.
void cBat::Enlarge(bool on)
{
    if (on)
    {
        m_WidthFader.Start(GetEnlargedScale());
        PlayGameSound(e_sndBig);
    }
    else if (m_WidthFader.Get() != 1.0f)
    {
        m_WidthFader.Start(1.0f);
        PlayGameSound(e_sndSmall);
    }
}

vec3 cBat::GetBounceDir(const vec3& ballPos)
{
    if (m_BoundIndices[e_BoundBat] == -1) return g_vZero;
    const vec3 pos = GetPos();
    const float half = GetWidth() * 0.5f;
    // A bat without width has no centre to measure from: every hit counts as one at its end.
    const float t = half > 0.0f ? std::fabs(ballPos.x - pos.x) / half : 1.0f;
    const mat4& frame = m_BatBox.GetFrame(0);
    const float top = (frame * m_World).GetTranslation().y + std::fabs(TurnVector(m_BatBox.m_Sizes, frame).y) * 0.5f;
    const cBalance& balance = gb();
    // The ball leaves as if pushed from a point h below the top of the bat, with one depth for the
    // middle part and another for the ends. A smaller h gives a flatter flight.
    const float h = t < balance.fBatK0 ? balance.fBatH0 : balance.fBatH1;
    // With h = 5, a ball 3 to the right of the centre and 1 above the top gives (3, 6), so it
    // leaves along about (0.447, 0.894).
    return Unit(ballPos - vec3(pos.x, top - h, 0.0f));
}

bool cBat::HasBall(unsigned ballId) const
{
    for (const cHeldBall& entry : m_HeldBalls)
        if (entry.ballId == ballId) return true;
    return false;
}

void cBat::AttachBall(unsigned ballId)
{
    // A second entry for the same ball would take a second pointer quad and carry the ball twice
    // as far in SetPosXYZ.
    if (!m_pLevel->IsObject(ballId) || HasBall(ballId)) return;
    cObject* object = m_pLevel->GetObject(ballId);
    if (object->GetType() != e_Ball) return;
    cBall* ball = static_cast<cBall*>(object);
    // This state change clears the ball's waiting turn, so it has to come before the direction is
    // set below.
    ball->SetState(cBall::e_Held);
    if (m_BoundIndices[e_BoundBat] == -1) return;

    const mat4& frame = m_BatBox.GetFrame(0);
    const vec3 at = ball->GetPos();
    // Top of the box plus half the ball's diameter, so that the ball rests on the bat.
    const float y = (frame * m_World).GetTranslation().y + TurnVector(m_BatBox.m_Sizes, frame).y * 0.5f +
                    ball->GetBound(0)->GetSize().x * 0.5f;
    ball->SetPosXYZ(at.x, y, GetPos().z);
    // Worked out from the new place, hence after the move. The ball keeps this direction while
    // held and flies along it once released.
    ball->SetDirection(GetBounceDir(ball->GetPos()));

    cPointerEffect* pointer = m_pLevel->GetPointerEffect();
    m_HeldBalls.push_back({ballId, static_cast<int>(pointer ? pointer->Alloc() : orv::cSpriteBuffer::e_NoSlot)});
    UpdatePointer(m_HeldBalls.back());
}

void cBat::UpdatePointer(cHeldBall& entry)
{
    // Held balls are remembered by id, not by pointer, so each use asks the level first whether
    // the object still exists.
    if (!m_pLevel->IsObject(entry.ballId)) return;
    cObject* object = m_pLevel->GetObject(entry.ballId);
    if (object->GetType() != e_Ball) return;
    const cBall* ball = static_cast<const cBall*>(object);
    cPointerEffect* pointer = m_pLevel->GetPointerEffect();
    float distance = 0.0f;
    const vec3 pos = ball->GetPos();
    const vec3 direction = ball->GetDirection();
    // When the ray meets no wall, the beam stays as it was last set. The angle is counted from the
    // x axis: (0, 1) gives pi / 2.
    if (pointer && m_pLevel->IntersectWall(&distance, pos, direction))
        pointer->SetBeam(pos, static_cast<unsigned>(entry.pointerSlot), std::atan2(direction.y, direction.x),
                         distance);
}

void cBat::FreePointer(cHeldBall& entry)
{
    if (cPointerEffect* pointer = m_pLevel ? m_pLevel->GetPointerEffect() : nullptr)
        pointer->Free(static_cast<unsigned>(entry.pointerSlot));
    // Forgetting the slot keeps a later call from freeing a quad that may by then belong to
    // another ball.
    entry.pointerSlot = static_cast<int>(orv::cSpriteBuffer::e_NoSlot);
}

void cBat::ReleaseBalls()
{
    for (cHeldBall& entry : m_HeldBalls)
    {
        if (m_pLevel && m_pLevel->IsObject(entry.ballId))
        {
            cObject* ball = m_pLevel->GetObject(entry.ballId);
            // The ball's own state change starts its tail again unless it blinks, and it flies off
            // from where the bat has carried it.
            if (ball->GetType() == e_Ball) ball->SetState(e_Life);
        }
        FreePointer(entry);
    }
    m_HeldBalls.clear();
}

void cBat::SetPosXYZ(float x, float y, float z)
{
    // The step has to be taken from the old position, before the base class moves the bat in the
    // last line. Held balls then shift by the same step and keep their places on the bat.
    const vec3 pos = GetPos();
    const vec3 step = vec3(x, y, z) - pos;
    for (cHeldBall& entry : m_HeldBalls)
    {
        if (!m_pLevel->IsObject(entry.ballId)) continue;
        m_pLevel->GetObject(entry.ballId)->TryMove(step);
        UpdatePointer(entry);
    }
    if (GetState() == e_Life && x != pos.x)
    {
        // Each sideways move starts the wait anew, so Tick brings the bat level only after it has
        // rested.
        m_fTiltHold = 0.0f;
        const float way = x > pos.x ? 1.0f : -1.0f;
        // Leans 0.17 radians, almost 10 degrees, towards the movement. A lean already under way to
        // the same side is not started again; only a level or returning bat, or a change of side,
        // starts the fader.
        if (m_TiltFader.GetTarget() == 0.0f || Sign(m_TiltFader.Get()) != way) m_TiltFader.Start(0.17f * way);
    }
    if (m_BulletsId != 0 && m_pLevel->IsObject(m_BulletsId)) m_pLevel->GetObject(m_BulletsId)->SetPosXYZ(x, y, z);
    if (m_pFire) m_pFire->SetPos(vec3(x, y, z));
    // During the fly-off, UpdateFlyOff shifts the smoke on to the exhaust after the move.
    if (m_pSmoke) m_pSmoke->SetPos(vec3(x, y, z));
    cObject::SetPosXYZ(x, y, z);
}

void cBat::Wobble()
{
    // Zero starts the swing from its beginning; Update sets the time to -1 when it ends, and a
    // negative time means no swing.
    m_fWobbleTime = 0.0f;
    m_fWobbleAngle = 0.0f;
}

void cBat::Recoil(float amount)
{
    // A dip still under way is left to finish, so quick hits do not add up.
    if (m_DipFader.GetTarget() != m_DipFader.Get()) return;
    // Speed and depth grow together, so a stronger recoil goes deeper in the same time.
    m_DipFader.m_fSpeed = 5.0f * amount;
    m_DipFader.Start(0.6f * amount);
}

bool cBat::GetPartBox(int part, vec3& min, vec3& max) const
{
    const cMesh::cSurface* surface = SurfaceOf(m_pMesh, GetPartSurface(part));
    if (!surface) return false;
    const mat4& frame = FrameOf(*surface);
    // The two corners are turned one by one, so a frame with a rotation can leave min and max out
    // of order. Both stay untouched when the part is missing.
    min = TransformCoord(surface->m_vMin, frame);
    max = TransformCoord(surface->m_vMax, frame);
    return true;
}

void cBat::Tick()
{
    cObject::Tick();
    m_TextureFrames.Update(c_fTick);
    switch (GetState())
    {
    case e_Birth:
        SetState(e_Life);
        break;
    case e_Life:
        if (m_WidthFader.IsMoving()) UpdateSize();
        break;
    case e_Destroyed:
        // The phase is a one-second clock between blasts here, while UpdateFlyOff uses the same
        // field for the stages of its flight.
        m_fPhase += c_fTick;
        if (m_fPhase >= 1.0f)
        {
            EmitExplosion(m_pLevel->GetParticles(), 4, 6.0f, 3.0f, 3.0f, GetPos());
            PlayGameSound(s_NextExplosionSound);
            // The sounds go round in the order 34, 35, 36 and back to 34.
            s_NextExplosionSound = s_NextExplosionSound == e_sndExplosion2 ? e_sndExplosion0 : s_NextExplosionSound + 1;
            m_fPhase = 0.0f;
        }
        break;
    default:
        break;
    }
    // Once the lean has rested for more than 0.1 s without a sideways move, the bat swings back to
    // level.
    if (!m_TiltFader.IsMoving() && m_TiltFader.Get() != 0.0f)
    {
        m_fTiltHold += c_fTick;
        if (m_fTiltHold > 0.1f)
        {
            m_TiltFader.Start(0.0f);
            m_fTiltHold = 0.0f;
        }
    }
}

void cBat::Update(float dt)
{
    // The tick follows the width only while it moves; the last step must reach the box as well.
    if (m_WidthFader.Update(dt) == 2) UpdateSize();
    m_TiltFader.Update(dt);
    // The dip is advanced twice a frame: it runs at twice its set speed.
    m_DipFader.Update(dt);
    // The value 2 marks the step that reaches the target. At full depth the fader is sent back to
    // zero; on arriving there Get() is zero, so the dip ends instead of starting over.
    if (m_DipFader.Update(dt) == 2 && m_DipFader.Get() != 0.0f) m_DipFader.Start(0.0f);
    if (m_GunKickFader.Update(dt) == 2 && m_GunKickFader.Get() != 0.0f)
    {
        m_GunKickFader.Start(0.0f);
        m_GunKickMatrix.SetIdentity();
    }
    if (m_CannonKickFader.Update(dt) == 2 && m_CannonKickFader.Get() != 0.0f)
    {
        m_CannonKickFader.Start(0.0f);
        m_CannonKickMatrix.SetIdentity();
    }
    // Zero means that no further shot is waiting.
    if (m_fRefireTime != 0.0f)
    {
        m_fRefireTime -= dt;
        if (m_fRefireTime <= 0.0f) FireGun(true);
    }

    // Each frame starts again from m_World, so the turns and shifts below do not pile up. They are
    // multiplied in from the left and so act in the bat's own space.
    m_RenderMatrix = m_World;
    const int state = GetState();
    if (state == e_FlyOff)
    {
        // The fly-off and the destruction bring their own turns, so lean, dip and wobble are left
        // out of them.
        UpdateFlyOff(dt);
        return;
    }
    if (state == e_Destroyed)
    {
        UpdateDestroyed(dt);
        return;
    }
    if (m_TiltFader.Get() != 0.0f) m_RenderMatrix = Rotation(1, m_TiltFader.Get()) * m_RenderMatrix;
    if (m_DipFader.Get() != 0.0f) m_RenderMatrix = Translation(0.0f, -m_DipFader.Get(), 0.0f) * m_RenderMatrix;
    if (m_GunKickFader.Get() != 0.0f) m_GunKickMatrix = Translation(0.0f, -m_GunKickFader.Get(), 0.0f);
    if (m_CannonKickFader.Get() != 0.0f) m_CannonKickMatrix = Translation(0.0f, -m_CannonKickFader.Get(), 0.0f);
    if (m_fWobbleTime >= 0.0f)
    {
        // The factor (1 - t) lets the swing die away: at 0.2 s the angle is about 0.08 radians,
        // and at 1 s it is zero, so the bat settles without a jerk.
        m_fWobbleAngle = 0.1f * std::sin(8.0f * m_fWobbleTime) * (1.0f - m_fWobbleTime);
        m_RenderMatrix = Rotation(0, m_fWobbleAngle) * m_RenderMatrix;
        m_fWobbleTime += dt;
        if (m_fWobbleTime >= 1.0f) m_fWobbleTime = -1.0f;
    }
}

void cBat::UpdateFlyOff(float dt)
{
    float& ax = m_Angles[0];
    float& ay = m_Angles[1];
    float& az = m_Angles[2];
    float& p = m_fPhase;
    vec3& v = m_Velocity;
    const vec3 up(0.0f, 1.0f, 0.0f);
    switch (m_FlyOffVariant)
    {
    case 0: // climbs, then loops over once
        // The phase is the stage of the flight. Up to a height of 10 the bat leans by only 0.2
        // radians a second; then it turns by 2.2, which takes about 2.8 s for a full circle, and
        // stops turning once the circle is complete.
        if (p == 0.0f && GetPos().y >= 10.0f) p = 1.0f;
        if (ax < c_fTwoPi) ax += (p == 0.0f ? 0.2f : 2.2f) * dt;
        // Rebuilt from its own length, so the bat flies where its top points and gains 22 units a
        // second each second, loop or not.
        v = TransformCoord(up, Rotation(0, ax)) * (v.Length() + 22.0f * dt);
        Move(v * dt);
        m_RenderMatrix = Rotation(0, ax) * m_RenderMatrix;
        break;
    case 1: // drifts towards the viewer, then shoots up spinning
        // Starts from rest, so from z = 0 it needs the square root of 2 * 12 / 5, about 2.2 s, to
        // reach 12. The speed gained by then is kept through the climb.
        v += (p == 0.0f ? vec3(0.0f, 2.0f, 5.0f) : vec3(0.0f, 80.0f, 0.0f)) * dt;
        Move(v * dt);
        if (p == 0.0f && GetPos().z >= 12.0f) p = 1.0f;
        if (p == 1.0f)
        {
            ay += 4.1f * dt;
            // Subtracting a full turn, instead of setting zero, keeps the excess and the spin
            // even.
            if (ay >= c_fTwoPi) ay -= c_fTwoPi;
            m_RenderMatrix = Rotation(1, ay) * m_RenderMatrix;
        }
        break;
    default: // swings left, loops right, then rolls upwards
        if (p < 2.0f)
        {
            if (p == 0.0f)
                az -= 1.4f * dt;
            else
                az += (az < c_fPi ? 2.5f : 4.5f) * dt;
            v = TransformCoord(up, Rotation(2, az)) * (v.Length() + 45.0f * dt);
            MoveXYZ(0.0f, 0.0f, 5.0f * dt);
            // Leans into the curve by half the roll, the other way round: a roll of -1.2 gives
            // 0.6. The limit of 0.9 is about 52 degrees.
            ay = Clamp(-az * 0.5f, -0.9f, 0.9f);
            // The angle, not time, ends each stage: -1.2 radians comes after about 0.9 s, and the
            // loop back to a full turn takes about 2.4 s more.
            if (p == 0.0f && az <= -1.2f)
                p = 1.0f;
            else if (p == 1.0f && az >= c_fTwoPi)
                p = 2.0f;
        }
        else
        {
            // The roll stays where the loop ended, and the spin goes on from the last lean.
            ay += 4.7f * dt;
            if (ay >= c_fTwoPi) ay -= c_fTwoPi;
            v.y += 45.0f * dt;
        }
        Move(v * dt);
        m_RenderMatrix = Rotation(1, ay) * Rotation(2, az) * m_RenderMatrix;
        break;
    }
    // The exhaust stays under the rear of the bat.
    vec3 exhaust;
    vec3 min, max;
    // One box height down and half its depth along z, turned with the picture. TurnVector leaves
    // out the shift, so the bat's position is added below.
    if (GetPartBox(e_PartBase, min, max))
        exhaust = TurnVector(vec3(0.0f, -(max.y - min.y), (max.z - min.z) * 0.5f), m_RenderMatrix);
    if (m_pSmoke) m_pSmoke->SetPos(GetPos() + exhaust);
}

void cBat::UpdateDestroyed(float dt)
{
    // The start speed of 8 carries the bat forward along z before the pull of -6 takes over. From
    // z = 0 it passes -70 after about 6.3 s, time for some six blasts from Tick.
    m_Velocity += vec3(0.0f, 4.0f, -6.0f) * dt;
    m_Angles[0] += 2.7f * dt;
    m_Angles[1] += 3.3f * dt;
    m_Angles[2] += 1.3f * dt;
    Move(m_Velocity * dt);
    // The left factor acts first, so the bat tumbles about a point 4 units below its own origin,
    // not about the origin itself.
    m_RenderMatrix = Translation(0.0f, 4.0f, 0.0f) * Rotation(0, m_Angles[0]) * Rotation(1, m_Angles[1]) *
                     Rotation(2, m_Angles[2]) * Translation(0.0f, -4.0f, 0.0f) * m_RenderMatrix;
    if (GetPos().z < -70.0f)
    {
        // The level is told before the bat is removed.
        m_pLevel->OnObjectDeath(this);
        Remove();
    }
}

bool cBat::OnStateChange(int, int newState)
{
    if (newState == e_Death)
        ReleaseBalls();
    else if (newState == e_FlyOff)
    {
        // Bonuses end here because the bat leaves play, though not by e_Death, which takes the
        // branch above and only lets the balls go.
        m_pLevel->OnBonusEnd(e_bonusAll);
        ReleaseBalls();
        m_fPhase = 0.0f;
        m_Angles[0] = m_Angles[1] = m_Angles[2] = 0.0f;
        PlayGameSound(e_sndJetFly);
        // The variant is fixed for this flight before the shared counter moves on, so flights in
        // turn use 0, 1, 2 and 0 again.
        m_FlyOffVariant = s_NextFlyOff;
        s_NextFlyOff = (s_NextFlyOff + 1) % 3;
        const vec3 start[3] = {vec3(0.0f, 12.0f, 0.0f), vec3(), vec3(0.0f, 10.0f, 0.0f)};
        m_Velocity = start[m_FlyOffVariant];
        m_pSmoke = CreateSmokeEmitter(m_pLevel->GetParticles(), 40.0f);
        m_pSmoke->SetLife(3.0f, 4.0f);
        m_pSmoke->SetSize(1.0f, 1.3f);
        m_pSmoke->SetSizeSpeed(1.0f);
        m_pSmoke->SetVelocity(vec3(-0.5f, -0.5f, -0.5f), vec3(0.5f, 0.5f, 0.5f));
        // SetPosXYZ moves the smoke only when the bat moves, so the new emitter needs its first
        // place here.
        m_pSmoke->SetPos(GetPos());
    }
    else if (newState == e_Destroyed)
    {
        m_pLevel->OnBonusEnd(e_bonusAll);
        ReleaseBalls();
        m_Velocity = vec3(0.0f, 2.0f, 8.0f);
        const vec3 spread(0.5f, 0.5f, 0.5f);
        m_pFire = CreateFireTailEmitter(m_pLevel->GetParticles(), 10.0f);
        m_pFire->SetSize(2.0f, 2.5f);
        m_pFire->SetSizeSpeed(-1.0f);
        m_pFire->SetVelocity(-spread, spread);
        m_pFire->SetPos(GetPos());
        m_pSmoke = CreateSmokeEmitter(m_pLevel->GetParticles(), 15.0f);
        m_pSmoke->SetLife(4.0f, 5.5f);
        m_pSmoke->SetSize(1.0f, 1.2f);
        m_pSmoke->SetSizeSpeed(0.3f);
        m_pSmoke->SetVelocity(-spread, spread);
        m_pSmoke->SetPos(GetPos());
    }
    return true;
}

void cBat::Collide(cObject* other)
{
    const int state = GetState();
    // A bat already on its way out ignores further hits, so one life is not lost twice.
    if (state == e_Death || state == e_FlyOff || state == e_Destroyed) return;
    if (other->IsKindOf(e_Boss))
    {
        // Setting the state lets the held balls go through OnStateChange before the level enters
        // its lost-life state.
        SetState(e_Death);
        m_pLevel->SetState(e_lvlLostLife);
    }
    switch (other->GetType())
    {
    case e_Ball:
        // A ball that the magnet has just taken is already in the list if its own Collide ran
        // first; it then causes no wobble, dip or hit sound.
        if (HasBall(other->GetId())) break;
        Wobble();
        Recoil(1.0f);
        PlayGameSound(e_sndBallBat);
        break;
    case e_Explosion:
    case e_Bullets:
    case e_Laser:
    case e_Shell:
    case e_Bomb:
    case e_Kamikaze:
        // In a level of kind 2 these hits do no harm, while touching a boss ends the bat in any
        // kind.
        if (m_pLevel->GetLevelKind() != 2)
        {
            SetState(e_Death);
            m_pLevel->SetState(e_lvlLostLife);
        }
        break;
    default:
        break;
    }
}

void cBat::DrawPart(const cMesh* mesh, int surface, const mat4& world, float scaleX) const
{
    const cMesh::cSurface* part = SurfaceOf(mesh, surface);
    if (!part || !orv::g_pRender) return;
    // The left factor acts first: the part is placed in the mesh and then in the world.
    mat4 placement = FrameOf(*part) * world;
    if (scaleX != 1.0f)
    {
        // Along the part's own x axis.
        mat4 scaling;
        scaling.SetScaling(scaleX, 1.0f, 1.0f);
        placement = scaling * placement;
    }
    orv::g_pRender->SetTransform(orv::cRender::e_World, placement);
    cMesh::cSurface::Draw(part);
}

void cBat::Render()
{
    const bool preview = IsBatPreview();
    ApplyMaterial(m_pMaterial, 0);
    // The upgrade level picks one of the five neighbouring places in the part table.
    DrawPart(m_pMesh, GetPartSurface(e_PartBase + GetRpgLevel(e_rpgDefence)), m_RenderMatrix);
    // The picture is stretched by the same fader that shapes the collision box, so both widths
    // agree. The preview shows the enlarged bat, a gun and a laser even without shots, but no
    // cannon.
    DrawPart(m_pMesh, GetPartSurface(e_PartBat), m_RenderMatrix, preview ? GetEnlargedScale() : m_WidthFader.Get());
    if (preview || m_fGunShots != 0.0f)
        DrawPart(m_pMesh, GetPartSurface(e_PartGun + GetRpgLevel(e_rpgAmmo)), m_GunKickMatrix * m_RenderMatrix);
    if (m_fCannonShots != 0.0f)
        DrawPart(m_pMesh, GetPartSurface(e_PartCannon), m_CannonKickMatrix * m_RenderMatrix);
    if (preview || m_fLaserShots != 0.0f)
        DrawPart(m_pMesh, GetPartSurface(e_PartLaser + GetRpgLevel(e_rpgPower)), m_RenderMatrix);
}

void cBat::RenderEffects()
{
    const bool preview = IsBatPreview();
    ApplyMaterialTexture(m_TextureFrames.m_nFrame, m_pEffectMaterial);
    DrawPart(m_pEffectMesh, GetEffectPartSurface(e_PartBase), m_RenderMatrix);
    // The magnet and attractor lie along the bat, so they stretch with its width; the weapons keep
    // their size.
    const float w = m_WidthFader.Get();
    if (m_pLevel->m_TimeMagnet != 0.0f) DrawPart(m_pEffectMesh, GetEffectPartSurface(e_PartMagnet), m_RenderMatrix, w);
    if (m_pLevel->m_TimeBatAttraction != 0.0f)
        DrawPart(m_pEffectMesh, GetEffectPartSurface(e_PartAttractor), m_RenderMatrix, w);
    if (preview || m_fGunShots != 0.0f)
        DrawPart(m_pEffectMesh, GetEffectPartSurface(e_PartGun + GetRpgLevel(e_rpgAmmo)), m_RenderMatrix);
    if (preview || m_fLaserShots != 0.0f)
        DrawPart(m_pEffectMesh, GetEffectPartSurface(e_PartLaser + GetRpgLevel(e_rpgPower)), m_RenderMatrix);
}

void cBat::RenderDebug()
{
    orv::cRender* render = orv::g_pRender;
    if (!render) return;
    const int state = GetState();
    if (state == e_Life)
        render->SetMaterialColor(0.0f, 0.0f, 1.0f, 1.0f);
    else
        render->SetMaterialColor(1.0f, 0.0f, 0.0f, 1.0f);
    // The body keeps the bat bound at its unscaled size, so this drawing does not show a changed
    // width.
    cBody::Draw(&m_Body, m_World);
    render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
    // A bat in e_FlyOff or e_Destroyed is labelled "Unknown".
    const char* name = state == e_None    ? "None"
                       : state == e_Birth ? "Birth"
                       : state == e_Life  ? "Life"
                       : state == e_Death ? "Death"
                                          : "Unknown";
    const vec3 pos = GetPos();
    DrawText3D(name, 1.0f, vec3(pos.x - 5.0f, pos.y - 5.0f, pos.z));
}
