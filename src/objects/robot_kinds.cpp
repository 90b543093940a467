/*
 * Turns the shared walking and gate robots into four kinds by adding to their state machines.
 * Tick, Update and Collide run the base first, save where a diving kamikaze meets the bat or a
 * wall, while OnStateChange does its own work and ends with the base. Targets and bricks are held
 * as level ids, with 0 for none, and are resolved again when needed, since the object may be gone
 * by the next call. Guard and repair timers advance by a fixed step per Tick; the kamikaze's timer
 * and the lowering of a brick use the dt of Update.
 */
#include "objects/robot_kinds.h"

#include <vector>

#include "core/frame_counter.h"
#include "core/sound.h"
#include "graphics/mesh.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/bonus.h"
#include "objects/brick.h"
#include "objects/object_support.h"
#include "objects/shells.h"

namespace
{
// Seconds that one Tick adds to the bonus, evil and repair timers, so those timers count ticks and
// not frame time.
constexpr float c_fTick = 0.033333335f;
constexpr float c_fHeadingSpeed = 1.5f;
constexpr float c_fAimSpeed = 3.2f;
constexpr float c_fWindUp = 2.0f;
constexpr int c_nBonusScore = 10;

constexpr int c_nSoundKamikazeStart = 31; // "kamikaze_start"
constexpr int c_nSoundKamikaze = 32;      // "kamikaze"
constexpr int c_nSoundRepairFirst = 53;   // "repair0", then "repair1"

// Offset of the next repair sound, 0 or 1, shared by all repairers.
int s_nRepairSound = 0;

// Other contacts still reach the base Collide, but they cost no part and start no reaction in the
// kinds below.
bool IsHitThatCosts(const cObject* other)
{
    return other->GetType() == cObject::e_Ball || other->GetType() == cObject::e_Bullets;
}

// The lost part flies off from the point of impact, at the height the robot is drawn.
void BreakAtImpact(cRobot& robot, const cObject* other)
{
    const vec3 at = other->GetPos();
    robot.BreakApart(vec3(at.x, at.y, robot.GetRenderPos().z), 0);
}

// The parts a provider or repairer loses at strike 1 and 2, and the flight of what broke off.
void LoseCarrierParts(cRobot& robot, const cObject* other)
{
    // Strike is a float cut to a whole number, so 1.5 still picks case 1. Callers run the base
    // Collide first, so this reads the strike as the base left it.
    switch (static_cast<int>(robot.GetStrike()))
    {
    case 1:
        robot.DetachPart(cRobot::e_PartLeftHand);
        robot.DetachPart(cRobot::e_PartRightLeg);
        break;
    case 2:
        robot.DetachPart(cRobot::e_PartRightHand);
        robot.DetachPart(cRobot::e_PartLeftLeg);
        break;
    default:
        break;
    }
    // Runs for the default case too, when no further part is detached.
    BreakAtImpact(robot, other);
}

// The kind is checked before the cast, so callers get a brick or null and need no test of their
// own for 0, a vanished object or another kind.
cBrick* BrickOf(cLevel* level, unsigned id)
{
    if (id == 0 || !level->IsObject(id)) return nullptr;
    cObject* object = level->GetObject(id);
    return object->IsKindOf(cObject::e_Brick) ? static_cast<cBrick*>(object) : nullptr;
}

float HeightOf(const cMesh* mesh)
{
    return mesh ? mesh->m_vMax.z - mesh->m_vMin.z : 0.0f;
}

// Lets the robot and its effect share one call although either may lack the named animation.
void PlayWhereKnown(cAnimations& animations, const char* name, int mode)
{
    if (animations.HasAnimation(name)) animations.Play(name, mode, true);
}
} // namespace

// Guard.

cGuard::cGuard(cLevel* level) : cWalkingRobot(level)
{
    SetBase("rob01", "rob01");
}

