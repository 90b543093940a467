// Every particle pool drawn on the OpenGL device in a real window (needs a display; skipped without).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/engine_managers.h"
#include "effects/particle_creators.h"
#include "effects/particle_system.h"
#include "graphics/gl_window_test_util.h"
#include "graphics/image.h"
#include "graphics/texture.h"

namespace
{

using orv::cRender;

class ParticlesGLTest : public orv_test::cGLWindowTest
{
protected:
    void SetUp() override
    {
        cGLWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        OpenWindow("particles");
        ASSERT_EQ(orv::g_pRender->Init(cRender::cSettings()), 0) << m_Log.All();
        ASSERT_TRUE(orv::CreateTextureManager());
        // Opaque white pictures, so what shows is the particles' own colour.
        orv::cImage white(orv::cImage::e_RGBA, 8, 8, 1);
        for (unsigned i = 0; i < white.GetLevelBytes(0); ++i)
            white.GetLevel(0)[i] = 0xFF;
        for (const char* name : {"part_smoke", "part_shine", "part_firetail", "part_spark", "part_explosion",
                                 "part_star", "part_tail"})
            new orv::cTexture(name, white);
        ResetParticleRandom();
        ASSERT_TRUE(CreateParticleSystem(&m_Holder));
        m_bReady = true;
    }
    void TearDown() override
    {
        if (m_bReady)
        {
            DestroyParticleSystem(&m_Holder);
            orv::TextureManagerOnDeleteContext();
            orv::DestroyTextureManager();
        }
        cGLWindowTest::TearDown();
    }

    // One frame of the particles in a 20 x 15 box about the origin, on black; the lit pixels.
    int DrawFrame()
    {
        cRender& render = *orv::g_pRender;
        EXPECT_EQ(render.Begin(), 0);
        render.SetClearColor(0, 0, 0, 1);
        render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
        render.SetTransform(cRender::e_Projection, mat4().SetOrtho(-10, 10, -7.5f, 7.5f, -100, 100));
        render.SetTransform(cRender::e_View, mat4());
        render.SetTransform(cRender::e_World, mat4());
        render.SetCulling(false);
        m_Holder.m_pSystem->Render();
        // The GL device checks for errors only when it makes objects.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        render.End();
        render.SwapBuffers();
        recti area;
        std::unique_ptr<uint8_t[]> pixels = render.ReadFrontBuffer(&area);
        if (!pixels) return -1;
        int lit = 0;
        for (int i = 0; i < area.w * area.h; ++i)
            lit += pixels[i * 3] + pixels[i * 3 + 1] + pixels[i * 3 + 2] > 96;
        return lit;
    }

    cParticleHolder m_Holder;
    bool m_bReady = false;
};

TEST_F(ParticlesGLTest, ABurstOfEachPoolShows)
{
    cParticleSystem& system = *m_Holder.m_pSystem;
    struct Case
    {
        const char* pool;
        std::function<void()> emit;
    };
    std::unique_ptr<cEmitterHandle> handle;
    std::unique_ptr<cShineHandle> shine;
    const Case cases[] = {
        {"smoke", [&] { EmitSmoke(&m_Holder, 0.0f, 1.0f, 1.0f, vec3()); }},
        {"shine",
         [&]
         {
             shine = CreateShineEmitter(&m_Holder, 30.0f);
             shine->SetRadius(4.0f);
         }},
        {"fire tail", [&] { handle = CreateFireTailEmitter(&m_Holder, 30.0f); }},
        {"spark", [&] { EmitSparks(vec3(), &m_Holder, 10, 0.0f, 1.0f, 1.0f); }},
        {"explosion", [&] { EmitExplosion(&m_Holder, 4, 0.0f, 1.0f, 1.0f, vec3()); }},
        {"star", [&] { handle = CreateEmitter(&system.GetStar(), 30.0f); }},
        {"tail", [&] { handle = CreateTailEmitter(&m_Holder, 30.0f); }},
    };
    for (const Case& c : cases)
    {
        system.Clear();
        EXPECT_EQ(DrawFrame(), 0) << c.pool; // nothing out: black, and the camera axes are stored
        c.emit();
        system.Update(0.5f);
        system.Update(0.01f);
        EXPECT_GT(DrawFrame(), 20) << c.pool << "\n" << m_Log.All();
        handle.reset();
        shine.reset();
    }
    EXPECT_GT(orv::g_pRender->GetLastFrameStats().nCalls, 0);
}

} // namespace
