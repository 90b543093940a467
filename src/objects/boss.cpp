/*
 * Runs the boss of a level: phases picked by a clock, damage that breaks parts off, and a staged
 * death. A phase is a state: OnStateChange prepares it and cleans up after it, Tick advances the
 * waiting and firing in fixed steps, Update does the movement in frame time, and the phase ends by
 * going back to e_Life. The table filled by FindParts decides which weapons are made, where shots
 * start, what is drawn and what can break. m_Walk, m_fCount and m_fTimer are shared between phases
 * with a different meaning in each, so a phase has to set the ones it reads as it is entered.
 * Periods must be set before the base, because the search for weapon parts depends on them.
 */
#include "objects/boss.h"

#include <algorithm>
#include <cmath>

#include "core/intersect.h"
#include "core/random.h"
#include "effects/particle_creators.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "graphics/mesh_manager.h"
#include "graphics/render.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/boss_range.h"
#include "objects/boss_variants.h"
#include "objects/brick.h"
#include "objects/bullets.h"
#include "objects/explosion.h"
#include "objects/laser.h"
#include "objects/mesh_break.h"
#include "objects/shells.h"

namespace
{

enum
{
    e_sndBallRobot0 = 9,
    e_sndBallRobot1 = 10,
};

// Shared by all bosses, so the two sounds alternate across them and not per boss.
int s_nHitSound = 0;

// Where the death fall has carried the boss far enough away for its final break-up.
constexpr float c_fBreakUpDepth = -150.0f;

// The identity is static so that the returned reference outlives the call.
const mat4& FirstFrame(const cMesh::cSurface& surface)
{
    static const mat4 identity;
    return surface.m_Frames.empty() ? identity : surface.m_Frames[0];
}

// A surface missing from the animation list is drawn with frame 0, and a frame number out of range
// falls back to the first one: frame 7 of a surface with 5 frames gives frame 0.
const mat4& SurfaceFrameAt(const cMesh::cSurface& surface, const cAnimations& animations, int s)
{
    const std::vector<int>& frames = animations.m_SurfaceFrames;
    const int frame = static_cast<size_t>(s) < frames.size() ? frames[static_cast<size_t>(s)] : 0;
    if (frame < 0 || static_cast<size_t>(frame) >= surface.m_Frames.size()) return FirstFrame(surface);
    return surface.m_Frames[static_cast<size_t>(frame)];
}

mat4 RotationX(float angle)
{
    mat4 m;
    m.SetRotationX(angle);
    return m;
}
mat4 RotationY(float angle)
{
    mat4 m;
    m.SetRotationY(angle);
    return m;
}
mat4 RotationZ(float angle)
{
    mat4 m;
    m.SetRotationZ(angle);
    return m;
}

// A vector too short to have a direction gives vec3() instead of a division by almost nothing;
// callers test for that with IsZero.
vec3 Normalised(vec3 v)
{
    return v.Length() > g_fEpsilon ? v.Normalize() : vec3();
}

// Exact on purpose of use: it tells a vector that was never set from one that was, not a small one
// from a large one.
bool IsZero(const vec3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The mesh or material is a stand-in: none, or the manager's default.
bool IsDefaultMesh(const cMesh* mesh)
{
    return !mesh || (GetMeshes() && mesh == GetMeshes()->Get(0));
}
bool IsDefaultMaterial(const cMaterial* material)
{
    return !material || (GetMaterials() && material == GetMaterials()->Get(0));
}

} // namespace

cBoss::cBoss(cLevel* level)
    : cGateRobot(level), m_PartBounds(e_bpCount, -1), m_Weapons(e_bpCount, 0u), m_PartSmoke(e_bpCount)
{
    SetWalkSpeed(gb().fSpeedBoss);
    // Holds until ApplyVariant puts the variant's own strength in its place.
    SetStrength(20.0f);
    m_Parts.assign(e_bpCount, -1);
    m_Heading.SetSpeed(3.0f);
    m_bDeathEffect = false;
}

cBoss::~cBoss() = default;

// The flag flips between 0 and 1 at each call, so the results run 9, 10, 9, 10.
int cBoss::GetNextHitSound()
{
    const int sound = s_nHitSound == 0 ? e_sndBallRobot0 : e_sndBallRobot1;
    s_nHitSound ^= 1;
    return sound;
}

void cBoss::ResetHitSoundForTests()
{
    s_nHitSound = 0;
}

void cBoss::ApplyVariant(const cBossVariant& variant)
{
    const cBossDifficulty& d = GetBossDifficulty(variant, GetBossDifficultyLevel());
    // Entry i belongs to state e_bossPhaseFirst + i. A zero is skipped, leaving the clock as it
    // was for that phase.
    for (int i = 0; i < e_bossPhaseCount; ++i)
        if (d.periods[i] != 0.0f) SetPeriod(e_bossPhaseFirst + i, d.periods[i]);
    SetGunBurst(d.fGunInterval, d.nGunBurst);
    SetLaserBeam(d.fLaserPower, d.fLaserThickness);
    // After the periods, so that the boss finds the weapon parts of the phases it has.
    SetBase(variant.model, variant.model);
    SetYRange(variant.fLowY, variant.fHighY);
    SetStrength(variant.fStrength);
}

// Fills the table from part number to surface index, -1 standing for a part the boss does not
// have. A weapon part is looked up only if its phase has a period; the parts before the guns are
// looked up regardless.
void cBoss::FindParts()
{
    m_Parts.assign(e_bpCount, -1);
    if (!m_pMesh) return;
    for (int i = 0; i < e_bpCount; ++i)
    {
        // The ranges are tested from the last one down because a shell part also passes the tests
        // for lasers and guns. Zero means the part belongs to no phase.
        int phase = 0;
        if (i >= e_bpShellFirst)
            phase = e_bossShells;
        else if (i >= e_bpLaserFirst)
            phase = e_bossLasers;
        else if (i >= e_bpGunFirst)
            phase = e_bossGuns;
        if (phase != 0 && !m_Clock.HasPeriod(phase)) continue;
        m_Parts[static_cast<size_t>(i)] = m_pMesh->FindSurface(GetBossPartName(i));
    }
}

// The bounds carry the same names as the surfaces. They are looked up after the base call, since
// their numbers are indices into the body named there.
void cBoss::SetBase(const orv::string& meshName, const orv::string& bodyName)
{
    cGateRobot::SetBase(meshName, bodyName);
    for (int i = 0; i < e_bpCount; ++i)
        m_PartBounds[static_cast<size_t>(i)] = m_Body.FindBound(GetBossPartName(i));
}

// Adds the change that really took place, not the one asked for: if the strike is 19.5 and the
// base class stores 20 when given 21, 0.5 is counted. The sum in m_fDamageSinceBreak is what
// Collide compares with the damage per part.
void cBoss::SetStrike(float strike)
{
    const float before = GetStrike();
    cGateRobot::SetStrike(strike);
    const float change = GetStrike() - before;
    m_pLevel->m_BossDamage += change;
    m_fDamageSinceBreak += change;
}

// Part and bound have to go together: Collide finds the part to break by matching a bound number
// against m_PartBounds, so that table must follow the change to the body.
void cBoss::DetachPart(int part)
{
    cGateRobot::DetachPart(part);
    RemoveBossPartBound(m_PartBounds, part, m_Body, &m_ViewBody);
}

void cBoss::DelayAttacks(float seconds)
{
    // A dying boss must finish its sequence: back in Life it could no longer be hit once its
    // bounds have broken off, and the level would never end.
    if (GetState() == e_Death) return;
    // A phase under way is cut short here, and OnStateChange does its cleanup as for a normal end.
    SetState(e_Life);
    m_Clock.Delay(seconds);
}

// Both are heights above the level's bottom, not world coordinates: with the bottom at -40, a low
// of 10 puts the lower edge of the band at y = -30.
void cBoss::SetYRange(float low, float high)
{
    m_fLowY = low;
    m_fHighY = high;
}

void cBoss::SetGunBurst(float interval, int count)
{
    m_fGunInterval = interval;
    m_nGunBurst = count;
}

void cBoss::SetLaserBeam(float power, float thickness)
{
    m_fLaserPower = power;
    m_fLaserThickness = thickness;
}

float cBoss::GetRangeMinY() const
{
    return m_pLevel->GetBottom() + m_fLowY;
}

float cBoss::GetRangeMaxY() const
{
    return m_pLevel->GetBottom() + m_fHighY;
}

float cBoss::GetMeshRadius() const
{
    return m_pMesh ? m_pMesh->m_fRadius : 0.0f;
}

void cBoss::UpdateXRange()
{
    GetBossXRange(m_pLevel, GetPos().x, GetMeshRadius(), &m_fMinX, &m_fMaxX);
}

// Callers cast the object right after this, so the type test is what makes the cast valid. An id
// of 0 means no object, and a dying one counts as gone.
bool cBoss::IsLive(unsigned id, unsigned type) const
{
    if (id == 0 || !m_pLevel->IsObject(id)) return false;
    const cObject* object = m_pLevel->GetObject(id);
    return object->GetType() == type && object->GetState() != e_Death;
}

bool cBoss::HasHands() const
{
    return m_Parts[e_bpLeftHand] != -1 && m_Parts[e_bpRightHand] != -1;
}

// Finds the part's centre in world space: the corners of its box go through the surface's first
// frame, their midpoint through the render matrix. For corners (2, 4, 1) and (0, 2, -1) under an
// identity frame, the midpoint is (1, 3, 0). The animation frame now playing is not used. On
// failure `out` is left untouched.
bool cBoss::GetPartCentre(vec3& out, int part) const
{
    if (part < 0 || part >= e_bpCount || !m_pMesh) return false;
    const int s = m_Parts[static_cast<size_t>(part)];
    if (s < 0 || static_cast<unsigned>(s) >= m_pMesh->GetSurfaceCount()) return false;
    const cMesh::cSurface& surface = m_pMesh->m_Surfaces[static_cast<size_t>(s)];
    const mat4& frame = FirstFrame(surface);
    const vec3 high = TransformCoord(surface.m_vMax, frame);
    const vec3 low = TransformCoord(surface.m_vMin, frame);
    out = TransformCoord((high + low) * 0.5f, m_RenderMatrix);
    return true;
}

// The size is in the surface's own space, with neither frame nor render matrix applied.
bool cBoss::GetPartSize(vec3& out, int part) const
{
    if (part < 0 || part >= e_bpCount || !m_pMesh) return false;
    const int s = m_Parts[static_cast<size_t>(part)];
    if (s < 0 || static_cast<unsigned>(s) >= m_pMesh->GetSurfaceCount()) return false;
    const cMesh::cSurface& surface = m_pMesh->m_Surfaces[static_cast<size_t>(s)];
    out = surface.m_vMax - surface.m_vMin;
    return true;
}

void cBoss::FireGun(int part, const vec3& from)
{
    const unsigned id = GetWeapon(part);
    if (!IsLive(id, e_Bullets)) return;
    static_cast<cBullets*>(m_pLevel->GetObject(id))->Fire(from);
}

void cBoss::FireLaser(int part, const vec3& from)
{
    const unsigned id = GetWeapon(part);
    if (!IsLive(id, e_Laser)) return;
    const vec3 direction = GetDirection();
    // The plane y = death line, which sets the beam's length: with the line at -50, a beam fired
    // straight down from y = 10 is 60 long. Without an intersection nothing is fired.
    const float plane[4] = {0.0f, 1.0f, 0.0f, -m_pLevel->GetDeathLine()};
    vec3 hit;
    if (!IntersectRayPlane(from, direction, plane, hit)) return;
    static_cast<cLaser*>(m_pLevel->GetObject(id))->Fire(from, direction, (hit - from).Length());
}

void cBoss::FireShell(const vec3& from, const vec3& target)
{
    // The draws are made in separate statements because C++ does not fix the order in which
    // arguments are evaluated; the first one always goes to y.
    const float u1 = RandomUnit();
    const float u2 = RandomUnit();
    // Scatters the aim by up to 5 either way in x and y: a draw of 0 gives -5, 0.5 gives no shift,
    // 1 gives +5.
    const vec3 aim = target + vec3(10.0f * u2 - 5.0f, 10.0f * u1 - 5.0f, 0.0f);
    std::vector<vec3> points;
    if (!m_pLevel->MakePath(&points, from, aim, -1)) return;
    cShell* shell = new cShell(m_pLevel);
    shell->SetBase("s300");
    shell->SetPath(points, 50.0f);
    shell->SetBlastRadius(gb().fRadiusCannon);
}

// Part 0 is a request for a random part, so it cannot be broken by its number. If the pick also
// comes back as 0 or less, there is nothing to break and the call does nothing.
void cBoss::BreakPart(int part)
{
    if (part == 0) part = PickBossRandomBreak(m_Parts);
    if (part <= 0 || part >= e_bpCount) return;
    DetachPart(part);
    BreakApart(GetRenderPos(), 1);
}

// Made once per part: a second call keeps the emitter that is there, along with its velocities.
void cBoss::CreatePartSmoke(int part, const vec3& minVelocity, const vec3& maxVelocity)
{
    if (part < 0 || part >= e_bpCount || m_PartSmoke[static_cast<size_t>(part)]) return;
    std::unique_ptr<cEmitterHandle> smoke = CreateSmokeEmitter(m_pLevel->GetParticles(), 30.0f);
    smoke->SetLife(2.0f, 3.5f);
    smoke->SetSize(0.7f, 1.0f);
    smoke->SetSizeSpeed(0.5f);
    smoke->SetVelocity(minVelocity, maxVelocity);
    // Kept still until the laser phase starts it through StartPartSmoke.
    smoke->Stop();
    m_PartSmoke[static_cast<size_t>(part)] = std::move(smoke);
}

void cBoss::StartPartSmoke(int part)
{
    cEmitterHandle* smoke =
        part >= 0 && part < e_bpCount ? m_PartSmoke[static_cast<size_t>(part)].get() : nullptr;
    vec3 centre;
    if (!smoke || !GetPartCentre(centre, part)) return;
    // Placed before it starts, so that the first puffs do not come out at an old position.
    smoke->SetPos(centre);
    smoke->Start();
}

void cBoss::StopPartSmoke(int part)
{
    if (part >= 0 && part < e_bpCount && m_PartSmoke[static_cast<size_t>(part)])
        m_PartSmoke[static_cast<size_t>(part)]->Stop();
}

// Sets up 35 swings, the one started here included. Update reverses the target at the end of a
// swing and counts down, and the laser phase holds its fire until the trembling is over.
void cBoss::Tremble(float speed, float amplitude)
{
    m_nTrembles = 35;
    m_Tremble.m_fSpeed = speed;
    m_Tremble.Start(amplitude);
}

// Gives a weapon object to the gun and laser parts the boss has. Parts with a live weapon are
// passed over, so a second call fills gaps without doubling anything. Shell parts need none, as
// FireShell makes a new shell per shot.
void cBoss::CreateWeapons()
{
    for (int i = e_bpGunFirst; i < e_bpLaserFirst; ++i)
    {
        if (m_Parts[static_cast<size_t>(i)] == -1 || IsLive(m_Weapons[static_cast<size_t>(i)], e_Bullets))
            continue;
        cBullets* bullets = new cBullets(m_pLevel, GetId());
        bullets->SetDirection(vec3(0.0f, -1.0f, 0.0f));
        m_Weapons[static_cast<size_t>(i)] = bullets->GetId();
    }
    for (int i = e_bpLaserFirst; i < e_bpShellFirst; ++i)
    {
        if (m_Parts[static_cast<size_t>(i)] == -1 || IsLive(m_Weapons[static_cast<size_t>(i)], e_Laser))
            continue;
        cLaser* laser = new cLaser(m_pLevel, GetId());
        // Power and thickness are handed over at creation, so SetLaserBeam must have been called
        // by then; a later call does not reach lasers already made.
        laser->SetBeam(m_fLaserPower, m_fLaserThickness);
        m_Weapons[static_cast<size_t>(i)] = laser->GetId();
        CreatePartSmoke(i, vec3(-1.5f, 1.5f, 2.5f), vec3(1.5f, 1.5f, 3.5f));
    }
}

// Cleans up after the old state first and then prepares the new one, which matters because both
// sides write the same members: leaving a dive clears m_fCount, for example, and entering the guns
// then loads it. A false return means the brick throw has no hands or no target.
bool cBoss::OnStateChange(int oldState, int newState)
{
    const cBalance& balance = gb();
    // The state being left.
    switch (oldState)
    {
    case e_Birth:
        // Strength and parts must be settled by the end of birth, since the damage needed to break
        // a part off is worked out from them here.
        m_fDamagePerPart = GetBossDamagePerPart(GetStrength(), CountBossBreakableParts(m_Parts));
        CreateWeapons();
        UpdateXRange();
        break;
    case e_Life:
        // The phase about to start moves from where the boss stands, not from a point on the
        // patrol route.
        m_Walk.Set(GetPos());
        break;
    case e_bossBrickThrow:
        m_nTargetBrick = 0;
        SetWalkSpeed(balance.fSpeedBoss);
        // While this is above zero the clock does not advance in Tick and UpdateWalk does not move
        // the boss.
        m_fPause = 1.5f;
        break;
    case e_bossGuns:
    case e_bossShells:
        m_fPause = 1.5f;
        break;
    case e_bossDive:
        SetWalkSpeed(balance.fSpeedBoss);
        m_Heading.SetSpeed(3.0f);
        m_fCount = 0.0f;
        break;
    case e_bossLasers:
        for (int i = e_bpLaserFirst; i < e_bpShellFirst; ++i)
            StopPartSmoke(i);
        break;
    case e_bossBomb:
        m_nCarried = 0;
        break;
    default:
        break;
    }

    // The state being entered.
    switch (newState)
    {
    case e_Life:
        m_fCount = 0.0f;
        break;
    case e_Death:
        // A weapon may have gone before the boss, so its id is checked before it is used.
        for (unsigned id : m_Weapons)
            if (id != 0 && m_pLevel->IsObject(id)) m_pLevel->GetObject(id)->SetState(e_Death);
        if (m_nCarried != 0 && m_pLevel->IsObject(m_nCarried))
            m_pLevel->GetObject(m_nCarried)->SetState(e_Death);
        // The boss bar shows the whole strength gone.
        SetStrike(GetStrength());
        // TickDeath uses m_fCount for the number of explosions so far and m_fTimer for the time
        // since the last one.
        m_fTimer = m_fCount = 0.0f;
        break;
    case e_bossBrickThrow:
        if (!HasHands()) return false;
        m_fCount = 0.0f;
        SetWalkSpeed(balance.fSpeedBossFast);
        m_Arms.m_fSpeed = 1.0f;
        m_LeftArm.SetIdentity();
        m_RightArm.SetIdentity();
        EnterPhase4();
        if (m_nTargetBrick == 0) return false;
        break;
    case e_bossDive:
        m_Heading.SetSpeed(6.0f);
        TurnToObject(static_cast<unsigned>(m_pLevel->m_BatId));
        SetWalkSpeed(balance.fSpeedBossFall);
        m_Walk.Set(GetPos());
        // The target is the bat's place at this moment; the dive does not follow it afterwards.
        // Tick lets the clock choose a phase only while there is a bat, and this line relies on
        // that.
        m_Walk.Start(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_BatId))->GetPos());
        // In a dive m_fCount is 0 on the way down and 1 on the way up, while m_fTimer is a flag
        // raised once the bat has been hit.
        m_fCount = m_fTimer = 0.0f;
        break;
    case e_bossGuns:
        m_fTimer = 0.0f;
        // Here m_fCount is the number of volleys still to fire.
        m_fCount = static_cast<float>(m_nGunBurst);
        TurnToObject(static_cast<unsigned>(m_pLevel->m_BatId));
        break;
    case e_bossLasers:
        // The trembling and smoke are the warning before the beams: Tick fires when the turn and
        // the trembling have both ended.
        Tremble(2.5f, 0.05f);
        for (int i = e_bpLaserFirst; i < e_bpShellFirst; ++i)
            StartPartSmoke(i);
        TurnToObject(static_cast<unsigned>(m_pLevel->m_BatId));
        break;
    case e_bossShells:
        TurnToObject(static_cast<unsigned>(m_pLevel->m_BatId));
        break;
    case e_bossBomb:
        TurnToDirection(vec3(0.0f, -1.0f, 0.0f));
        break;
    default:
        break;
    }
    return cGateRobot::OnStateChange(oldState, newState);
}

