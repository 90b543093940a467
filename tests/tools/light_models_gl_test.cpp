// The generated models as light as their size on the screen allows: each shipped surface against its
// denser former build, both drawn at the largest size the model reaches in play (the nearest place of
// the field under the nearest level camera, enlarged by its bonus where it has one) with the level's
// lights and the model's own material on the OpenGL device. The silhouettes agree within a pixel and
// the shading where both cover stays within a few steps. Needs a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/bit_stream.h"
#include "fixtures/loaded_data_gl.h"
#include "graphics/data_manager_middle.h"
#include "graphics/file3ds.h"
#include "graphics/file3ds_writer.h"
#include "graphics/material.h"
#include "graphics/mesh_draw.h"
#include "graphics/mesh_manager.h"
#include "graphics/model_cache.h"
#include "effects/effect_formats.h"
#include "graphics/model_shapes.h"

namespace
{

using orv::cRender;

// How two pictures of one model differ.
struct cDifference
{
    int onlyOne = 0;      // pixels covered by one picture only
    int beyondPixel = 0;  // of those, pixels with no pixel of the other's cover within one pixel
    int both = 0;         // pixels covered by both
    // Where both cover: the mean of each pixel's least colour difference to the other's pixels within
    // one pixel (largest channel), and the pixels where it is above the bound.
    double meanShade = 0;
    int shadeAbove = 0;
};

class LightModelsGLTest : public orv_test::cLoadedDataGLTest
{
protected:
    static constexpr uint8_t c_Clear[3] = {255, 0, 255};
    static constexpr int c_ShadeBound = 48;

    LightModelsGLTest()
    {
        m_nWidth = 1024;
        m_nHeight = 768;
    }
    void FreeTestObjects() override { m_Built.clear(); }

    // The mesh of a described surface, read, given normals and uploaded as the model reader does it.
    const cMesh::cSurface* Build(const file3ds::cMeshDesc& desc)
    {
        file3ds::cFileDesc file;
        file.Meshes.push_back(desc);
        orv::cFile3DS* model = orv::OpenFile3DSBytes("{StaticPath}/reference.3ds", file3ds::Write(file));
        EXPECT_NE(model, nullptr);
        if (!model) return nullptr;
        m_Built.push_back(std::make_unique<cMesh>());
        cMesh& mesh = *m_Built.back();
        cDataManagerMiddle::ReadMesh3DS(&mesh, model);
        cDataManagerMiddle::CloseFile3DS(model);
        orv::cBitStream cache;
        ComputeModelCache(mesh, cache);
        mesh.UpdateBounds();
        mesh.CreateBuffers();
        EXPECT_EQ(mesh.GetSurfaceCount(), 1u);
        return mesh.GetSurfaceCount() == 1 ? &mesh.m_Surfaces[0] : nullptr;
    }
    const cMesh::cSurface* Shipped(const char* mesh, const char* surface)
    {
        const cMesh* m = GetMeshes()->GetByName(mesh);
        EXPECT_NE(m, GetMeshes()->Default()) << mesh;
        const int i = m->FindSurface(surface);
        EXPECT_GE(i, 0) << mesh << " " << surface;
        return i < 0 ? nullptr : &m->m_Surfaces[static_cast<size_t>(i)];
    }

    // One surface under the level scene's camera and lights with the material, over the clear colour.
    void Draw(const cMesh::cSurface& surface, const char* material, const mat4& world, orv::cImage& picture)
    {
        cRender& render = *orv::g_pRender;
        ASSERT_EQ(render.Begin(), 0);
        render.SetClearColor(c_Clear[0] / 255.0f, c_Clear[1] / 255.0f, c_Clear[2] / 255.0f, 1);
        render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
        render.SetDepthTest(true);
        render.SetVertexFormat(orv::MeshVertexFormat());
        cScene* scene = GetScenes()->GetByName("level01");
        ASSERT_NE(scene, GetScenes()->Default());
        scene->SetCamera("camera");
        scene->Apply();
        SetMeshColor(1, 1, 1);
        ApplyMaterial(GetMaterials()->GetByName(material), 0);
        render.SetTransform(cRender::e_World, surface.m_Frames.front() * world);
        cMesh::cSurface::Draw(&surface);
        scene->DisableLights();
        render.End();
        ReadFrame(picture);
    }

