/*
 * The constructor hands one part per mesh surface to the break, gives it a physics and starts it;
 * Start may then add a fire trail to each part. Tick advances the break and moves the trails after
 * their fragments until the break reports its end, which leads through the state change to
 * removal. Surfaces, parts and trails share one index, and Render and PlaceTrails rely on that.
 */
#include "objects/mesh_break.h"

#include "effects/particle_creators.h"
#include "graphics/mesh.h"
#include "graphics/mesh_draw.h"
#include "graphics/render.h"
#include "level/level.h"

namespace
{
constexpr float c_fBreakTime = 1.0f;
constexpr float c_fTickStep = 0.033333335f;
constexpr float c_fTrailRate = 30.0f;
} // namespace

cMeshBreak::cMeshBreak(cLevel* level, const cMesh* mesh, const cMaterial* material, const vec3& colour)
    : cObject(level), m_pMesh(mesh), m_pMaterial(material), m_Colour(colour)
{
    if (m_pMesh)
        for (unsigned i = 0; i < m_pMesh->GetSurfaceCount(); ++i)
        {
            const cMesh::cSurface& surface = m_pMesh->m_Surfaces[i];
            // The surface's first frame is where its fragment sets out from.
            m_Break.SetPart(i, surface.m_Frames.empty() ? g_Identity : surface.m_Frames[0]);
        }
    m_Break.SetPhysics(std::unique_ptr<orv::cBreak::cPhysics>(m_pLevel->CreateBreakPhysics(-1)));
    m_Break.Start(c_fBreakTime);
    // Written directly, so OnStateChange is not called for it.
    m_State = e_Life; // straight into life, without a birth
}

cMeshBreak::~cMeshBreak()
{
    for (std::unique_ptr<cEmitterHandle>& trail : m_Trails)
        trail->Release();
    m_Trails.clear();
    m_Break.ClearParts();
    // The break deletes its own physics.
}

void cMeshBreak::Start()
{
    const unsigned count = m_pMesh ? m_pMesh->GetSurfaceCount() : 0;
    m_Trails.clear();
    m_Trails.resize(count);
    for (unsigned i = 0; i < count; ++i)
    {
        std::unique_ptr<cEmitterHandle> trail = CreateFireTailEmitter(m_pLevel->GetParticles(), c_fTrailRate);
        trail->SetSize(0.8f, 1.0f);
        trail->SetSizeSpeed(0.1f);
        trail->SetVelocity(vec3(-1.0f, -1.0f, -1.0f), vec3(1.0f, 1.0f, 1.0f));
        m_Trails[i] = std::move(trail);
    }
    const vec3 pos = GetPos();
    // Setting the present position again places the new emitters through PlaceTrails.
    SetPosXYZ(pos.x, pos.y, pos.z);
}

vec3 cMeshBreak::FragmentOffset(unsigned index) const
{
    // An inactive part has no offset, so its trail goes to the object's own position.
    const mat4* part = m_Break.IsActive(static_cast<int>(index)) ? m_Break.GetPart(index) : nullptr;
    return part ? part->GetTranslation() : g_Identity.GetTranslation();
}

void cMeshBreak::PlaceTrails()
{
    const vec3 pos = GetPos();
    for (unsigned i = 0; i < m_Trails.size(); ++i)
        m_Trails[i]->SetPos(FragmentOffset(i) + pos);
}

void cMeshBreak::SetPosXYZ(float x, float y, float z)
{
    cObject::SetPosXYZ(x, y, z);
    PlaceTrails();
}

void cMeshBreak::Tick()
{
    if (m_Break.Update(c_fTickStep) == 2)
        SetState(e_Death);
    else
        PlaceTrails();
}

bool cMeshBreak::OnStateChange(int, int newState)
{
    if (newState == e_Death)
    {
        m_pLevel->OnObjectDeath(this);
        // SetState still writes m_State after this returns, so the object must outlive the call to
        // Remove.
        Remove();
    }
    return true;
}

void cMeshBreak::Render()
{
    orv::cRender* render = orv::g_pRender;
    SetMeshColor(m_Colour.x, m_Colour.y, m_Colour.z);
    ApplyMaterial(m_pMaterial, 0);
    if (render && m_pMesh)
        for (unsigned i = 0; i < m_pMesh->GetSurfaceCount(); ++i)
        {
            const mat4* part = m_Break.IsActive(static_cast<int>(i)) ? m_Break.GetPart(i) : nullptr;
            // The fragment's motion is applied first, within the mesh, and the object's placement
            // after it.
            render->SetTransform(orv::cRender::e_World, MatrixMultiply(part ? *part : g_Identity, m_World));
            cMesh::cSurface::Draw(&m_pMesh->m_Surfaces[i]);
        }
    // The colour would otherwise carry over to meshes drawn later.
    SetMeshColor(1.0f, 1.0f, 1.0f);
}