void cBoss::EnterPhase4()
{
    // The target brick highest up within the band; a later one wins a tie.
    const float low = GetRangeMinY(), high = GetRangeMaxY();
    // The lowest float, so that the first brick inside the band beats it whatever its height.
    float best = -3.4028235e38f;
    cObject* target = nullptr;
    for (cLevel::iterator it = m_pLevel->Begin(); it != m_pLevel->End(); ++it)
    {
        cObject* brick = *it;
        if (!brick->IsKindOf(e_Brick) || !m_pLevel->IsTargetBrick(brick)) continue;
        const float y = brick->GetPos().y;
        if (y < low || y > high || y < best) continue;
        best = y;
        target = brick;
    }
    // Zero tells OnStateChange that no brick was found, and the phase is then turned down.
    m_nTargetBrick = target ? target->GetId() : 0u;
    if (!target) return;
    const vec3 pos = GetPos();
    const vec3 d = Normalised(target->GetPos() - pos);
    TurnToDirection(d);
    // How far short of the brick the boss stops, so that its hands arrive there and not its
    // centre. With the hand's frame at x = 4 and a box 2 high, the reach is 6, and a brick 20 away
    // means a walk of 14.
    float reach = 0.0f;
    const int s = m_Parts[e_bpLeftHand];
    if (m_pMesh && s >= 0 && static_cast<unsigned>(s) < m_pMesh->GetSurfaceCount())
    {
        const cMesh::cSurface& hand = m_pMesh->m_Surfaces[static_cast<size_t>(s)];
        reach = FirstFrame(hand).GetTranslation().x + std::fabs(hand.m_vMax.y - hand.m_vMin.y);
    }
    m_Walk.Set(pos);
    m_Walk.Start(target->GetPos() - d * reach);
}

