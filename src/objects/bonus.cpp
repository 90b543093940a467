/*
 * Drops a bonus under a steady downward pull, bounces it off walls and reports its kind to the
 * level when the bat touches it. Tick drives the states and the timers, Update moves it and builds
 * the matrix that Render and RenderEffects draw with, and Collide bends its path or ends it.
 * Finished bonuses can be reused: PrepareSpares fills the level's spare list, Make takes from it,
 * Retire gives back and ReleaseSpares deletes what is left. One table of kind materials is shared
 * by all bonuses and belongs to one level at a time.
 */
#include "objects/bonus.h"

#include <cmath>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "graphics/render.h"
#include "level/level.h"
#include "objects/object_support.h"

namespace
{
constexpr float c_fTick = 1.0f / 30.0f;
constexpr float c_fPull = 10.0f;        // units per second added downwards every second
constexpr float c_fOutsideCheck = 5.0f; // seconds between outline checks
constexpr float c_fSpinStep = 0.07f;    // per tick: a full turn in about 3 s
constexpr float c_fMinSideways = 0.3f;  // least |x| of a direction before normalising
constexpr float c_fBounceDown = 0.6f;   // taken off y at every wall bounce
const char* const c_szSurfaces[2] = {"base", "border"};
} // namespace

namespace
{
// The kinds' materials of the level that prepared them last (looking textures up by name allocates).
struct cKindMaterials
{
    // Key of the table: Start uses the entries only when its own level matches, so preparing
    // another level sends this one's bonuses back to building by name.
    const cLevel* level = nullptr;
    std::vector<cMaterial> materials;
};
cKindMaterials& KindMaterials()
{
    static cKindMaterials table;
    return table;
}
// Kinds 0 to 39 have a prepared material; Start builds any other kind by name.
constexpr int c_nKindMaterials = 40;

void SetKindMaterial(cMaterial& material, const cLevel* level, int kind)
{
    if (level) material.SetDiffuse(level->GetBonusName(kind));
    material.SetReflection("bonus_reflection");
}
} // namespace

cBonus::cBonus(cLevel* level, int kind) : cObject(level), m_Kind(kind)
{
    Start();
}

// Builds a spare without a level, copying animations and body ahead of time so that Start can
// reuse their storage. The mesh pointer serves only the default-mesh check and goes back to null
// until Start looks it up.
cBonus::cBonus(cSpare) : cObject(nullptr), m_Kind(0)
{
    m_pMesh = FindMesh("bonus");
    if (!IsDefaultMesh(m_pMesh)) CopyAnimationSet(m_Animations, "bonus");
    if (!IsDefaultMesh(FindMesh("bonus_"))) CopyAnimationSet(m_EffectAnimations, "bonus_");
    m_pMesh = nullptr;
    CopyBody();
}

// Shared by the constructor and Make. It reads m_pLevel and m_Kind, so both must be set before the
// call.
void cBonus::Start()
{
    m_RenderOffset.SetTranslationXYZ(0.0f, 0.0f, 5.0f);
    m_fFallFactor = 0.7f + 0.7f * RandomUnit();
    // Multiplies the downward pull: a factor of 0.7 adds 7 units per second each second, and 1.05
    // after this raise adds 10.5.
    if (m_pLevel && m_pLevel->GetLevelKind() == 2) m_fFallFactor *= 1.5f;

    const cKindMaterials& table = KindMaterials();
    if (m_pLevel && table.level == m_pLevel && m_Kind >= 0 && m_Kind < static_cast<int>(table.materials.size()))
        m_KindMaterial = table.materials[static_cast<size_t>(m_Kind)];
    else
        SetKindMaterial(m_KindMaterial, m_pLevel, m_Kind);

    m_pMaterial = FindMaterial("bonus");
    m_pMesh = FindMesh("bonus");
    if (!IsDefaultMesh(m_pMesh))
    {
        CopyAnimationSet(m_Animations, "bonus");
        for (int i = 0; i < 2; ++i)
        {
            m_Surfaces[i] = m_pMesh->FindSurface(c_szSurfaces[i]);
            // A missing surface stays negative, and Render skips it.
            if (m_Surfaces[i] < 0)
                orv::LogWarn("cBonus", "Constructor: surface with name '%s' not found\n", c_szSurfaces[i]);
        }
    }

    m_pEffectMaterial = FindMaterial("bonus_");
    StartTextureFrames(m_TextureFrames, GetTextureFrameCount(m_pEffectMaterial), 2);

    m_pEffectMesh = FindMesh("bonus_");
    if (!IsDefaultMesh(m_pEffectMesh)) CopyAnimationSet(m_EffectAnimations, "bonus_");

    CopyBody();
    SetListKind(e_ListMoving);
}

// Copies the body only when its address differs from the last one copied. Changed contents under
// the same address go unnoticed, which is why PrepareSpares clears m_pBodySource first.
void cBonus::CopyBody()
{
    const cBody* body = FindBody("bonus");
    if (body == m_pBodySource) return;
    if (body)
        m_Body.Copy(*body);
    else
        m_Body.Clear();
    m_pBodySource = body;
}

