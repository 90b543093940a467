/*
 * Places, scrolls and draws a bar between two points and ends it after a hit. The constructor
 * creates the end emitters and the box before it calls SetSegment, which uses both. A collision
 * merely sets the death state; the next Tick reports it to the level and queues the removal.
 */
#include "objects/reflector.h"

#include <cmath>

#include "effects/particle_creators.h"
#include "graphics/render.h"
#include "graphics/texture.h"
#include "level/level.h"

namespace
{

// Texture coordinates of the two layers; x and y are placed by SetSegment.
struct cCorner
{
    bool right;
    bool top;
    float u, v;
};
// Two layers of two triangles each: the first six corners repeat the texture 4 times along the
// strip, the last six 5 times with v running the other way.
const cCorner c_Corners[cReflector::e_VertexCount] = {
    {false, false, 0, 0}, {true, false, 4, 0},  {false, true, 0, 1},  {false, true, 0, 1},
    {true, false, 4, 0},  {true, true, 4, 1},   {false, false, 0, 0}, {true, false, 5, 0},
    {false, true, 0, -1}, {false, true, 0, -1}, {true, false, 5, 0},  {true, true, 5, -1},
};

} // namespace

// m_Body is declared before m_pBox, so it already exists when the box is attached to it.
cReflector::cReflector(cLevel* level, const vec3& a, const vec3& b)
    : cObject(level), m_pBox(new cBox(&m_Body, "reflector", vec3(1.0f, 1.0f, 1.0f)))
{
    for (unsigned i = 0; i < e_VertexCount; ++i)
    {
        m_Vertices[i].vNormal = vec3(0.0f, 0.0f, 1.0f);
        m_Vertices[i].u = c_Corners[i].u;
        m_Vertices[i].v = c_Corners[i].v;
    }
    if (orv::g_pTextureManager) m_pTexture = orv::g_pTextureManager->GetByName("effect_lpointer");
    for (std::unique_ptr<cShineHandle>& end : m_pEnds)
    {
        end = CreateShineEmitter(m_pLevel ? m_pLevel->GetParticles() : nullptr, 20.0f);
        end->SetRadius(4.0f);
    }
    SetSegment(a, b);
    SetListKind(e_ListStatic);
}

cReflector::~cReflector()
{
    // Released, the sparkles at the ends live out.
    for (std::unique_ptr<cShineHandle>& end : m_pEnds)
        end->Release();
}

cBound* cReflector::GetBound(int)
{
    return m_pBox;
}

void cReflector::SetSegment(const vec3& a, const vec3& b)
{
    const vec3 d = b - a;
    const float length = d.Length();
    // The corners lie around the strip's own middle: a length of 20 puts them at x -10 and 10, and
    // m_World does the placing.
    const float h = length * 0.5f;
    for (unsigned i = 0; i < e_VertexCount; ++i)
        m_Vertices[i].vPosition = vec3(c_Corners[i].right ? h : -h, c_Corners[i].top ? 1.0f : -1.0f, 0.0f);
    m_pEnds[0]->SetPos(a);
    m_pEnds[1]->SetPos(b);
    m_pBox->m_Sizes = vec3(length, 1.0f, 1.0f);
    m_World.SetRotationZ(std::atan2(d.y, d.x));
    m_World.Translate((a + b) * 0.5f);
    // Makes the previous placement equal the new one, so the jump is not swept as movement.
    CommitMove();
}

void cReflector::Tick()
{
    // The layers drift in opposite directions, by 0.6 and 0.3 of a texture in 30 ticks.
    for (unsigned i = 0; i < e_VertexCount; ++i)
        m_Vertices[i].u += i < 6 ? 0.02f : -0.01f;
    if (GetState() == e_Death)
    {
        m_pLevel->OnObjectDeath(this);
        Remove();
    }
}

bool cReflector::CanCollide(cObject* other)
{
    return other->GetType() == e_Ball;
}

void cReflector::Collide(cObject*)
{
    SetState(e_Death);
}

void cReflector::RenderEffects()
{
    orv::cRender* render = orv::g_pRender;
    if (!render) return;
    render->SetTransform(orv::cRender::e_Texture, mat4());
    render->SetTexture(m_pTexture ? m_pTexture->GetDeviceTexture() : nullptr);
    render->SetTransform(orv::cRender::e_World, m_World);
    render->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_ONE);
    render->DrawPrimitives(orv::cRender::e_TriangleList, 4, e_VertexCount, m_Vertices);
    // Puts ordinary alpha blending back, or later draws would stay additive.
    render->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
}

void cReflector::RenderDebug()
{
    if (!orv::g_pRender) return;
    orv::g_pRender->SetTransform(orv::cRender::e_World, mat4());
    cBody::Draw(&m_Body, m_World);
}