void cBoss::Tick()
{
    const int before = GetState();
    // A boss has no gate: the gate robot's rules for rising never apply to it, and in Death it runs
    // its own sequence instead of the robot's.
    if (before == e_None || before == e_Birth)
        cRobot::Tick();
    else if (before != e_Death)
        cGateRobot::Tick();

    cObject* bat = m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_BatId));
    // The bat is read only after IsObject has confirmed its id, so the order of the two tests
    // matters.
    const bool hasBat =
        m_pLevel->IsObject(static_cast<unsigned>(m_pLevel->m_BatId)) && bat->GetType() == e_Bat;
    // The state is read again because the base tick may have changed it; a boss that dies there
    // starts its death sequence in this same tick.
    switch (GetState())
    {
    case e_Birth:
        m_fRise = 5.0f;
        // Birth ends in the first tick that gets here, and the change of state makes the weapons
        // and the patrol limits.
        SetState(e_Life);
        break;
    case e_Life:
        if (!hasBat) break;
        if (m_fPause > 0.0f)
        {
            m_fPause -= c_fBossTick;
            if (m_fPause > 0.0f) break;
        }
        // Zero means that no phase is due yet.
        if (const int phase = m_Clock.Advance(IsWalking())) SetState(phase);
        break;
    case e_Death:
        TickDeath();
        break;
    case e_bossGuns:
        if (IsTurning()) break;
        // True at the start of each interval, since both the entry and the reset below assign
        // exactly zero. The guns thus take the boss's current direction before each volley.
        if (m_fTimer == 0.0f)
            for (int i = e_bpGunFirst; i < e_bpLaserFirst; ++i)
                if (IsLive(GetWeapon(i), e_Bullets))
                    static_cast<cBullets*>(m_pLevel->GetObject(GetWeapon(i)))->SetDirection(GetDirection());
        m_fTimer += c_fBossTick;
        // The first volley also waits a full interval: with an interval of 0.3 and a burst of 3,
        // volleys go off after about 0.3, 0.6 and 0.9 seconds, and then the phase ends.
        if (m_fTimer >= m_fGunInterval)
        {
            vec3 centre;
            for (int i = e_bpGunFirst; i < e_bpLaserFirst; ++i)
                if (GetPartCentre(centre, i)) FireGun(i, centre);
            m_fTimer = 0.0f;
            m_fCount -= 1.0f;
            if (m_fCount <= 0.0f) SetState(e_Life);
        }
        break;
    case e_bossLasers:
        if (IsTurning() || IsTrembling()) break;
        {
            vec3 centre;
            for (int i = e_bpLaserFirst; i < e_bpShellFirst; ++i)
                if (GetPartCentre(centre, i)) FireLaser(i, centre);
        }
        SetState(e_Life);
        break;
    case e_bossShells:
        if (IsTurning()) break;
        {
            // Read once, so the whole salvo has the same target and the shells differ only by the
            // scatter in FireShell.
            const vec3 target = bat->GetPos();
            vec3 centre;
            for (int i = e_bpShellFirst; i < e_bpCount; ++i)
                if (GetPartCentre(centre, i)) FireShell(centre, target);
        }
        SetState(e_Life);
        break;
    default:
        break;
    }
    m_BallHits.Tick();
}

