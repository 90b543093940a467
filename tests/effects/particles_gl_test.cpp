// Every particle pool drawn on the OpenGL device in a real window (needs a display; skipped without),
// and the quads cut to what their texture can show against whole ones: the same pixels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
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

// A picture of `levels` levels, row by row from v = 0: colour from the place, alpha from `alpha`.
orv::cTexture* Picture(const char* name, unsigned width, unsigned height, unsigned levels,
                       const std::function<int(unsigned level, int x, int y)>& alpha)
{
    orv::cImage image(orv::cImage::e_RGBA, width, height, levels);
    for (unsigned level = 0; level < image.m_LevelCount; ++level)
    {
        const unsigned w = std::max(1u, width >> level), h = std::max(1u, height >> level);
        uint8_t* p = image.GetLevel(level);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                uint8_t* texel = p + (y * w + x) * 4;
                texel[0] = static_cast<uint8_t>(x * 255 / w);
                texel[1] = static_cast<uint8_t>(y * 255 / h);
                texel[2] = static_cast<uint8_t>(90 + 40 * level);
                texel[3] = static_cast<uint8_t>(
                    std::clamp(alpha(level, static_cast<int>(x), static_cast<int>(y)), 0, 255));
            }
    }
    return new orv::cTexture(name, image);
}

// A soft round blob: opaque in the middle, clear beyond `radius` texels from (cx, cy).
int Blob(int x, int y, float cx, float cy, float radius)
{
    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
    return static_cast<int>((1.0f - d / radius) * 400.0f);
}