    static bool Covered(const orv::cImage& p, int x, int y)
    {
        const uint8_t* c = PixelAt(p, x, y);
        return c[0] != c_Clear[0] || c[1] != c_Clear[1] || c[2] != c_Clear[2];
    }
    static bool CoveredNear(const orv::cImage& p, int x, int y)
    {
        const int w = static_cast<int>(p.GetLevelWidth(0)), h = static_cast<int>(p.GetLevelHeight(0));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h && Covered(p, x + dx, y + dy))
                    return true;
        return false;
    }
    // The least colour difference (largest channel) between a's pixel and b's pixels within one pixel
    // of it: a feature of the texture or of a highlight moved by a pixel counts as kept.
    static int NearestShade(const orv::cImage& a, const orv::cImage& b, int x, int y)
    {
        const int w = static_cast<int>(a.GetLevelWidth(0)), h = static_cast<int>(a.GetLevelHeight(0));
        int best = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int u = x + dx, v = y + dy;
                if (u < 0 || u >= w || v < 0 || v >= h || !Covered(b, u, v)) continue;
                int worst = 0;
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(int(PixelAt(a, x, y)[k]) - int(PixelAt(b, u, v)[k])));
                best = std::min(best, worst);
            }
        return best;
    }
    static cDifference Compare(const orv::cImage& a, const orv::cImage& b)
    {
        cDifference d;
        const int w = static_cast<int>(a.GetLevelWidth(0)), h = static_cast<int>(a.GetLevelHeight(0));
        double shade = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const bool inA = Covered(a, x, y), inB = Covered(b, x, y);
                if (inA != inB)
                {
                    ++d.onlyOne;
                    d.beyondPixel += !CoveredNear(inA ? b : a, x, y);
                    continue;
                }
                if (!inA) continue;
                ++d.both;
                const int worst = std::max(NearestShade(a, b, x, y), NearestShade(b, a, x, y));
                shade += worst;
                d.shadeAbove += worst > c_ShadeBound;
            }
        d.meanShade = d.both ? shade / d.both : 0;
        return d;
    }

    std::vector<std::unique_ptr<cMesh>> m_Built;
};

// Turns the model takes in play (the ball spins about any axis; the others face the way they go).
const struct
{
    vec3 axis;
    float angle;
} c_Turns[] = {{{0, 0, 1}, 0.0f}, {{1, 0, 0}, 0.7f}, {{0.3f, 1, 0.2f}, 2.1f}, {{1, 1, 1}, 4.0f}, {{0, 0.4f, 1}, 5.3f}};

TEST_F(LightModelsGLTest, ShippedSurfacesShowAsTheirDenserBuildsAtTheirLargest)
{
    Load();
    ASSERT_FALSE(HasFatalFailure());
    const struct
    {
        const char* what;
        const cMesh::cSurface* shipped;
        file3ds::cMeshDesc former;
        const char* material;
        float scale;  // the largest the game draws it
        vec3 at;      // the nearest place to the camera it reaches
    } cases[] = {
        // The enlarged ball at the bottom of the screen.
        {"ball", Shipped("ball", "normal"), shapes::MakeSphere("normal", vec3(), 0.75f, 10, 16), "ball", 1.4f,
         vec3(0, -31, 0)},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(c.shipped, nullptr) << c.what;
        const cMesh::cSurface* former = Build(c.former);
        ASSERT_NE(former, nullptr) << c.what;
        EXPECT_LT(c.shipped->m_Vertices.size(), former->m_Vertices.size()) << c.what;
        for (const auto& turn : c_Turns)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", turned by " << turn.angle);
            mat4 world = mat4().SetScaling(c.scale, c.scale, c.scale) * mat4().SetRotationAxis(vec3(turn.axis).Normalize(), turn.angle);
            world.m[12] = c.at.x;
            world.m[13] = c.at.y;
            world.m[14] = c.at.z;
            orv::cImage light, dense;
            Draw(*c.shipped, c.material, world, light);
            Draw(*former, c.material, world, dense);
            const cDifference d = Compare(light, dense);
            EXPECT_GT(d.both, 400) << "the model shows";
            EXPECT_EQ(d.beyondPixel, 0) << "the silhouettes agree within a pixel";
            // The former build differs from the ideal shape by about as much (a mean of 4 to 5 steps,
            // a few pixels in a thousand beyond the bound).
            EXPECT_LT(d.meanShade, 5.0) << "the shading agrees";
            EXPECT_LE(d.shadeAbove * 200, d.both) << "few pixels differ much";
        }
    }
}

} // namespace