void cBoss::TickDeath()
{
    const float r = GetMeshRadius();
    if (GetPos().z >= c_fBreakUpDepth)
    {
        m_fTimer += c_fBossTick;
        if (m_fCount < 5.0f)
        {
            if (m_fTimer < 0.25f) return;
            const float rx = RandomFloat(-r * 0.5f, r * 0.5f);
            const float ry = RandomFloat(-r * 0.5f, r * 0.5f);
            cExplosion* explosion = new cExplosion(m_pLevel, 0.65f * r);
            explosion->SetPos(GetRenderPos() + vec3(rx, ry, 3.0f));
            // The blow points away from the blast: an explosion to the right of the centre pushes
            // the boss left.
            const vec3 p = Normalised(vec3(-rx, -ry, 0.0f));
            Push(p, 1.0f);
            Shake(p);
            m_fCount += 1.0f;
            if (m_fCount >= 5.0f)
            {
                // This velocity is what starts the fall: Update leaves the dying boss in place as
                // long as it is zero.
                m_FallVelocity = vec3(0.0f, 2.0f, -10.0f);
                cParticleHolder* particles = m_pLevel->GetParticles();
                if (!m_pFire)
                {
                    m_pFire = CreateFireTailEmitter(particles, 25.0f);
                    m_pFire->SetSize(2.0f, 2.5f);
                    m_pFire->SetSizeSpeed(-1.0f);
                    m_pFire->SetVelocity(vec3(-1.0f, -1.0f, -1.0f), vec3(1.0f, 1.0f, 1.0f));
                    m_pFire->SetPos(GetPos());
                }
                if (!m_pSmoke)
                {
                    m_pSmoke = CreateSmokeEmitter(particles, 20.0f);
                    m_pSmoke->SetLife(4.0f, 5.5f);
                    m_pSmoke->SetSize(1.2f, 1.5f);
                    m_pSmoke->SetSizeSpeed(0.7f);
                    m_pSmoke->SetVelocity(vec3(-1.5f, -1.5f, -1.5f), vec3(1.5f, 1.5f, 1.5f));
                    m_pSmoke->SetPos(GetPos());
                }
            }
            m_fTimer = 0.0f;
        }
        else if (m_fTimer >= 0.4f)
        {
            cExplosion* explosion = new cExplosion(m_pLevel, 0.325f * r);
            explosion->SetPos(GetPos());
            m_fTimer = 0.0f;
        }
        return;
    }

    const int result = m_Break.Update(c_fBossTick);
    if (!m_bBrokenUp)
    {
        // A break of parts lost earlier that still runs is let finish first.
        if (result == 1) return;
        m_bBrokenUp = true;
        // The robot's version is called directly, so the bounds are left as they are; they no
        // longer matter, as CanCollide refuses everything in e_Death.
        for (int i = 0; i < e_bpCount; ++i)
            if (m_Parts[static_cast<size_t>(i)] != -1) cRobot::DetachPart(i);
        BreakApart(GetRenderPos() - vec3(0.0f, 0.0f, 3.0f), -1);
        const cMesh* mesh = GetMeshes() ? GetMeshes()->GetByName("break01") : nullptr;
        cMeshBreak* pieces = new cMeshBreak(m_pLevel, mesh, m_pMaterial, vec3(1.0f, 1.0f, 1.0f));
        pieces->Start();
        pieces->SetPos(GetRenderPos());
        // The final break begins to be followed on the next tick, when m_bBrokenUp leads past this
        // block.
        return;
    }
    // Finished, or a break that could not run: the death is reported once.
    if (result == 1 || m_bReported) return;
    m_bReported = true;
    m_pLevel->OnObjectDeath(this);
    Remove();
}

