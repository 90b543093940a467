/*
 * Fire fixes the beam's length, direction and matrix and starts the animation, and the laser
 * counts as firing for as long as that animation plays. During that time CanCollide admits
 * targets, Intersect measures where the beam enters them, and Collide notes their ids so that
 * CanCollide refuses them until the next shot. Tick advances the animation and the texture frames,
 * and RenderEffects draws the mesh with the beam matrix instead of the object's own placement.
 */
#include "objects/laser.h"

#include <algorithm>
#include <cmath>

#include "core/intersect.h"
#include "core/log.h"
#include "graphics/animation.h"
#include "graphics/bound.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/object_support.h"
#include "objects/wall.h"

namespace
{

constexpr float c_fTick = 1.0f / 30.0f;
constexpr int c_nSoundLaser = 21;
const char* const c_szFire = "fire";

// The x extent of the mesh over all its surfaces' boxes; 1 when it has none to speak of.
float MeshLength(const cMesh* mesh)
{
    // Fire divides by this length, so a missing or flat mesh must not give zero.
    if (!mesh || mesh->m_Surfaces.empty()) return 1.0f;
    float lo = mesh->m_Surfaces.front().m_vMin.x;
    float hi = mesh->m_Surfaces.front().m_vMax.x;
    for (const cMesh::cSurface& s : mesh->m_Surfaces)
    {
        lo = std::min(lo, s.m_vMin.x);
        hi = std::max(hi, s.m_vMax.x);
    }
    const float length = hi - lo;
    return length > 0.0f ? length : 1.0f;
}

// The level's wall, null when it has none.
const cWall* WallOf(cLevel* level)
{
    if (!level || !level->IsObject(static_cast<unsigned>(level->m_WallId))) return nullptr;
    cObject* object = level->GetObject(static_cast<unsigned>(level->m_WallId));
    // The id alone does not tell the kind, so the type is checked before the cast.
    return object->GetType() == cObject::e_Wall ? static_cast<const cWall*>(object) : nullptr;
}

} // namespace

cLaser::cLaser(cLevel* level, unsigned ownerId) : cObject(level), m_Owner(ownerId)
{
    m_pMesh = FindMesh("laser");
    if (IsDefaultMesh(m_pMesh)) orv::LogWarn("cLaser", "cLaser: mesh 'laser' not found\n");
    if (cAnimationManager* animations = GetAnimations()) m_Animations = *animations->GetByName("laser");
    m_pMaterial = FindMaterial("laser");

    // The texture stands on its first frame until a shot sets the counter running.
    m_TextureFrames.m_nMode = cFrameCounter::e_fcNone;
    m_TextureFrames.m_nFrame = 0;
    const int frames = GetTextureFrameCount(m_pMaterial);
    if (frames >= 2)
    {
        m_TextureFrames.m_nFrameCount = frames;
        m_TextureFrames.m_fFramePeriod = c_fTick;
    }
    m_fMeshLength = MeshLength(m_pMesh);
    SetListKind(e_ListMoving);
}

cLaser::~cLaser() = default;

bool cLaser::IsFiring() const
{
    return m_Animations.IsPlaying(c_szFire);
}

void cLaser::Tick()
{
    cObject::Tick();
    m_Animations.Update(c_fTick);
    m_TextureFrames.Update(c_fTick);
    if (GetState() == e_Death)
    {
        // The death is reported while the object is still registered with the level.
        m_pLevel->OnObjectDeath(this);
        Remove();
    }
}