// Wipes what the previous use left behind. The body and its source pointer stay, so CopyBody can
// skip an unchanged body.
void cBonus::ResetMembers(int kind)
{
    static const cMaterial s_Unnamed{"unnamed"};
    static const cAnimations s_NoAnimations;
    m_KindMaterial = s_Unnamed;
    m_pMaterial = nullptr;
    m_pMesh = nullptr;
    // Kept for their storage when the mesh has them; Start assigns them anew.
    if (IsDefaultMesh(FindMesh("bonus"))) m_Animations = s_NoAnimations;
    if (IsDefaultMesh(FindMesh("bonus_"))) m_EffectAnimations = s_NoAnimations;
    m_Surfaces[0] = m_Surfaces[1] = -1;
    m_pEffectMaterial = nullptr;
    m_TextureFrames = cFrameCounter();
    m_pEffectMesh = nullptr;
    m_Kind = kind;
    m_Direction = vec3();
    m_fSpeed = 15.0f;
    m_fSpin = 0.0f;
    m_RenderMatrix = mat4();
    m_RenderOffset = mat4();
    m_fOutsideCheckTime = 0.0f;
    m_fFallFactor = 0.7f;
}

// Falls back to a plain allocation without a level or a spare. For a spare the order matters:
// Start needs the level and the new kind, and its fall factor and render offset would be lost if
// ResetMembers ran after it.
cBonus* cBonus::Make(cLevel* level, int kind)
{
    if (!level || level->m_SpareBonuses.empty()) return new cBonus(level, kind);
    cBonus* bonus = static_cast<cBonus*>(level->m_SpareBonuses.back());
    level->m_SpareBonuses.pop_back();
    bonus->Rejoin(level);
    bonus->ResetMembers(kind);
    bonus->Start();
    return bonus;
}

bool cBonus::Retire()
{
    cLevel* level = m_pLevel;
    // Capacity is the limit, so the push below never reallocates. On false the bonus has not left
    // its level and the caller still has to dispose of it.
    if (!level || level->m_SpareBonuses.size() >= level->m_SpareBonuses.capacity()) return false;
    LeaveLevel();
    level->m_SpareBonuses.push_back(this);
    return true;
}

void cBonus::ReleaseSpares(cLevel* level)
{
    if (!level) return;
    for (cObject* spare : level->m_SpareBonuses)
        delete spare;
    level->m_SpareBonuses.clear();
    cKindMaterials& table = KindMaterials();
    // Another level may have taken the table over since; its materials must survive.
    if (table.level == level)
    {
        table.level = nullptr;
        table.materials.clear();
    }
}

void cBonus::PrepareSpares(cLevel* level, size_t count)
{
    if (!level) return;
    cKindMaterials& table = KindMaterials();
    table.level = level;
    table.materials.assign(c_nKindMaterials, cMaterial("unnamed"));
    for (int kind = 0; kind < c_nKindMaterials; ++kind)
        SetKindMaterial(table.materials[static_cast<size_t>(kind)], level, kind);

    std::vector<cObject*>& spares = level->m_SpareBonuses;
    // Spares of the last level take the bounds of this one's data.
    for (cObject* spare : spares)
    {
        cBonus* bonus = static_cast<cBonus*>(spare);
        bonus->m_pBodySource = nullptr;
        bonus->CopyBody();
    }
    // The reserve also sets how many bonuses Retire accepts. With count 8 and 3 spares left over,
    // five are built here; surplus spares are kept.
    if (spares.capacity() < count) spares.reserve(count);
    while (spares.size() < count)
        spares.push_back(new cBonus(cSpare{}));
}

cBonus::~cBonus() = default;

cBound* cBonus::GetBound(int index)
{
    return m_Body.GetBound(static_cast<unsigned>(index));
}

// Outside e_Life it reports no bounds.
int cBonus::GetBoundCount() const
{
    return GetState() == e_Life ? static_cast<int>(m_Body.GetBoundCount()) : 0;
}

void cBonus::Tick()
{
    cObject::Tick();
    m_Animations.Update(c_fTick);
    m_TextureFrames.Update(c_fTick);
    m_EffectAnimations.Update(c_fTick);

    switch (GetState())
    {
    case e_Birth:
        SetState(e_Life);
        break;
    case e_Life:
        // Lost below the death line; the rest of the step still runs.
        if (m_pLevel->GetDeathLine() > GetPos().y) SetState(e_Death);
        m_fOutsideCheckTime += c_fTick;
        if (m_fOutsideCheckTime >= c_fOutsideCheck)
        {
            if (!m_pLevel->IsInsideWall(GetPos()))
            {
                SetState(e_Death);
                break;
            }
            m_fOutsideCheckTime = 0.0f;
        }
        m_fSpin += c_fSpinStep;
        break;
    case e_Death:
        m_pLevel->OnObjectDeath(this);
        Remove();
        break;
    default:
        break;
    }
}