void cBoss::Update(float dt)
{
    // Must come first: the tremble and the spin below are whole angles multiplied onto
    // m_RenderMatrix, and would pile up from frame to frame on a matrix that had not been rebuilt.
    cGateRobot::Update(dt);
    const int state = GetState();

    if (!IsTurning() && !IsWalking() && m_nTrembles > 0)
    {
        const int r = m_Tremble.Update(dt);
        if (r == 2)
        {
            // The end of one swing. The next goes to the opposite angle, 0.05 to -0.05 and back,
            // until the count runs out and the angle is set to zero.
            --m_nTrembles;
            if (m_nTrembles > 0)
                m_Tremble.Start(-m_Tremble.GetTarget());
            else
                m_Tremble.Set(0.0f);
        }
        if (r == 1 || r == 2) m_RenderMatrix = RotationX(m_Tremble.Get()) * m_RenderMatrix;
    }

    switch (state)
    {
    case e_Death:
        if (IsZero(m_FallVelocity)) break;
        // Starting from z = 0 at -10, the pull of -15 brings the boss to the break-up depth of
        // -150 after about 3.9 seconds.
        m_FallVelocity += vec3(0.0f, 7.0f, -15.0f) * dt;
        Move(m_FallVelocity * dt);
        if (m_pFire) m_pFire->SetPos(GetPos());
        if (m_pSmoke) m_pSmoke->SetPos(GetPos());
        m_Spin += vec3(4.5f, 5.0f, 2.0f) * dt;
        m_RenderMatrix = RotationX(m_Spin.x) * RotationY(m_Spin.y) * RotationZ(m_Spin.z) * m_RenderMatrix;
        break;
    case e_bossBrickThrow:
        UpdateBrickThrow(dt);
        break;
    case e_bossDive:
        UpdateDive(dt);
        break;
    case e_bossLasers:
        for (int i = e_bpLaserFirst; i < e_bpShellFirst; ++i)
        {
            // The emitter does not move by itself, so it is put back on its part every frame.
            cEmitterHandle* smoke = m_PartSmoke[static_cast<size_t>(i)].get();
            vec3 centre;
            if (smoke && smoke->IsActive() && GetPartCentre(centre, i)) smoke->SetPos(centre);
        }
        break;
    case e_bossBomb:
        UpdateBomb(dt);
        break;
    default:
        break;
    }
}