bool cGuard::OnStateChange(int oldState, int newState)
{
    // Leaving Aiming is handled before entering, so a change from Aiming to Aiming would still end
    // with the faster turning speed.
    if (oldState == e_Aiming) m_Heading.SetSpeed(c_fHeadingSpeed);
    switch (newState)
    {
    case e_Birth:
        SetWalkSpeed(gb().fSpeedGuard);
        SetStrength(4.0f);
        break;
    case e_Life:
        // Faces the middle of the bottom edge. From (60, 40, 0) with the bottom at -40 the
        // difference is (-60, -80, 0), its length 100, and the direction (-0.6, -0.8, 0).
        TurnToDirection(Unit(vec3(0.0f, m_pLevel->GetBottom(), 0.0f) - GetPos()));
        break;
    case e_Aiming:
        m_Heading.SetSpeed(c_fAimSpeed);
        break;
    default:
        break;
    }
    return cWalkingRobot::OnStateChange(oldState, newState);
}

void cGuard::Collide(cObject* other)
{
    cWalkingRobot::Collide(other);
    // The state is read after the base has run, because a guard that is now dead must not lose
    // parts or go back to Aiming.
    if (GetState() == e_Death || !IsHitThatCosts(other)) return;
    switch (static_cast<int>(GetStrike()))
    {
    case 1: DetachPart(e_PartLeftHand); break;
    case 2: DetachPart(e_PartRightLeg); break;
    case 3: DetachPart(e_PartRightHand); break;
    case 4: DetachPart(e_PartLeftLeg); break;
    default: break;
    }
    BreakAtImpact(*this, other);
    // Bullets cost a part but give the guard nothing to aim at.
    if (other->GetType() == e_Ball)
    {
        // It turns to the ball that hit it and fires back.
        m_nTarget = other->GetId();
        TurnToObject(m_nTarget);
        SetState(e_Aiming);
    }
}

void cGuard::Tick()
{
    cWalkingRobot::Tick();
    if (m_bFrozen) return;
    if (GetState() == e_Aiming)
    {
        // Both the shaking and the turn must be over before the shot. The shake time has to fall
        // below zero; exactly zero still waits.
        if (m_fShakeTime < 0.0f && !IsTurning())
        {
            // The target can disappear while the guard turns. It then returns to Life without
            // firing.
            if (m_pLevel->IsObject(m_nTarget)) Shoot(m_pLevel->GetObject(m_nTarget)->GetPos());
            SetState(e_Life);
            m_nTarget = 0;
        }
    }
    else if (GetState() == e_Life)
    {
        // The timer is cleared only when a bonus is dropped, so a partly counted interval is kept
        // while the level's time is zero or the guard is aiming.
        if (m_pLevel->m_TimeRobotScore != 0.0f)
        {
            m_fBonusTime += c_fTick;
            if (m_fBonusTime >= gb().fTimeRobotScoreDelta)
            {
                cBonus* bonus = cBonus::Make(m_pLevel, c_nBonusScore);
                bonus->SetPos(GetPos());
                bonus->SetDirection(vec3(0.0f, -1.0f, 0.0f));
                bonus->SetSpeed(0.0f);
                m_fBonusTime = 0.0f;
            }
        }
        if (m_pLevel->m_TimeEvilGuard != 0.0f)
        {
            m_fEvilTime += c_fTick;
            if (m_fEvilTime >= gb().fTimeEvilGuardDelta)
            {
                // Uses the same aim-and-fire path as a ball hit: the next ticks wait for the turn,
                // shoot at the bat and return to Life.
                m_nTarget = static_cast<unsigned>(m_pLevel->m_BatId);
                TurnToObject(m_nTarget);
                SetState(e_Aiming);
                m_fEvilTime = 0.0f;
            }
        }
    }
}