// The area of the quads an update built, in world units.
double QuadArea(const cQuadArray& pool)
{
    double area = 0;
    const orv::cParticleVertex* v = pool.GetVertices();
    for (int q = 0; q < pool.GetQuadCount(); ++q, v += 6)
        for (int t = 0; t < 2; ++t)
        {
            const orv::cParticleVertex &a = v[t * 3], &b = v[t * 3 + 1], &c = v[t * 3 + 2];
            const vec3 n =
                Cross(vec3(b.x, b.y, b.z) - vec3(a.x, a.y, a.z), vec3(c.x, c.y, c.z) - vec3(a.x, a.y, a.z));
            area += 0.5 * std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
        }
    return area;
}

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

    // One frame of a pool drawn as the particle pass draws it, over a clear colour; the frame's pixels.
    std::unique_ptr<uint8_t[]> DrawPool(const cQuadArray* pool, bool additive, const mat4& view, recti& area)
    {
        cRender& render = *orv::g_pRender;
        EXPECT_EQ(render.Begin(), 0);
        render.SetClearColor(0.3f, 0.4f, 0.5f, 1);
        render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
        render.SetTransform(cRender::e_Projection, mat4().SetOrtho(-10, 10, -7.5f, 7.5f, -100, 100));
        render.SetTransform(cRender::e_View, view);
        render.SetTransform(cRender::e_World, mat4());
        render.SetCulling(false);
        render.SetMaterialColor(1, 1, 1, 1);
        render.SetAlphaTest(d3d8gl::D3DCMP_GREATER, 0.05f);
        render.SetDepthWrite(false);
        render.SetLighting(false);
        render.SetVertexFormat(orv::ParticleVertexFormat());
        render.SetBlend(d3d8gl::D3DBLEND_SRCALPHA,
                        additive ? d3d8gl::D3DBLEND_ONE : d3d8gl::D3DBLEND_INVSRCALPHA);
        if (pool)
        {
            render.SetTexture(pool->m_pTexture->GetDeviceTexture());
            pool->Draw();
        }
        render.SetVertexFormat(orv::MeshVertexFormat());
        render.SetDepthWrite(true);
        render.SetLighting(true);
        render.SetTexture(nullptr);
        render.SetBlend(0, 0);
        render.SetAlphaTest(0, 0.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        render.End();
        render.SwapBuffers();
        return render.ReadFrontBuffer(&area);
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

TEST_F(ParticlesGLTest, CutQuadsShowTheSamePixelsAsWholeOnes)
{
    // A blob off the centre with a speck on the right edge, whose filter reach comes round the repeat.
    orv::cTexture* puff =
        Picture("puff", 32, 32, 1,
                [](unsigned, int x, int y) { return x == 31 && y == 6 ? 220 : Blob(x, y, 13, 18, 9); });
    // 8 x 4 frames of 16 x 16, the top row first: blobs growing frame by frame, every fifth frame
    // clear, and frame 9 with a texel on its cell's right border, which the filter brings into frame 10.
    orv::cTexture* atlas = Picture("atlas", 128, 64, 1,
                                   [](unsigned, int x, int y)
                                   {
                                       const int column = x / 16, frame = (3 - y / 16) * 8 + column,
                                                 cx = x % 16, cy = y % 16;
                                       if (frame % 5 == 4) return 0;
                                       if (frame == 9 && cx == 15 && cy == 3) return 255;
                                       return Blob(cx, cy, 8, 7, 1.5f + frame * 0.2f);
                                   });
    // Mip levels of their own: a small spot on the top level, alpha elsewhere further down, which a
    // small quad samples.
    orv::cTexture* mipped = Picture("mipped", 32, 32, 6,
                                    [](unsigned level, int x, int y)
                                    {
                                        const float scale = 1.0f / static_cast<float>(1 << level);
                                        if (level == 2 && x == 6 && y == 5) return 255;
                                        return level < 3 ? Blob(x, y, 8 * scale, 8 * scale, 6 * scale) : 0;
                                    });
    // A streak along u, as the shine's is, clamped.
    orv::cTexture* streak =
        Picture("streak", 32, 32, 1,
                [](unsigned, int x, int y) { return x > 3 && x < 22 ? 255 - std::abs(y - 15) * 60 : 0; });
    streak->SetAddressMode(d3d8gl::D3DTADDRESS_CLAMP);

    // A pool with its emitter, not yet run, and its update.
    struct cRun
    {
        std::shared_ptr<cQuadArray> pool;
        std::function<void(float)> update;
    };
    auto run = [](auto* pool)
    {
        std::shared_ptr<std::remove_pointer_t<decltype(pool)>> p(pool);
        return cRun{p, [p](float dt) { p->Update(dt); }};
    };
    struct Case
    {
        const char* what;
        std::function<cRun()> make;
        bool additive;
    };
    std::unique_ptr<cEmitterHandle> handle;
    std::unique_ptr<cShineHandle> shine;
    auto plain =
        [&](cParticlePool* pool, orv::cTexture* texture, float sizeMin, float sizeMax, float rate = 60.0f)
    {
        pool->m_pTexture = texture;
        handle = CreateEmitter(pool, rate);
        handle->SetLife(2.0f, 3.0f);
        handle->SetSize(sizeMin, sizeMax);
        handle->SetRadius(8.0f);
        handle->SetVelocity(vec3(-1, -1, -1), vec3(1, 1, 1));
        return run(pool);
    };
    auto atlased = [&](auto* pool)
    {
        pool->SetAtlas(8, 4);
        pool->m_pTexture = atlas;
        handle = CreateEmitter(pool, 40.0f);
        handle->SetLife(1.28f, 1.28f);
        handle->SetSize(0.5f, 3.0f);
        handle->SetRadius(8.0f);
        return run(pool);
    };
    const Case cases[] = {
        {"plain", [&] { return plain(new cParticlePool(400), puff, 0.3f, 4.0f); }, false},
        {"atlas", [&] { return atlased(new cAtlasPool(400)); }, false},
        {"spark", [&] { return atlased(new cSparkPool(400)); }, false},
        // Quads of 8 to 24 pixels over 32 texels sample the levels below the top one.
        {"mip levels", [&] { return plain(new cParticlePool(400), mipped, 0.2f, 0.6f, 400.0f); }, false},
        {"shine",
         [&]
         {
             auto* pool = new cShinePool(400);
             pool->m_pTexture = streak;
             shine = std::make_unique<cShineHandle>(pool->AddEmitter(), 80.0f);
             shine->SetRadius(5.0f);
             return run(pool);
         },
         true},
    };
    for (const Case& c : cases)
    {
        // A view turned about z and tilted, so the quads stand at an angle on the screen and the
        // sparks' fall shows.
        const mat4 view = mat4().SetRotationZ(0.4f) * mat4().SetRotationX(0.6f);
        recti clearArea, wholeArea, cutArea;
        std::unique_ptr<uint8_t[]> clear = DrawPool(nullptr, c.additive, view, clearArea);
        std::unique_ptr<uint8_t[]> frames[2];
        double areas[2] = {};
        for (int cut = 0; cut < 2; ++cut)
        {
            ResetParticleRandom();
            const cRun r = c.make();
            cQuadArray* pool = r.pool.get();
            pool->m_vRight = vec3(view(0, 0), view(1, 0), view(2, 0));
            pool->m_vUp = vec3(view(0, 1), view(1, 1), view(2, 1));
            if (cut) pool->FitShape(0.05f);
            ASSERT_EQ(pool->GetShape().IsRead(), cut == 1) << c.what;
            // Particles of every age, so the atlas shows all its frames.
            for (int step = 0; step < 14; ++step)
                r.update(0.1f);
            ASSERT_GT(pool->GetQuadCount(), 20) << c.what;
            areas[cut] = QuadArea(*pool);
            frames[cut] = DrawPool(pool, c.additive, view, cut ? cutArea : wholeArea);
            handle.reset();
            shine.reset();
        }
        ASSERT_TRUE(clear && frames[0] && frames[1]) << c.what;
        ASSERT_EQ(wholeArea.w, cutArea.w);
        ASSERT_EQ(wholeArea.h, cutArea.h);
        // Another triangle interpolates the same texture coordinates with other float roundings, which
        // can move a filtered colour by one step; anything more is a different picture.
        int differ = 0, rounding = 0, shown = 0;
        for (int i = 0; i < wholeArea.w * wholeArea.h * 3; i += 3)
        {
            const uint8_t *a = &frames[0][i], *b = &frames[1][i], *k = &clear[i];
            int most = 0;
            for (int ch = 0; ch < 3; ++ch)
                most = std::max(most, std::abs(a[ch] - b[ch]));
            differ += most > 1;
            rounding += most == 1;
            shown += a[0] != k[0] || a[1] != k[1] || a[2] != k[2];
        }
        EXPECT_EQ(differ, 0) << c.what;
        EXPECT_LT(rounding, shown / 100 + 1) << c.what;
        EXPECT_GT(shown, 1000) << c.what << ": the particles show";
        EXPECT_LT(areas[1], areas[0] * 0.9) << c.what << ": the quads were cut";
    }
}

} // namespace