// Runs in order: turn to the brick, walk to it, close the arms, turn to the bat with the brick,
// throw, open the arms. m_fCount is 0 until the arms have closed and 1 after that, which tells the
// two ends of arm movement apart. The updates of arms and walk return 0 when idle, 1 when moving
// and 2 on arrival.
void cBoss::UpdateBrickThrow(float dt)
{
    if (!HasHands())
    {
        SetState(e_Life);
        return;
    }
    const unsigned batId = static_cast<unsigned>(m_pLevel->m_BatId);
    int a = 0;
    if (!IsTurning())
    {
        a = m_Arms.Update(dt);
        if (a == 1 || a == 2)
        {
            // The hands mirror each other: for an angle of -0.785 the left turns by -0.785 and the
            // right by +0.785.
            m_LeftArm = RotationZ(m_Arms.Get().z);
            m_RightArm = RotationZ(-m_Arms.Get().z);
        }
        if (a == 2)
        {
            if (m_fCount == 0.0f)
            {
                TurnToObject(batId);
                m_fCount = 1.0f;
            }
            else
            {
                SetState(e_Life);
                return;
            }
        }
    }
    else if (m_fCount == 1.0f && m_pLevel->IsObject(m_nTargetBrick))
    {
        // The brick in hand travels round with the boss.
        cObject* brick = m_pLevel->GetObject(m_nTargetBrick);
        // The distance is kept as it is and only the direction changes, so the brick swings round
        // on a circle.
        const float distance = (brick->GetPos() - GetPos()).Length();
        brick->SetPos(GetPos() + GetDirection() * distance);
    }

    // The walk waits for turns, pushes and arms. This also delays the throw below, which happens
    // when the walk is idle again.
    if (IsTurning() || IsPushed() || a != 0) return;
    const int w = m_Walk.Update(dt);
    if (w == 1)
    {
        SetPos(m_Walk.Get());
    }
    else if (w == 2)
    {
        SetPos(m_Walk.Get());
        vec3 size;
        if (!GetPartSize(size, e_bpLeftHand))
        {
            SetState(e_Life);
            return;
        }
        m_Arms.Set(vec3());
        // The closing angle comes from the hand's proportions: a hand as wide as it is high gives
        // 45 degrees.
        m_Arms.Start(vec3(0.0f, 0.0f, -std::atan2(size.y, size.x)));
    }
    else
    {
        // The brick may have been destroyed while the boss was turning with it; there is then
        // nothing to throw.
        if (!m_pLevel->IsObject(m_nTargetBrick))
        {
            SetState(e_Life);
            return;
        }
        cObject* object = m_pLevel->GetObject(m_nTargetBrick);
        cBrick* brick = static_cast<cBrick*>(object);
        // Mesh, material and place are read while the brick is still alive, because the shell is
        // made to look like it and starts where it was.
        const cMesh* mesh = brick->GetMesh();
        const cMaterial* material = brick->GetMaterial();
        const vec3 from = brick->GetPos();
        brick->SetState(e_Death);
        // Thrown once: the dying brick is still registered until the pass ends.
        m_nTargetBrick = 0;
        std::vector<vec3> path;
        // With no proper look or no path there is no shell, though the brick has already been put
        // to death.
        if (IsDefaultMesh(mesh) || IsDefaultMaterial(material) ||
            !m_pLevel->MakeArcPath(&path, from, m_pLevel->GetObject(batId)->GetPos()))
        {
            SetState(e_Life);
            return;
        }
        cShell* shell = new cShell(m_pLevel);
        shell->SetResources(mesh->m_strName, mesh->m_strName, material->m_strName);
        shell->SetPath(path, gb().fSpeedBossBrick);
        shell->SetBlastRadius(gb().fRadiusCannon);
        m_Arms.SetSpeed(3.0f);
        // When the arms are open again, the arm branch above finds m_fCount at 1 and ends the
        // phase.
        m_Arms.Start(vec3());
    }
}