void cGuard::Shoot(const vec3& point)
{
    const vec3 pos = GetPos();
    std::vector<vec3> points;
    // The path starts at the guard's raised height. The return comes before the shell is created,
    // so a failed path leaves nothing behind.
    if (!m_pLevel->MakePath(&points, vec3(pos.x, pos.y, pos.z + m_fRise), point, -1)) return;
    cShell* shell = new cShell(m_pLevel);
    shell->SetBase("s300");
    // Speed 0 tells SetPath to keep the speed the shell already has.
    shell->SetPath(points, 0.0f);
    shell->SetBlastRadius(gb().fRadiusCannon);
}

// Kamikaze.

cKamikaze::cKamikaze(cLevel* level) : cWalkingRobot(level)
{
    SetBase("rob03", "rob03");
}

// Defined here because the header only forward-declares orv::cSound, and unique_ptr needs the
// complete type to delete it.
cKamikaze::~cKamikaze() = default;

bool cKamikaze::OnStateChange(int oldState, int newState)
{
    switch (newState)
    {
    case e_Birth:
        SetWalkSpeed(gb().fSpeedKamikaze);
        SetStrength(2.0f);
        break;
    case e_Life:
        TurnToDirection(Unit(vec3(0.0f, m_pLevel->GetBottom(), 0.0f) - GetPos()));
        break;
    case e_Death:
        m_pSound.reset();
        break;
    case e_Diving:
    {
        // The same timer first measured the wait in Life; from here it measures the wind-up.
        m_fTime = 0.0f;
        TurnToDirection(vec3(0.0f, -1.0f, 0.0f));
        SetWalkSpeed(gb().fSpeedKamikazeFall);
        PlayWhereKnown(m_Animations, "attack", cFrameCounter::e_fcOnce);
        PlayWhereKnown(m_EffectAnimations, "attack", cFrameCounter::e_fcOnce);
        PlayGameSound(c_nSoundKamikazeStart);
        const int buffer = GetGameSoundBuffer(c_nSoundKamikaze);
        // Without a buffer the pointer stays null, and Update then dives silently.
        m_pSound.reset(buffer != 0 ? new orv::cSound(static_cast<unsigned>(buffer)) : nullptr);
        break;
    }
    default:
        break;
    }
    return cWalkingRobot::OnStateChange(oldState, newState);
}

void cKamikaze::Update(float dt)
{
    cWalkingRobot::Update(dt);
    if (m_bFrozen) return;
    if (GetState() == e_Life)
    {
        m_fTime += dt;
        // The dive branch belongs to the same if chain, so it first runs on the next Update.
        if (m_fTime > gb().fTimeKamikaze) SetState(e_Diving);
    }
    else if (GetState() == e_Diving)
    {
        m_fTime += dt;
        // The robot holds its place for the wind-up and for as long as the turn takes, whichever
        // ends later.
        if (m_fTime > c_fWindUp && !IsTurning())
        {
            // Started again whenever it is found stopped, which keeps it sounding through the
            // dive.
            if (m_pSound && !m_pSound->IsPlaying()) m_pSound->Play(false);
            Move(GetDirection() * (GetWalkSpeed() * dt));
        }
    }
}

void cKamikaze::Tick()
{
    cWalkingRobot::Tick();
    if (GetState() == e_Diving && GetPos().y < m_pLevel->GetDeathLine())
    {
        // Set before the state change, so whatever the change to Death runs already sees that no
        // reward is due.
        SetRewarded(false);
        SetState(e_Death);
    }
}

// With the bottom at -50 and a distance of 20 the limit is -30.
float cKamikaze::GetMinY() const
{
    return m_pLevel->GetBottom() + gb().fDistKamikazeBat;
}

bool cKamikaze::CanCollide(cObject* other)
{
    // The bat is accepted before the base rule is asked, and only in the dive.
    if (GetState() == e_Diving && other->GetType() == e_Bat) return true;
    return cWalkingRobot::CanCollide(other);
}

