#include "objects/bonus.h"

#include <cmath>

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

cBonus::cBonus(cLevel* level, int kind) : cObject(level), m_Kind(kind)
{
    m_RenderOffset.SetTranslationXYZ(0.0f, 0.0f, 5.0f);
    m_fFallFactor = 0.7f + 0.7f * RandomUnit();
    if (m_pLevel && m_pLevel->GetLevelKind() == 2) m_fFallFactor *= 1.5f;

    if (m_pLevel) m_KindMaterial.SetDiffuse(m_pLevel->GetBonusName(kind));
    m_KindMaterial.SetReflection("bonus_reflection");

    m_pMaterial = FindMaterial("bonus");
    m_pMesh = FindMesh("bonus");
    if (!IsDefaultMesh(m_pMesh))
    {
        CopyAnimationSet(m_Animations, "bonus");
        for (int i = 0; i < 2; ++i)
        {
            m_Surfaces[i] = m_pMesh->FindSurface(c_szSurfaces[i]);
            if (m_Surfaces[i] < 0)
                orv::LogWarn("cBonus", "Constructor: surface with name '%s' not found\n", c_szSurfaces[i]);
        }
    }

    m_pEffectMaterial = FindMaterial("bonus_");
    StartTextureFrames(m_TextureFrames, GetTextureFrameCount(m_pEffectMaterial), 2);

    m_pEffectMesh = FindMesh("bonus_");
    if (!IsDefaultMesh(m_pEffectMesh)) CopyAnimationSet(m_EffectAnimations, "bonus_");

    if (const cBody* body = FindBody("bonus")) m_Body.Copy(*body);
    SetListKind(e_ListMoving);
}

cBonus::~cBonus() = default;

cBound* cBonus::GetBound(int index)
{
    return m_Body.GetBound(static_cast<unsigned>(index));
}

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
        const vec3 velocity = m_Direction * m_fSpeed + vec3(0.0f, -c_fPull, 0.0f) * (m_fFallFactor * dt);
        m_fSpeed = velocity.Length();
        m_Direction = velocity;
        m_Direction.Normalize();
        Move(m_Direction * (m_fSpeed * dt));
    }
    mat4 spin;
    spin.SetRotationY(m_fSpin);
    m_RenderMatrix = spin * m_RenderOffset * m_World;
}

void cBonus::Render()
{
    if (GetState() != e_Life || !m_pMesh) return;
    orv::cRender* render = orv::g_pRender;
    const cMaterial* materials[2] = {&m_KindMaterial, m_pMaterial};
    for (int i = 0; i < 2; ++i)
    {
        const int surface = m_Surfaces[i];
        if (surface < 0 || surface >= static_cast<int>(m_pMesh->GetSurfaceCount())) continue;
        ApplyMaterial(materials[i], 0);
        const cMesh::cSurface& part = m_pMesh->m_Surfaces[static_cast<size_t>(surface)];
        const std::vector<int>& surfaceFrames = m_Animations.m_SurfaceFrames;
        const int frame = static_cast<size_t>(surface) < surfaceFrames.size() ? surfaceFrames[surface] : 0;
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
        d.y -= c_fBounceDown;
        d.Normalize();
        TryMove((d - m_Direction) * remaining);
        SetDirection(d);
        break;
    }
    default:
        break;
    }
}

void cBonus::SetDirectionXYZ(float x, float y, float z)
{
    if (std::fabs(x) < c_fMinSideways) x = x < 0.0f ? -c_fMinSideways : c_fMinSideways;
    m_Direction = vec3(x, y, z);
    m_Direction.Normalize();
}

void cBonus::SetDepth(float depth)
{
    m_RenderOffset.SetTranslationXYZ(0.0f, 0.0f, depth);
}