// Handles both legs with the same walk: when it stops, m_fCount tells whether to start back up or
// to end the phase.
void cBoss::UpdateDive(float dt)
{
    if (IsTurning()) return;
    m_Walk.Update(dt);
    SetPos(m_Walk.Get());
    if (m_Walk.IsMoving()) return;
    if (m_fCount == 0.0f)
    {
        // Back up to the low edge of the band.
        TurnToDirection(vec3(0.0f, 1.0f, 0.0f));
        SetWalkSpeed(30.0f);
        const vec3 at = m_Walk.Get();
        m_Walk.Start(vec3(at.x, GetRangeMinY(), at.z));
        m_fCount = 1.0f;
    }
    else
    {
        SetState(e_Life);
    }
}

void cBoss::UpdateBomb(float dt)
{
    if (IsTurning()) return;
    if (m_nCarried == 0)
    {
        vec3 centre;
        if (!GetPartCentre(centre, e_bpBase))
        {
            SetState(e_Life);
            return;
        }
        const vec3 rel = centre - GetPos();
        // The offset is relative to the boss, so the bomb follows if the boss is moved. With the
        // base part's centre 4 below the boss, the bomb goes from 1 above to 7 below, a path of 8.
        m_Carry.Set(rel + vec3(0.0f, 5.0f, 0.0f));
        cBomb* bomb = new cBomb(m_pLevel, static_cast<int>(GetId()));
        m_nCarried = bomb->GetId();
        bomb->SetPos(GetPos() + m_Carry.Get());
        m_Carry.Start(rel - vec3(0.0f, 3.0f, 0.0f));
        return;
    }
    // The bomb can be gone before it is fully lowered, and the phase then simply ends.
    if (!m_pLevel->IsObject(m_nCarried))
    {
        SetState(e_Life);
        return;
    }
    const int r = m_Carry.Update(dt);
    if (r == 0) return;
    m_pLevel->GetObject(m_nCarried)->SetPos(GetPos() + m_Carry.Get());
    // Lowered: the boss lets go and the bomb falls on.
    if (r == 2) SetState(e_Life);
}

// Alternates between two movements: a walk to a patrol point, then short drifts around it while
// m_fCount is above zero.
void cBoss::UpdateWalk(float dt)
{
    if (IsPushed() || m_fPause > 0.0f) return;
    const unsigned batId = static_cast<unsigned>(m_pLevel->m_BatId);
    if (m_fCount > 0.0f)
    {
        const int h = m_Hover.Update(dt);
        if (h == 1 || h == 2)
        {
            SetPos(m_Hover.Get());
        }
        else
        {
            TurnToObject(batId);
            m_Hover.Set(GetPos());
            m_Hover.Start(m_Walk.Get() + vec3(RandomFloat(-5.0f, 5.0f), RandomFloat(-5.0f, 5.0f), 0.0f));
            // Counted as a drift starts: from 7, six drifts are flown, and the seventh start
            // brings the count to 0, so the patrol goes on from where the boss stands.
            m_fCount -= 1.0f;
            if (m_fCount <= 0.0f) m_Walk.Set(m_Hover.Get());
        }
        return;
    }

    const int w = m_Walk.Update(dt);
    if (w == 1)
    {
        SetPos(m_Walk.Get());
        return;
    }
    if (w == 2)
    {
        TurnToObject(batId);
        m_fCount = 7.0f;
        m_Hover.Set(GetPos());
        SetPos(m_Walk.Get());
        return;
    }
    // A new patrol point within the band and the patrol limits, clear of the walls.
    const float y = RandomFloat(GetRangeMinY(), GetRangeMaxY());
    float a = 0.0f, b = 0.0f;
    // Rays from x = 0 to both sides measure the room at this height. If either finds no wall, no
    // target is set and the next update tries again with a new height.
    if (!m_pLevel->IntersectWall(&a, vec3(0.0f, y, 0.0f), vec3(-1.0f, 0.0f, 0.0f))) return;
    if (!m_pLevel->IntersectWall(&b, vec3(0.0f, y, 0.0f), vec3(1.0f, 0.0f, 0.0f))) return;
    const float r = GetMeshRadius();
    auto clamp = [this](float v) { return std::min(m_fMaxX, std::max(m_fMinX, v)); };
    // The radius keeps the body off the walls: with walls 30 away on both sides and a radius of 8,
    // x may run from -22 to 22, cut further by the patrol limits. If no room is left, x is 0.
    const float left = clamp(r - a), right = clamp(b - r);
    const float x = left < right ? RandomFloat(left, right) : 0.0f;
    const vec3 target(x, y, 0.0f);
    TurnToDirection(Normalised(target - GetPos()));
    m_Walk.Set(GetPos());
    m_Walk.Start(target);
}

