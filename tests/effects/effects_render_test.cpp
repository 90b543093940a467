// What the particle passes and the effects send to the device, on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_managers.h"
#include "effects/beam_effects.h"
#include "effects/particle_creators.h"
#include "effects/particle_system.h"
#include "graphics/image.h"
#include "graphics/render_test_util.h"
#include "graphics/texture.h"

namespace
{

using namespace d3d8gl;

const char* const c_Textures[] = {"part_smoke",     "part_shine", "part_firetail", "part_spark",
                                  "part_explosion", "part_star",  "part_tail"};

// Each corner of the pool's quads sits where its texture coordinates put it on the particle's whole
// square: P + s ((2a - 1) R + (2b - 1) U), a and b the coordinates' fractions of the frame's cell.
void ExpectCornersOnTheirSquare(const cParticlePool& pool, unsigned columns, unsigned rows, const char* what)
{
    const orv::cParticleVertex* v = pool.GetVertices();
    int q = 0;
    for (unsigned i = 0; i < pool.GetCapacity() && q < pool.GetQuadCount(); ++i)
    {
        const cParticle& p = pool.GetParticle(i);
        if (p.fTimeLeft <= 0.0f) continue;
        const unsigned frame =
            columns * rows > 1 ? static_cast<unsigned>((p.fLife - p.fTimeLeft) * 25.0f) : 0;
        const float u0 = static_cast<float>(frame % columns) / columns,
                    v0 = 1.0f - (1.0f + static_cast<float>(frame / columns)) / rows;
        for (int k = 0; k < 6; ++k)
        {
            const orv::cParticleVertex& c = v[6 * q + k];
            const float a = (c.u - u0) * columns, b = (c.v - v0) * rows;
            const vec3 at =
                p.vPos + pool.m_vRight * (p.fSize * (2 * a - 1)) + pool.m_vUp * (p.fSize * (2 * b - 1));
            EXPECT_NEAR(c.x, at.x, 1e-4) << what << " quad " << q << " corner " << k;
            EXPECT_NEAR(c.y, at.y, 1e-4) << what << " quad " << q << " corner " << k;
            EXPECT_NEAR(c.z, at.z, 1e-4) << what << " quad " << q << " corner " << k;
        }
        ++q;
    }
    EXPECT_EQ(q, pool.GetQuadCount()) << what;
}

class EffectsRenderTest : public orv_test::cRecordRenderTest
{
protected:
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        ASSERT_EQ(Init(), 0);
        ASSERT_TRUE(orv::CreateTextureManager());
        for (const char* name : c_Textures)
            new orv::cTexture(name, orv::cImage(orv::cImage::e_RGBA, 4, 4, 1));
        ResetParticleRandom();
    }
    void TearDown() override
    {
        DestroyParticleSystem(&m_Holder);
        orv::TextureManagerOnDeleteContext();
        orv::DestroyTextureManager();
        cRecordRenderTest::TearDown();
    }
    // The index of the first call starting with `what` after `from`; fails when there is none.
    int After(int from, const std::string& what)
    {
        const int at = Calls().Find(what, static_cast<size_t>(from + 1));
        EXPECT_GE(at, 0) << what << " after call " << from << "\n" << Calls().Dump();
        return at < 0 ? from : at;
    }

    cParticleHolder m_Holder;
};