void cKamikaze::Collide(cObject* other)
{
    // Kept from before the base call, which may change the state; the tests below need the state
    // in which the hit arrived.
    const int state = GetState();
    if (state == e_Diving && other->GetType() == e_Bat)
    {
        // Reaching the bat counts as the player's kill.
        SetState(e_Death);
        return;
    }
    if (state == e_Diving && other->GetType() == e_Wall)
    {
        SetRewarded(false);
        SetState(e_Death);
        return;
    }
    cWalkingRobot::Collide(other);
    if (GetState() == e_Death || !IsHitThatCosts(other)) return;
    // A hit that does not kill cuts the waiting time short.
    if (state == e_Life) SetState(e_Diving);
    if (GetStrike() == 1.0f)
    {
        DetachPart(e_PartHead);
        BreakAtImpact(*this, other);
    }
}

// Provider.

cProvider::cProvider(cLevel* level) : cGateRobot(level)
{
    SetBase("rob02", "rob02");
}

bool cProvider::SetBrick(unsigned id)
{
    // Any object the level knows is accepted, not only bricks; CarryBrick handles both. A refused
    // id leaves the earlier one in place.
    if (id == 0 || !m_pLevel->IsObject(id)) return false;
    m_nBrick = id;
    return true;
}

bool cProvider::OnStateChange(int oldState, int newState)
{
    // Death is left out so that the id survives for the case below, which destroys the carried
    // brick along with the provider.
    if (oldState == e_SettingBrick && newState != e_Death)
    {
        // Its work is done.
        m_nBrick = 0;
        GoToGate();
    }
    switch (newState)
    {
    case e_Birth:
        SetWalkSpeed(gb().fSpeedProvider);
        SetStrength(3.0f);
        break;
    case e_Death:
        if (m_nBrick != 0 && m_pLevel->IsObject(m_nBrick)) m_pLevel->GetObject(m_nBrick)->SetState(e_Death);
        break;
    case e_SettingBrick:
        if (m_nBrick != 0 && m_pLevel->IsObject(m_nBrick))
        {
            // From where it rides down to where the provider stands: the brick's home.
            m_BrickPos.Set(m_pLevel->GetObject(m_nBrick)->GetPos());
            m_BrickPos.Start(m_Walk.Get());
        }
        break;
    default:
        break;
    }
    return cGateRobot::OnStateChange(oldState, newState);
}

void cProvider::Tick()
{
    cGateRobot::Tick();
    if (m_bFrozen) return;
    // Standing still with a brick means it has arrived. Once the brick is set the id is 0, so
    // stopping later does not start this again.
    if (GetState() == e_Life && m_nBrick != 0 && !IsWalking()) SetState(e_SettingBrick);
}

void cProvider::Update(float dt)
{
    cGateRobot::Update(dt);
    if (m_bFrozen) return;
    const int state = GetState();
    if (state == e_Birth || state == e_Life)
    {
        CarryBrick();
        if (m_nBrick != 0 && !m_pLevel->IsObject(m_nBrick))
        {
            // The brick was destroyed on the way.
            m_nBrick = 0;
            GoToGate();
        }
    }
    else if (state == e_SettingBrick)
    {
        if (m_nBrick != 0 && m_pLevel->IsObject(m_nBrick))
        {
            m_BrickPos.Update(dt);
            m_pLevel->GetObject(m_nBrick)->SetPos(m_BrickPos.Get());
            // Returning to Life is what releases the brick: OnStateChange clears the id and sends
            // the provider to its gate. A brick lost while being lowered ends the same way.
            if (!m_BrickPos.IsMoving()) SetState(e_Life);
        }
        else
            SetState(e_Life);
    }
}

