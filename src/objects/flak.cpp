/*
 * Runs a gun that sweeps about at random until it takes a request from the common queue, then
 * turns to the target and fires two shells. Tick moves the two angles, rebuilds the part matrices
 * and hands over to TickIdle or TickFiring according to the state. OnStateChange sets the turning
 * speeds and plays the sounds, so states must be changed through SetState. SetStrike looks up the
 * parts of the mesh; without a gun part the flak takes no requests.
 */
#include "objects/flak.h"

#include <cmath>

#include "core/log.h"
#include "core/random.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "graphics/render.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/mesh_break.h"
#include "objects/object_support.h"
#include "objects/shells.h"

namespace
{

constexpr float c_fTick = 1.0f / 30.0f;
constexpr float c_fQuarterTurn = 0.7853982f; // the gun tilts at most 45 degrees
constexpr float c_fIdleSpeed = 0.2f;
constexpr float c_fTurnSpeedFiring = 1.35f;
constexpr float c_fElevationSpeedFiring = 1.0f;
constexpr float c_fShotGap = 0.08f;
constexpr int c_nSoundBreakage = 41;
constexpr int c_nSoundRepairFirst = 53; // "repair0", alternating with 54 "repair1"
constexpr int c_nSoundRepairSecond = 54;

const char* const c_PartNames[cFlak::e_PartCount] = {"base", "gun", "base_wall"};

// One value for the whole run: successive repairs of any flak alternate the two sounds.
int s_nRepairSound = c_nSoundRepairFirst;

// The static identity gives the returned reference something lasting to point to when a surface
// has no frames.
const mat4& FirstFrame(const cMesh::cSurface& surface)
{
    static const mat4 s_Identity;
    return surface.m_Frames.empty() ? s_Identity : surface.m_Frames.front();
}

mat4 TranslationZ(float z)
{
    mat4 m;
    m.SetTranslationXYZ(0.0f, 0.0f, z);
    return m;
}

} // namespace

// -1 marks a part without a surface. The identity matrices leave the parts unturned until the
// first rebuild.
cFlak::cFlak(cLevel* level)
    : cBrick(level), m_PartSurfaces(e_PartCount, -1), m_PartMatrices(e_PartCount, mat4())
{
}

cFlak::~cFlak() = default;

int cFlak::GetNextRepairSound()
{
    return s_nRepairSound;
}

void cFlak::ResetRepairSoundForTests()
{
    s_nRepairSound = c_nSoundRepairFirst;
}

// The index is checked against the mesh in use now, since it was looked up earlier, in SetStrike.
// Callers must expect null for a missing part.
const cMesh::cSurface* cFlak::PartSurface(int part) const
{
    const int index = m_PartSurfaces[static_cast<size_t>(part)];
    const cMesh* mesh = GetMesh();
    if (index < 0 || !mesh || static_cast<unsigned>(index) >= mesh->GetSurfaceCount()) return nullptr;
    return &mesh->m_Surfaces[static_cast<size_t>(index)];
}

// The part indices belong to one mesh, so they are dropped first and looked up again once the base
// class has taken the new strike. With the default mesh they stay at -1, and the flak then has no
// gun.
void cFlak::SetStrike(float strike)
{
    for (int& part : m_PartSurfaces)
        part = -1;
    cBrick::SetStrike(strike);
    const cMesh* mesh = GetMesh();
    if (!mesh || IsDefaultMesh(mesh)) return;
    for (int part = 0; part < e_PartCount; ++part)
    {
        m_PartSurfaces[static_cast<size_t>(part)] = mesh->FindSurface(c_PartNames[part]);
        if (m_PartSurfaces[static_cast<size_t>(part)] == -1)
            orv::LogWarn("cFlak", "SetStrike: surface with name '%s' not found in mesh '%s'.\n",
                         orv::string(c_PartNames[part]), mesh->m_strName);
    }
    // Looked up until it is found once; later calls keep the index.
    if (m_pEffectMesh && m_EffectSurface == -1)
    {
        m_EffectSurface = m_pEffectMesh->FindSurface("effect");
        if (m_EffectSurface == -1)
            orv::LogWarn("cFlak", "SetStrike: surface with name 'effect' not found in effect '%s'.\n",
                         m_pEffectMesh->m_strName);
    }
}