TEST_F(EffectsRenderTest, TheParticlePassSetsItsStatesDrawsEachPoolAndRestores)
{
    ASSERT_TRUE(CreateParticleSystem(&m_Holder));
    cParticleSystem& system = *m_Holder.m_pSystem;
    // The shine texture is clamped, in its record and on the device.
    orv::cTexture* shine = orv::g_pTextureManager->GetByName("part_shine");
    EXPECT_EQ(shine->GetAddressMode(), D3DTADDRESS_CLAMP);
    EXPECT_EQ(shine->GetDeviceTexture()->m_nAddress, D3DTADDRESS_CLAMP);
    EXPECT_EQ(orv::g_pTextureManager->Default()->GetAddressMode(), D3DTADDRESS_WRAP);

    EmitSmoke(&m_Holder, 0.0f, 1.0f, 1.0f, vec3());
    EmitSparks(vec3(), &m_Holder, 8, 0.0f, 1.0f, 1.0f);
    std::unique_ptr<cShineHandle> sparkle = CreateShineEmitter(&m_Holder, 10.0f);
    std::unique_ptr<cEmitterHandle> tail = CreateTailEmitter(&m_Holder, 10.0f);
    system.Update(1.0f);
    system.Update(0.01f);
    // The view turns the camera: right is the first column of world x view, up the second.
    Render().SetTransform(orv::cRender::e_View, mat4().SetRotationZ(0.5f));
    Calls().Clear();
    system.Render();

    int at = After(-1, "SetRenderState(15, 1)"); // alpha test
    EXPECT_EQ(RenderState(D3DRS_ALPHAREF), 12u); // 0.05 x 255
    at = After(at, "SetRenderState(14, 0)");     // no depth writes
    at = After(at, "SetRenderState(137, 0)");    // no lighting
    at = After(at, "SetVertexShader(322)");      // position, colour, one texture pair
    at = After(at, "SetRenderState(20, 6)");     // inverse source alpha
    // Smoke and sparks, the empty pools bind and draw nothing; then the additive shine and tail.
    at = After(at, "DrawPrimitiveUP(4, 8, mem, 24)");
    at = After(at, "DrawPrimitiveUP(4, 16, mem, 24)");
    at = After(at, "SetRenderState(20, 2)");
    const int shineDraw =
        After(at, "DrawPrimitiveUP(4, " + std::to_string(2 * system.GetShine().GetQuadCount()));
    at = After(shineDraw, "DrawPrimitiveUP(4, " + std::to_string(2 * system.GetTail().GetQuadCount()));
    at = After(at, "SetVertexShader(274)");
    at = After(at, "SetRenderState(14, 1)");
    at = After(at, "SetRenderState(137, 1)");
    at = After(at, "SetTexture(0, null)");
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP"), 4u) << Calls().Dump();
    EXPECT_EQ(Calls().Count("SetTexture(0, tex#"), 4u);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(RenderState(D3DRS_ALPHATESTENABLE), 0u);

    // The axes reach the pools for the next update's billboards.
    const mat4& m = *Render().GetWorldView();
    EXPECT_EQ(system.GetSmoke().m_vRight, vec3(m(0, 0), m(1, 0), m(2, 0)));
    EXPECT_EQ(system.GetStar().m_vUp, vec3(m(0, 1), m(1, 1), m(2, 1)));
    sparkle->Release();
    tail->Release();
}

TEST_F(EffectsRenderTest, EachTextureIsReadAtItsFirstDrawAndTheNextQuadsCoverWhatShows)
{
    ASSERT_TRUE(CreateParticleSystem(&m_Holder));
    cParticleSystem& system = *m_Holder.m_pSystem;
    // One opaque texel at (5, 9) of 16 x 16: with the filter's reach, texels 4..6 by 8..10 show.
    orv::cImage speck(orv::cImage::e_RGBA, 16, 16, 1);
    std::fill(speck.GetLevel(0), speck.GetLevel(0) + speck.GetLevelBytes(0), 0);
    speck.GetLevel(0)[(9 * 16 + 5) * 4 + 3] = 255;
    system.GetSmoke().m_pTexture = new orv::cTexture("speck", speck);
    // No alpha at all: shows whole. Alpha in blocks: not read, drawn whole.
    system.GetFireTail().m_pTexture = new orv::cTexture("opaque", orv::cImage(orv::cImage::e_RGB, 8, 8, 1));
    system.GetExplosion().m_pTexture = new orv::cTexture("blocks", orv::cImage(orv::cImage::e_DXT5, 8, 8, 1));
    EmitSmoke(&m_Holder, 0.0f, 1.0f, 1.5f, vec3(1, 2, 3));
    std::unique_ptr<cEmitterHandle> fire = CreateFireTailEmitter(&m_Holder, 10.0f);
    EmitExplosion(&m_Holder, 2, 0.0f, 1.0f, 1.0f, vec3());
    system.Update(1.0f);
    Render().SetTransform(orv::cRender::e_View, mat4().SetRotationZ(0.5f) * mat4().SetRotationX(0.3f));
    Calls().Clear();
    system.Render();
    // Each texture with alpha in bytes once, empty pools' too (the speck and the four pictures of the
    // others); the next draw reads none.
    EXPECT_EQ(Calls().Count("Texture::LockRect"), 5u) << Calls().Dump();
    EXPECT_TRUE(system.GetSmoke().GetShape().IsRead());
    EXPECT_TRUE(system.GetFireTail().GetShape().IsRead());
    EXPECT_FALSE(system.GetExplosion().GetShape().IsRead());
    Calls().Clear();
    system.Render();
    EXPECT_EQ(Calls().Count("Texture::LockRect"), 0u);

    system.Update(0.01f);
    ExpectCornersOnTheirSquare(system.GetSmoke(), 1, 1, "smoke");
    ExpectCornersOnTheirSquare(system.GetFireTail(), 8, 4, "fire tail");
    ExpectCornersOnTheirSquare(system.GetExplosion(), 8, 4, "explosion");
    ASSERT_EQ(system.GetSmoke().GetQuadCount(), 4);
    const orv::cParticleVertex* smoke = system.GetSmoke().GetVertices();
    EXPECT_FLOAT_EQ(smoke[0].u, 4 / 16.f);
    EXPECT_FLOAT_EQ(smoke[0].v, 8 / 16.f);
    EXPECT_FLOAT_EQ(smoke[5].u, 7 / 16.f);
    EXPECT_FLOAT_EQ(smoke[5].v, 11 / 16.f);
    for (const cParticlePool* pool : {static_cast<const cParticlePool*>(&system.GetFireTail()),
                                      static_cast<const cParticlePool*>(&system.GetExplosion())})
    {
        ASSERT_GT(pool->GetQuadCount(), 0);
        EXPECT_FLOAT_EQ(pool->GetVertices()[5].u - pool->GetVertices()[0].u, 1 / 8.f) << "the whole cell";
        EXPECT_FLOAT_EQ(pool->GetVertices()[5].v - pool->GetVertices()[0].v, 1 / 4.f) << "the whole cell";
    }
    fire->Release();
}