void cProvider::CarryBrick()
{
    if (m_nBrick == 0 || !m_pLevel->IsObject(m_nBrick)) return;
    cObject* object = m_pLevel->GetObject(m_nBrick);
    const vec3 pos = GetPos();
    if (object->IsKindOf(e_Brick))
    {
        // Half the summed heights is the centre distance at which two centred meshes touch. With
        // heights 6 and 2 the brick sits 4 below the raised height; a missing mesh counts as 0.
        const float height = HeightOf(m_pMesh) + HeightOf(static_cast<cBrick*>(object)->GetMesh());
        object->SetPos(vec3(pos.x, pos.y, pos.z + m_fRise - height * 0.5f));
    }
    else
        object->SetPos(pos);
}

void cProvider::Collide(cObject* other)
{
    cGateRobot::Collide(other);
    if (GetState() != e_Death && IsHitThatCosts(other)) LoseCarrierParts(*this, other);
}

// Repairer.

cRepairer::cRepairer(cLevel* level) : cGateRobot(level)
{
    SetBase("rob04", "rob04");
}

void cRepairer::ResetRepairSoundForTests()
{
    s_nRepairSound = 0;
}

bool cRepairer::FindTarget()
{
    const cBrick* brick = BrickOf(m_pLevel, m_nBrick);
    if (brick && brick->GetStrike() != 0.0f) return true;
    // A result of 0 is stored as well, which leaves the repairer without a brick.
    m_nBrick = static_cast<unsigned>(m_pLevel->GetRandomBrick());
    return m_nBrick != 0;
}

bool cRepairer::GoToTarget()
{
    const cBrick* brick = BrickOf(m_pLevel, m_nBrick);
    // The level's random pick is not tested for damage in FindTarget, so it is tested here before
    // any walking starts.
    if (!brick || brick->GetStrike() == 0.0f) return false;
    WalkTo(brick->GetPos());
    return true;
}

void cRepairer::Recoil(const vec3& direction)
{
    m_Walk.Set(vec3());
    // With no brick, a repairer in Repairing goes back to Life once the push is over and picks a
    // target afresh.
    m_nBrick = 0;
    Push(direction, 1.0f);
}

bool cRepairer::OnStateChange(int oldState, int newState)
{
    switch (newState)
    {
    case e_Birth:
        SetWalkSpeed(gb().fSpeedRepairer);
        SetStrength(3.0f);
        break;
    case e_Life:
        // Other ways into Life keep the current target and walk.
        if (oldState == e_Birth || oldState == e_Repairing)
        {
            m_nBrick = 0;
            // GoToTarget is tried only if FindTarget succeeded; if either fails the robot heads
            // for its gate.
            if (!(FindTarget() && GoToTarget())) GoToGate();
        }
        break;
    case e_Repairing:
        PlayGameSound(c_nSoundRepairFirst + s_nRepairSound);
        // Flips between 0 and 1, so sounds 53 and 54 alternate.
        s_nRepairSound ^= 1;
        break;
    default:
        break;
    }
    return cGateRobot::OnStateChange(oldState, newState);
}

void cRepairer::Tick()
{
    cGateRobot::Tick();
    if (m_bFrozen) return;
    if (GetState() == e_Life)
    {
        if (!IsWalking()) SetState(e_Repairing);
    }
    else if (GetState() == e_Repairing)
    {
        // The repair timer stands still during a push and continues from the same value
        // afterwards.
        if (IsPushed()) return;
        cBrick* brick = BrickOf(m_pLevel, m_nBrick);
        if (!brick)
        {
            SetState(e_Life);
            return;
        }
        m_fRepairTime += c_fTick;
        if (m_fRepairTime >= gb().fTimeRepairer)
        {
            m_fRepairTime = 0.0f;
            brick->Repair(1.0f);
            // A brick that is still damaged keeps the robot in Repairing for another full period.
            if (brick->GetStrike() == 0.0f) SetState(e_Life);
        }
    }
}

void cRepairer::Collide(cObject* other)
{
    cGateRobot::Collide(other);
    if (GetState() != e_Death && IsHitThatCosts(other)) LoseCarrierParts(*this, other);
}