// A push takes the boss off its route, and the next SetPos from m_Walk or m_Hover would jerk it
// back. When the push ends, both therefore start again from the new place towards their old
// targets. An idle walk is moved too, because the drifts are centred on it.
int cBoss::UpdatePush(float dt)
{
    const int r = cGateRobot::UpdatePush(dt);
    if (r == 2)
    {
        if (m_Hover.IsMoving())
        {
            const vec3 target = m_Hover.GetTarget();
            m_Hover.Set(GetPos());
            m_Hover.Start(target);
        }
        if (m_Walk.IsMoving())
        {
            const vec3 target = m_Walk.GetTarget();
            m_Walk.Set(GetPos());
            m_Walk.Start(target);
        }
        else
        {
            m_Walk.Set(GetPos());
        }
    }
    return r;
}

bool cBoss::CanCollide(cObject* other)
{
    if (GetState() == e_Death || !other) return false;
    // One dive strikes the bat once: Collide raises m_fTimer at the first contact.
    if (GetState() == e_bossDive && other->GetType() == e_Bat) return m_fTimer == 0.0f;
    if (other->GetType() == e_Bomb) return false;
    return cGateRobot::CanCollide(other);
}

// Takes the damage by kind of object and collects the direction of the blow in p. A blow that
// leaves p at zero can wound or kill but not break a part off.
void cBoss::Collide(cObject* other)
{
    if (GetState() == e_Death || !other) return;
    vec3 p;
    switch (other->GetType())
    {
    case e_Ball:
    {
        // A ball still in the list is ignored, so a contact that lasts several ticks counts as one
        // hit.
        if (m_BallHits.Contains(other->GetId())) return;
        PlayGameSound(GetNextHitSound());
        Hit(1.0f);
        p = static_cast<cBall*>(other)->GetDirection();
        Shake(p);
        Push(p, 0.5f);
        if (GetState() == e_bossDive) m_Walk.Set(GetPos());
        m_BallHits.Add(other->GetId());
        break;
    }
    case e_Bat:
        if (GetState() == e_bossDive) m_fTimer = 1.0f;
        break;
    case e_Wall:
        if (m_Hover.IsMoving()) m_Hover.Set(GetPos());
        if (m_Walk.IsMoving())
            m_Walk.Set(GetPos());
        else
            cGateRobot::Collide(other);
        // A wall does no damage, so the checks for death and breaking are left out.
        return;
    case e_Explosion:
    case e_Shell:
        Hit(0.8f);
        // Points from the blast to the boss. If both are at the same place it is zero, and no part
        // breaks.
        p = Normalised(GetPos() - other->GetPos());
        break;
    case e_Bullets:
        Hit(0.15f);
        Shake(static_cast<cBullets*>(other)->GetDirection());
        break;
    case e_Laser:
    {
        cLaser* laser = static_cast<cLaser*>(other);
        // Damage and push both grow with the power: at 2 the damage is 1.3 and the push 2.2.
        const float q = laser->GetPower();
        Hit(q * 0.65f);
        p = laser->GetBeamDirection();
        Shake(p);
        Push(p, q * 1.1f);
        if (GetState() == e_bossDive) m_Walk.Set(GetPos());
        break;
    }
    default:
        break;
    }

    if (GetStrength() <= GetStrike()) SetState(e_Death);
    // Bullets and bats have no blow direction: they never break a part off.
    if (IsZero(p)) return;
    // With 2.5 needed per part, two ball hits of 1 give sparks and the third breaks something.
    // Bullet damage adds to the same sum, so it can bring the next ball's break closer.
    if (m_fDamagePerPart > m_fDamageSinceBreak)
    {
        EmitSparks(GetPos(), m_pLevel->GetParticles(), RandomInt(20, 30), 0.0f, 0.25f, 0.3f);
        return;
    }
    // What exceeds the threshold is dropped: 3 against 2.5 does not carry 0.5 over to the next
    // part.
    m_fDamageSinceBreak = 0.0f;
    if (m_PartBounds[e_bpBase] == -1) return;
    int bound = -1;
    // The base itself does not break off, so a hit on it, or one whose contact cannot be found,
    // costs a random part instead.
    if (!FindContact(other, nullptr, nullptr, &bound, this) || bound == m_PartBounds[e_bpBase])
    {
        BreakPart(0);
        return;
    }
    for (int i = e_bpLeftHand; i < e_bpCount; ++i)
        if (m_PartBounds[static_cast<size_t>(i)] == bound)
        {
            BreakPart(i);
            return;
        }
}

// Draws by the part table and not by the mesh's surface list, so a surface without an entry in
// m_Parts does not appear, such as a gun whose phase has no period.
void cBoss::Render()
{
    if (!m_pMesh) return;
    orv::cRender* render = orv::g_pRender;
    ApplyMaterial(m_pMaterial, m_MaterialFrames.m_nFrame);
    const bool throwing = GetState() == e_bossBrickThrow;
    for (int i = 0; i < e_bpCount; ++i)
    {
        const int s = m_Parts[static_cast<size_t>(i)];
        if (s < 0 || static_cast<unsigned>(s) >= m_pMesh->GetSurfaceCount()) continue;
        const cMesh::cSurface& surface = m_pMesh->m_Surfaces[static_cast<size_t>(s)];
        const mat4& frame = SurfaceFrameAt(surface, m_Animations, s);
        if (render)
        {
            if (throwing && i == e_bpLeftHand)
                render->SetTransform(orv::cRender::e_World, m_LeftArm * frame * m_RenderMatrix);
            else if (throwing && i == e_bpRightHand)
                render->SetTransform(orv::cRender::e_World, m_RightArm * frame * m_RenderMatrix);
            else
                render->SetTransform(orv::cRender::e_World, frame * m_RenderMatrix);
        }
        cMesh::cSurface::Draw(&surface);
    }
}