TEST_F(EffectsRenderTest, AMissingShineTextureLeavesTheSharedStandInWrapping)
{
    orv::TextureManagerOnDeleteContext();
    orv::DestroyTextureManager();
    ASSERT_TRUE(orv::CreateTextureManager());
    orv::TextureManagerOnCreateContext();
    ASSERT_TRUE(CreateParticleSystem(&m_Holder));
    EXPECT_EQ(m_Holder.m_pSystem->GetShine().m_pTexture, orv::g_pTextureManager->Default());
    EXPECT_EQ(orv::g_pTextureManager->Default()->GetAddressMode(), D3DTADDRESS_WRAP);
}

TEST_F(EffectsRenderTest, MenuSmokeDrawsBlendedOnly)
{
    cMenuParticleHolder menu;
    ASSERT_TRUE(CreateMenuParticles(&menu));
    std::unique_ptr<cEmitterHandle> smoke = CreateMenuSmokeEmitter(&menu, 10.0f);
    menu.m_pSystem->Update(1.0f);
    menu.m_pSystem->Update(0.1f);
    Calls().Clear();
    menu.m_pSystem->Render();
    EXPECT_EQ(
        Calls().Count("DrawPrimitiveUP(4, " + std::to_string(2 * menu.m_pSystem->GetSmoke().GetQuadCount())),
        1u)
        << Calls().Dump();
    EXPECT_EQ(Calls().Count("SetRenderState(20, 2)"), 0u);
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), 1u);
    smoke.reset();
    DestroyMenuParticles(&menu);
}

TEST_F(EffectsRenderTest, WithoutARendererNothingIsDrawnAndNothingBreaks)
{
    ASSERT_TRUE(CreateParticleSystem(&m_Holder));
    EmitSmoke(&m_Holder, 0.0f, 1.0f, 1.0f, vec3());
    m_Holder.m_pSystem->Update(0.1f);
    m_Holder.m_pSystem->Update(0.1f);
    cPointerEffect pointer;
    pointer.Alloc();
    orv::cRender* render = orv::g_pRender;
    orv::g_pRender = nullptr;
    m_Holder.m_pSystem->Render();
    pointer.Render();
    orv::g_pRender = render;
    Calls().Clear();
    // With a renderer the pointer binds its texture (the stand-in here) and draws its one quad.
    Render().SetVertexFormat(orv::SpriteVertexFormat());
    pointer.Render();
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP(4, 2, mem, 20)"), 1u) << Calls().Dump();
}

} // namespace