void cLaser::Fire(const vec3& position, const vec3& direction, float length)
{
    if (IsFiring()) return;
    SetPos(position);
    // Set before the length is known, so a shot given up below still leaves the matrix at the gun.
    m_BeamMatrix = m_World;
    // Lengths are in multiples of the direction: a unit one makes them distances.
    const vec3 d = Unit(direction);
    float beam = length;
    // The wall is asked just for length 0; any other length is taken as given, even past the wall.
    if (beam == 0.0f && !m_pLevel->IntersectWall(&beam, position, d))
    {
        // Past the outline's ends: the open side, between its last and first points.
        const cWall* wall = WallOf(m_pLevel);
        if (!wall || wall->GetPoints().size() < 2) return;
        const std::vector<vec3>& points = wall->GetPoints();
        // A negative distance is a crossing behind the gun. From the origin along (0, 1), a side
        // lying on y = 8 gives 8, one on y = -8 is refused.
        if (!IntersectSegment2D(position, d, points.back(), points.front(), beam) || beam < 0.0f) return;
    }
    // Cleared once the shot is certain, so that targets of the previous shot can be hit again.
    m_HitList.clear();
    m_BeamDirection = d;
    m_fBeamLength = beam;

    mat4 scaling;
    // The stretch runs along the mesh's own x axis and so comes before the turn. A mesh 2 long and
    // a beam of 10 give a factor of 5.
    scaling.SetScaling(beam / m_fMeshLength, m_fWidth, m_fWidth);
    mat4 turn;
    turn.SetRotationZ(std::atan2(d.y, d.x));
    mat4 place;
    place.SetTranslation(position);
    m_BeamMatrix = scaling * turn * place;

    m_Animations.Play(c_szFire, cFrameCounter::e_fcOnce, true);
    m_TextureFrames.m_nMode = cFrameCounter::e_fcOnce;
    m_TextureFrames.Reset(cFrameCounter::e_fcOnce, true);
    // A blocked laser still plays and draws its beam, but makes no sound and, through CanCollide,
    // hits nothing.
    if (!m_bBlocked) PlayGameSound(c_nSoundLaser);
}

bool cLaser::CanCollide(cObject* other)
{
    if (!other || m_bBlocked || !IsFiring() || other->GetId() == m_Owner) return false;
    if (std::find(m_HitList.begin(), m_HitList.end(), other->GetId()) != m_HitList.end()) return false;
    return other->IsKindOf(e_Brick) || other->IsKindOf(e_Robot) || other->GetType() == e_Bat;
}

bool cLaser::Intersect(float* dist, int* ownBound, int* otherBound, cObject* other)
{
    if (!other) return false;
    const vec3 from = m_BeamMatrix.GetTranslation();
    // The ray starts in the plane z = 0, whatever height the gun has.
    const vec3 o(from.x, from.y, 0.0f);
    const float half = m_fThickness * 0.5f;
    float nearest = 0.0f;
    int nearestBound = -1;
    const int count = other->GetBoundCount();
    for (int i = 0; i < count; ++i)
    {
        const cBound* bound = other->GetBound(i);
        const mat4 m = bound->GetFrame(static_cast<unsigned>(other->GetBoundFrame(i))) * other->GetWorld();
        float entry = 0.0f;
        float exit = 0.0f;
        bool met = true;
        // The bound is widened instead of the beam: a sphere of size 2 and a thickness of 0.5 are
        // tested as a ray against radius 1.25.
        if (bound->GetType() == cBound::e_btSphere)
            met = IntersectRaySphere(o, m_BeamDirection, m, bound->GetSize().x * 0.5f + half, entry, exit);
        else if (bound->GetType() == cBound::e_btBox)
            met = IntersectRayBox(m, bound->GetSize() + vec3(half, half, half), o, m_BeamDirection, entry,
                                  exit);
        // Both tests clip the whole line: a bound wholly behind the gun is not in the beam.
        if (!met || exit < 0.0f || entry > m_fBeamLength) continue;
        // A bound that begins behind the gun and reaches past it, say from -0.5 to 1, is met at 0.
        // With equal distances the lower bound index stays.
        const float at = std::max(entry, 0.0f);
        if (nearestBound < 0 || at < nearest)
        {
            nearest = at;
            nearestBound = i;
        }
    }
    if (nearestBound < 0) return false;
    if (dist) *dist = nearest;
    if (ownBound) *ownBound = 0;
    if (otherBound) *otherBound = nearestBound;
    return true;
}

void cLaser::Collide(cObject* other)
{
    if (other) m_HitList.push_back(other->GetId());
}

void cLaser::RenderEffects()
{
    if (!IsFiring()) return;
    ApplyMaterialTexture(m_TextureFrames.m_nFrame, m_pMaterial);
    cMesh::Draw(m_pMesh, m_BeamMatrix, &m_Animations);
}