void cFlak::Rotate(float angle)
{
    // The body stays; the gun starts just short of the angle, so the first tick builds the parts.
    m_Turn.Set(angle - 0.01f);
    m_Turn.Start(angle);
}

void cFlak::SetActive(bool on)
{
    SetState(on ? static_cast<int>(e_Life) : static_cast<int>(e_Off));
}

bool cFlak::IsTurning() const
{
    return m_Turn.IsMoving() || m_Elevation.IsMoving();
}

void cFlak::SetTurn(float angle, bool immediate)
{
    if (immediate)
        m_Turn.Set(angle);
    else
        m_Turn.Start(angle);
}

void cFlak::SetElevation(float angle, bool immediate)
{
    if (immediate)
        m_Elevation.Set(angle);
    else
        m_Elevation.Start(angle);
}

// The angle counts from the x axis towards y: (1, 0) gives 0 and (0, 1) gives about 1.57. The
// height of the direction plays no part.
void cFlak::AimAt(const vec3& direction, bool immediate)
{
    SetTurn(std::atan2(direction.y, direction.x), immediate);
}

// The reverse of AimAt, except that a full turn is lost: an angle of 4.0 passed through both comes
// back as about -2.28, which is the same heading.
vec3 cFlak::GetAimDirection() const
{
    return vec3(std::cos(m_Turn.Get()), std::sin(m_Turn.Get()), 0.0f);
}

bool cFlak::HasGun() const
{
    return PartSurface(e_PartGun) != nullptr;
}

// Either pointer may be null if only one muzzle is wanted; with both null the call fails. The
// points follow the part matrices, so they are as current as the last UpdatePartMatrices.
bool cFlak::GetMuzzles(vec3* first, vec3* second) const
{
    if (!first && !second) return false;
    if (IsDefaultMesh(GetMesh())) return false;
    const cMesh::cSurface* gun = PartSurface(e_PartGun);
    if (!gun) return false;
    // The two barrels lie a quarter of the width to either side of the centre. For a gun 4 long
    // and 2 wide the muzzles are 1.8 ahead of the centre and 0.5 to each side.
    const float q = (gun->m_vMax.y - gun->m_vMin.y) / 4.0f;
    vec3 end = gun->m_vCentre;
    end.x += (gun->m_vMax.x - gun->m_vMin.x) / 2.0f - 0.2f; // just inside the front of the gun
    // The leftmost matrix acts first: the gun's own tilt and turn, then its frame in the mesh,
    // then the place of the flak in the level.
    const mat4 place = m_PartMatrices[e_PartGun] * FirstFrame(*gun) * GetWorld();
    if (first) *first = TransformCoord(end + vec3(0.0f, q, 0.0f), place);
    if (second) *second = TransformCoord(end - vec3(0.0f, q, 0.0f), place);
    return true;
}

// Takes the oldest request that no other working flak is meant to serve. Those passed over stay in
// the queue in their order.
bool cFlak::TakeRequest()
{
    // A flak without a gun could never serve what it took.
    if (!HasGun()) return false;
    std::deque<cRequest>& queue = GetFlakRequests();
    for (auto it = queue.begin(); it != queue.end(); ++it)
    {
        if (!IsServedElsewhere(it->flakId))
        {
            m_Request = *it;
            // The request was copied before, and the loop must end here because erase makes the
            // iterator invalid.
            queue.erase(it);
            return true;
        }
    }
    return false;
}

// Decides whether a request must be left for the flak it names. Id 0 names none, so whoever comes
// first may take it; so may anyone if the named flak is gone or switched off.
bool cFlak::IsServedElsewhere(int flakId) const
{
    if (flakId == 0 || flakId == static_cast<int>(GetId())) return false;
    const unsigned id = static_cast<unsigned>(flakId);
    if (!m_pLevel->IsObject(id)) return false;
    cObject* other = m_pLevel->GetObject(id);
    if (other->GetState() == e_Off) return false;
    // A flak without a gun takes nothing, so what is addressed to it goes to the others.
    return other->GetType() != e_Flak || static_cast<const cFlak*>(other)->HasGun();
}

// A request with an object id follows that object, so the point is asked for anew at aiming and
// before each shot. Id 0 stands for a fixed position. False means that the object no longer
// exists.
bool cFlak::TargetPoint(vec3& point)
{
    if (m_Request.targetId == 0)
    {
        point = m_Request.targetPos;
        return true;
    }
    const unsigned id = static_cast<unsigned>(m_Request.targetId);
    if (!m_pLevel->IsObject(id)) return false;
    point = m_pLevel->GetObject(id)->GetPos();
    return true;
}