void cBonus::Update(float dt)
{
    if (GetState() == e_Life)
    {
        // The pull is added to the full velocity, which is then split again into speed and unit
        // direction. Falling straight down at 15 with factor 0.7 and a step of 1/30 s gives about
        // 15.23.
        const vec3 velocity = m_Direction * m_fSpeed + vec3(0.0f, -c_fPull, 0.0f) * (m_fFallFactor * dt);
        m_fSpeed = velocity.Length();
        m_Direction = velocity;
        m_Direction.Normalize();
        Move(m_Direction * (m_fSpeed * dt));
    }
    mat4 spin;
    spin.SetRotationY(m_fSpin);
    // Spin comes first, about the bonus's own axis, then the depth offset, then the world
    // placement; another order would swing it around the offset.
    m_RenderMatrix = spin * m_RenderOffset * m_World;
}

void cBonus::Render()
{
    if (GetState() != e_Life || !m_pMesh) return;
    orv::cRender* render = orv::g_pRender;
    // Same order as c_szSurfaces: the base shows the kind, the border has the material common to
    // all kinds.
    const cMaterial* materials[2] = {&m_KindMaterial, m_pMaterial};
    for (int i = 0; i < 2; ++i)
    {
        const int surface = m_Surfaces[i];
        if (surface < 0 || surface >= static_cast<int>(m_pMesh->GetSurfaceCount())) continue;
        ApplyMaterial(materials[i], 0);
        const cMesh::cSurface& part = m_pMesh->m_Surfaces[static_cast<size_t>(surface)];
        const std::vector<int>& surfaceFrames = m_Animations.m_SurfaceFrames;
        const int frame = static_cast<size_t>(surface) < surfaceFrames.size() ? surfaceFrames[surface] : 0;
        // A surface without a valid frame is drawn with no placement of its own.
        const mat4& placement = frame >= 0 && static_cast<size_t>(frame) < part.m_Frames.size()
                                    ? part.m_Frames[frame]
                                    : g_Identity;
        if (render) render->SetTransform(orv::cRender::e_World, placement * m_RenderMatrix);
        cMesh::cSurface::Draw(&part);
    }
}

void cBonus::RenderEffects()
{
    if (GetState() != e_Life) return;
    ApplyMaterialTexture(m_TextureFrames.m_nFrame, m_pEffectMaterial);
    cMesh::Draw(m_pEffectMesh, m_RenderMatrix, &m_EffectAnimations);
}

void cBonus::RenderDebug()
{
    if (GetState() != e_Life) return;
    orv::cRender* render = orv::g_pRender;
    if (render) render->SetMaterialColor(1.0f, 0.0f, 0.0f, 1.0f);
    // Drawn with m_World, so the outlines show neither the spin nor the depth offset of the
    // visible mesh.
    cBody::Draw(&m_Body, m_World);
    if (render) render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
}

bool cBonus::CanCollide(cObject* other)
{
    const unsigned type = other->GetType();
    return type == e_Bat || type == e_Wall;
}

void cBonus::Collide(cObject* other)
{
    switch (other->GetType())
    {
    case e_Bat:
        m_pLevel->OnBonus(m_Kind);
        SetState(e_Death);
        break;
    case e_Wall:
    {
        vec3 normal;
        float remaining = 0.0f;
        if (!FindContact(this, &normal, &remaining, other)) break;
        // Turned away from the wall and downwards; the rest of the step bends into the new direction.
        vec3 d = ReflectOff(m_Direction, normal);
        // Moving along (0.8, 0.6, 0) into a wall with normal (-1, 0, 0) reflects to (-0.8, 0.6,
        // 0); taking off 0.6 leaves (-1, 0, 0) after normalising.
        d.y -= c_fBounceDown;
        d.Normalize();
        // Swaps the remaining travel along the old direction for the same length along the new
        // one, so it must come before SetDirection overwrites m_Direction.
        TryMove((d - m_Direction) * remaining);
        SetDirection(d);
        break;
    }
    default:
        break;
    }
}

// Keeps a steered bonus from flying straight up or down: (0, 1, 0) becomes (0.3, 1, 0), about
// (0.287, 0.958, 0) after normalising. An x of zero goes to the positive side, and the vector can
// never have zero length.
void cBonus::SetDirectionXYZ(float x, float y, float z)
{
    if (std::fabs(x) < c_fMinSideways) x = x < 0.0f ? -c_fMinSideways : c_fMinSideways;
    m_Direction = vec3(x, y, z);
    m_Direction.Normalize();
}

// Shows from the next Update on, which rebuilds the render matrix; Start sets the depth back to 5.
void cBonus::SetDepth(float depth)
{
    m_RenderOffset.SetTranslationXYZ(0.0f, 0.0f, depth);
}
