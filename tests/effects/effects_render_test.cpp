// What the particle passes and the effects send to the device, on the recording device.
#include <gtest/gtest.h>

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