void cFlak::UpdatePartMatrices()
{
    const cMesh::cSurface* base = PartSurface(e_PartBase);
    if (base)
    {
        mat4 turn;
        turn.SetRotationZ(m_Turn.Get());
        const float c = base->m_vCentre.z;
        // Must be built before the gun's matrix, which contains it.
        m_PartMatrices[e_PartBase] = TranslationZ(-c) * turn * TranslationZ(c);
    }
    const cMesh::cSurface* gun = PartSurface(e_PartGun);
    if (gun)
    {
        mat4 tilt;
        tilt.SetRotationY(-m_Elevation.Get());
        const float g = gun->m_vCentre.z;
        // Shifted so that the tilt goes around the gun's own height, not around the origin, and
        // then turned with the base.
        m_PartMatrices[e_PartGun] = TranslationZ(-g) * tilt * TranslationZ(g) * m_PartMatrices[e_PartBase];
    }
}

void cFlak::Tick()
{
    cBrick::Tick();
    // A flak that is off stands still, takes no requests and fires nothing.
    if (GetState() == e_Off) return;

    const int turned = m_Turn.Update(c_fTick);
    const int tilted = m_Elevation.Update(c_fTick);
    // Rebuilt only after a movement, and before the state is handled, so that a shot in this tick
    // leaves from where the gun now points.
    if ((turned != 0 || tilted != 0) && !IsDefaultMesh(GetMesh())) UpdatePartMatrices();

    // At most one of the two runs, so a request taken in this tick is not fired on before the
    // next.
    if (GetState() == e_Life)
        TickIdle();
    else if (GetState() == e_Firing)
        TickFiring();
}

void cFlak::TickIdle()
{
    if (TakeRequest())
    {
        m_Shots = 0;
        // Stop where the gun points now.
        AimAt(GetAimDirection(), true);
        SetElevation(GetElevation(), true);
        vec3 target;
        if (!TargetPoint(target)) return; // the target is gone: the request is used up
        // The tilt is random even with a target; only the turn aims.
        SetElevation(RandomFloat(0.0f, c_fQuarterTurn), false);
        AimAt(Unit(target - GetPos()), false);
        SetState(e_Firing);
        return;
    }
    // The sweep under way is finished first, while requests are looked for on every tick.
    if (IsTurning()) return;
    // A new idle sweep; the draws come in this order.
    const float a = RandomFloat(-1.0f, 1.0f);
    const float b = RandomFloat(-1.0f, 1.0f);
    // A point with x from -5 to 5 and y up to 1.5 times the bottom value to either side of 0: for
    // a bottom of 20, from -30 to 30.
    const vec3 aim(5.0f * a, 1.5f * m_pLevel->GetBottom() * b, 0.0f);
    AimAt(Unit(aim - GetPos()), false);
    SetElevation(RandomFloat(0.0f, c_fQuarterTurn), false);
}

// Waits until the gun has stopped on both axes, fires from the first muzzle, pauses, fires from
// the second and returns to idling. m_Shots tells which muzzle is next.
void cFlak::TickFiring()
{
    if (IsTurning()) return;
    // The gap of 0.08 falls to about 0.047, 0.013 and -0.02, so the second shot comes on the third
    // tick after the first.
    if (m_fShotDelay > 0.0f)
    {
        m_fShotDelay -= c_fTick;
        if (m_fShotDelay > 0.0f) return;
    }
    // Set along with the first shot, it holds back the second.
    if (m_Shots == 0) m_fShotDelay = c_fShotGap;
    vec3 target;
    // If the target vanishes between the shots, the second one is dropped; TickIdle resets the
    // count with the next request.
    if (!TargetPoint(target))
    {
        SetState(e_Life);
        return;
    }
    vec3 muzzle;
    if (!GetMuzzles(m_Shots == 0 ? &muzzle : nullptr, m_Shots == 0 ? nullptr : &muzzle)) return;
    // The state may go back to e_Life before the shell is made: Fire still needs m_Request, and
    // only TakeRequest replaces it.
    if (++m_Shots == 2)
    {
        m_Shots = 0;
        SetState(e_Life);
    }
    Fire(muzzle, target);
}

