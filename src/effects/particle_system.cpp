#include "effects/particle_system.h"

#include "core/log.h"
#include "graphics/render.h"
#include "graphics/texture.h"

using orv::cRender;
using orv::g_pRender;

namespace
{

const char* const kSender = "cParticleSystem";
// Fragments with no more alpha than this are thrown away, so quads need not cover the texels below it.
constexpr float c_AlphaRef = 0.05f;

// The shared head of every particle pass: white material, alpha above 0.05, no depth writes, no
// lighting, the particle vertices, blended by source alpha. Null without a renderer.
const mat4* BeginParticles()
{
    if (!g_pRender) return nullptr;
    const mat4* view = g_pRender->GetWorldView();
    g_pRender->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
    g_pRender->SetAlphaTest(d3d8gl::D3DCMP_GREATER, c_AlphaRef);
    g_pRender->SetDepthWrite(false);
    g_pRender->SetLighting(false);
    g_pRender->SetVertexFormat(orv::ParticleVertexFormat());
    g_pRender->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
    return view;
}

// The camera axes come from the world-view matrix of this draw and serve the next update's quads, as
// does the shape of the texture, read at its first draw.
void DrawPool(cQuadArray& pool, const mat4& m)
{
    pool.m_vRight = vec3(m(0, 0), m(1, 0), m(2, 0));
    pool.m_vUp = vec3(m(0, 1), m(1, 1), m(2, 1));
    pool.FitShape(c_AlphaRef);
    if (pool.GetQuadCount() <= 0) return; // nothing to draw, so nothing to bind
    g_pRender->SetTexture(pool.m_pTexture ? pool.m_pTexture->GetDeviceTexture() : nullptr);
    pool.Draw();
}

void EndParticles()
{
    g_pRender->SetVertexFormat(orv::MeshVertexFormat());
    g_pRender->SetDepthWrite(true);
    g_pRender->SetLighting(true);
    g_pRender->SetTexture(nullptr);
    g_pRender->SetBlend(0, 0);
    g_pRender->SetAlphaTest(0, 0.0f);
}

} // namespace

cParticleSystem::cParticleSystem()
{
    for (cAtlasPool* pool : {&m_FireTail, static_cast<cAtlasPool*>(&m_Spark), &m_Explosion})
        pool->SetAtlas(8, 4);
    m_Smoke.m_pTexture = orv::FindEffectTexture("part_smoke");
    m_Shine.m_pTexture = orv::FindEffectTexture("part_shine");
    m_FireTail.m_pTexture = orv::FindEffectTexture("part_firetail");
    m_Spark.m_pTexture = orv::FindEffectTexture("part_spark");
    m_Explosion.m_pTexture = orv::FindEffectTexture("part_explosion");
    m_Star.m_pTexture = orv::FindEffectTexture("part_star");
    m_Tail.m_pTexture = orv::FindEffectTexture("part_tail");
    // The streaks start at their texture's edge; wrapping would bleed the far edge in. Only the shine's
    // own texture: the stand-in for a missing one is shared by everything.
    if (m_Shine.m_pTexture && m_Shine.m_pTexture->GetName() == "part_shine")
        m_Shine.m_pTexture->SetAddressMode(d3d8gl::D3DTADDRESS_CLAMP);
}

void cParticleSystem::Update(float dt)
{
    m_Smoke.Update(dt);
    m_Shine.Update(dt);
    m_FireTail.Update(dt);
    m_Spark.Update(dt);
    m_Explosion.Update(dt);
    m_Star.Update(dt);
    m_Tail.Update(dt);
}

void cParticleSystem::Render()
{
    const mat4* view = BeginParticles();
    if (!view) return;
    const mat4 m = *view;
    for (cQuadArray* pool :
         std::initializer_list<cQuadArray*>{&m_Smoke, &m_FireTail, &m_Spark, &m_Explosion, &m_Star})
        DrawPool(*pool, m);
    g_pRender->SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_ONE);
    DrawPool(m_Shine, m);
    DrawPool(m_Tail, m);
    EndParticles();
}

void cParticleSystem::Clear()
{
    m_Smoke.Clear();
    m_Shine.Clear();
    m_FireTail.Clear();
    m_Spark.Clear();
    m_Explosion.Clear();
    m_Star.Clear();
    m_Tail.Clear();
}

cMenuParticles::cMenuParticles()
{
    m_Smoke.m_pTexture = orv::FindEffectTexture("part_smoke");
}

void cMenuParticles::Render()
{
    const mat4* view = BeginParticles();
    if (!view) return;
    DrawPool(m_Smoke, *view);
    EndParticles();
}

bool CreateParticleSystem(cParticleHolder* holder)
{
    if (!holder || holder->m_pSystem)
    {
        orv::LogWarn(kSender, "CreateParticleSystem: %s\n", holder ? "Already exists" : "No holder");
        return false;
    }
    holder->m_pSystem = new cParticleSystem();
    return true;
}

void DestroyParticleSystem(cParticleHolder* holder)
{
    if (!holder) return;
    delete holder->m_pSystem;
    holder->m_pSystem = nullptr;
}

bool CreateMenuParticles(cMenuParticleHolder* holder)
{
    if (!holder || holder->m_pSystem)
    {
        orv::LogWarn("cMenuParticles", "CreateMenuParticles: %s\n", holder ? "Already exists" : "No holder");
        return false;
    }
    holder->m_pSystem = new cMenuParticles();
    return true;
}

void DestroyMenuParticles(cMenuParticleHolder* holder)
{
    if (!holder) return;
    delete holder->m_pSystem;
    holder->m_pSystem = nullptr;
}