void cFlak::Fire(const vec3& muzzle, const vec3& target)
{
    // A member, so its memory is used again from shot to shot.
    std::vector<vec3>& path = m_ShotPath;
    path.clear();
    // When the level makes no path the shot is lost, though counted.
    if (!m_pLevel->MakePath(&path, muzzle, muzzle + (target - muzzle) * 0.7f, -1)) return;
    cShell* shell = new cShell(m_pLevel);
    shell->SetBase("s300");
    shell->SetPath(path, 0.0f);
    shell->SetBlastRadius(gb().fRadiusCannon);
    // Only a request for an object gives the shell a target; one for a fixed position leaves it
    // with the path alone.
    if (m_Request.targetId != 0) shell->SetTarget(m_Request.targetId, 0.0f);
}

bool cFlak::OnStateChange(int oldState, int newState)
{
    if (newState == e_Death) return false; // a flak is never destroyed
    // What leaving the old state requires comes first, then what the new one needs. A flak
    // switched off in the middle of firing thus gets its idle speeds back.
    if (oldState == e_Firing)
    {
        m_Turn.SetSpeed(c_fIdleSpeed);
        m_Elevation.SetSpeed(c_fIdleSpeed);
    }
    // Leaving e_Off is the repair.
    if (oldState == e_Off)
    {
        PlayGameSound(s_nRepairSound);
        s_nRepairSound = s_nRepairSound == c_nSoundRepairFirst ? c_nSoundRepairSecond : c_nSoundRepairFirst;
    }
    if (newState == e_Firing)
    {
        m_Turn.SetSpeed(c_fTurnSpeedFiring);
        m_Elevation.SetSpeed(c_fElevationSpeedFiring);
    }
    else if (newState == e_Off)
    {
        PlayGameSound(c_nSoundBreakage);
        // The wreck gets the material and colour of the flak.
        cMeshBreak* wreck = new cMeshBreak(m_pLevel, FindMesh("break00"), GetMaterial(), GetColour());
        wreck->Start();
        wreck->SetPos(GetPos() + vec3(0.0f, 0.0f, 5.0f));
    }
    return cBrick::OnStateChange(oldState, newState);
}

void cFlak::Render()
{
    const cMesh* mesh = GetMesh();
    const cMaterial* material = GetMaterial();
    if (IsDefaultMesh(mesh) || IsDefaultMaterial(material)) return;
    orv::cRender* render = orv::g_pRender;
    SetMeshColor(m_Colour.x, m_Colour.y, m_Colour.z);
    ApplyMaterial(material, m_MaterialFrames.m_nFrame);
    // The wall as it stands, the base turned, the gun turned and tilted.
    static const int c_Order[e_PartCount] = {e_PartWall, e_PartBase, e_PartGun};
    for (int part : c_Order)
    {
        const cMesh::cSurface* surface = PartSurface(part);
        if (!surface) continue;
        const mat4 place = FirstFrame(*surface) * GetWorld();
        if (render)
        {
            render->SetTransform(orv::cRender::e_World, place);
            // The wall is the one part whose matrix is never built, as it does not move.
            if (part != e_PartWall) render->MultiplyWorld(m_PartMatrices[static_cast<size_t>(part)]);
        }
        cMesh::cSurface::Draw(surface);
    }
    // Back to white, or the colour of this flak would tint what is drawn next.
    if (render) render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void cFlak::RenderEffects()
{
    // Nothing is drawn until SetStrike has found the effect surface.
    if (!m_pEffectMesh || m_EffectSurface < 0 ||
        static_cast<unsigned>(m_EffectSurface) >= m_pEffectMesh->GetSurfaceCount())
        return;
    const cMesh::cSurface& surface = m_pEffectMesh->m_Surfaces[static_cast<size_t>(m_EffectSurface)];
    ApplyMaterialTexture(m_EffectFrames.m_nFrame, m_pEffectMaterial);
    if (orv::cRender* render = orv::g_pRender)
    {
        render->SetTransform(orv::cRender::e_World, GetWorld());
        render->MultiplyWorld(FirstFrame(surface));
        // The effect turns with the base but does not follow the tilt of the gun.
        render->MultiplyWorld(m_PartMatrices[e_PartBase]);
    }
    cMesh::cSurface::Draw(&surface);
}
