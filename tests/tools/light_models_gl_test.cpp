// The generated models as light as their size on the screen allows: each shipped model against its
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
#include "catalogue.h"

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

    using cSurfaces = std::vector<const cMesh::cSurface*>;

    // The mesh of a .3ds file's bytes, read, given normals and uploaded as the model reader does it.
    const cMesh* Read(const std::vector<unsigned char>& bytes)
    {
        orv::cFile3DS* model = orv::OpenFile3DSBytes("{StaticPath}/former.3ds", bytes);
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
        return &mesh;
    }
    cSurfaces Built(const file3ds::cMeshDesc& desc)
    {
        file3ds::cFileDesc file;
        file.Meshes.push_back(desc);
        return All(Read(file3ds::Write(file)));
    }
    // The model of that path written by the catalogue (the named surfaces, all when none are named).
    cSurfaces Built(const catalogue::cCatalogue& c, const std::string& path, std::vector<const char*> names = {})
    {
        for (const catalogue::cCatalogue::cOutput& o : c.Outputs())
            if (o.strPath == path) return Named(Read(o.Bytes), names);
        ADD_FAILURE() << path << " not written";
        return {};
    }
    static cSurfaces All(const cMesh* mesh)
    {
        cSurfaces all;
        if (mesh)
            for (const cMesh::cSurface& s : mesh->m_Surfaces)
                all.push_back(&s);
        return all;
    }
    static cSurfaces Named(const cMesh* m, const std::vector<const char*>& names)
    {
        if (!m || names.empty()) return All(m);
        cSurfaces surfaces;
        for (const char* name : names)
        {
            const int i = m->FindSurface(name);
            EXPECT_GE(i, 0) << m->m_strName.c_str() << " " << name;
            if (i >= 0) surfaces.push_back(&m->m_Surfaces[static_cast<size_t>(i)]);
        }
        return surfaces;
    }
    cSurfaces Shipped(const char* mesh, std::vector<const char*> names = {})
    {
        const cMesh* m = GetMeshes()->GetByName(mesh);
        EXPECT_NE(m, GetMeshes()->Default()) << mesh;
        return Named(m, names);
    }
    static size_t Points(const cSurfaces& surfaces)
    {
        size_t n = 0;
        for (const cMesh::cSurface* s : surfaces)
            n += s->m_Vertices.size();
        return n;
    }

    // The surfaces at rest under the level scene's camera and lights with the material, over the
    // clear colour.
    void Draw(const cSurfaces& surfaces, const char* material, const mat4& world, orv::cImage& picture)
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
        for (const cMesh::cSurface* s : surfaces)
        {
            render.SetTransform(cRender::e_World, s->m_Frames.front() * world);
            cMesh::cSurface::Draw(s);
        }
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

// Turns the ball takes in play, spinning about any axis.
const struct
{
    vec3 axis;
    float angle;
} c_Spins[] = {{{0, 0, 1}, 0.0f}, {{1, 0, 0}, 0.7f}, {{0.3f, 1, 0.2f}, 2.1f}, {{1, 1, 1}, 4.0f}, {{0, 0.4f, 1}, 5.3f}};
// The ways a robot or a shell faces as it goes (about z), and the capsule's roll (about x).
const float c_Headings[] = {0.0f, 1.2f, 2.5f, 3.6f, 4.9f};
const float c_Rolls[] = {0.0f, 0.2f, 0.9f, 1.7f, 2.6f};

TEST_F(LightModelsGLTest, ShippedModelsShowAsTheirDenserBuildsAtTheirLargest)
{
    Load();
    ASSERT_FALSE(HasFatalFailure());
    catalogue::cCatalogue former;
    catalogue::AddRobots(former, {0.05f, 0.06f});
    catalogue::AddObjects(former, {1.0f});
    std::vector<mat4> spins, headings, rolls;
    for (const auto& s : c_Spins)
        spins.push_back(mat4().SetRotationAxis(vec3(s.axis).Normalize(), s.angle));
    for (float h : c_Headings)
        headings.push_back(mat4().SetRotationZ(h));
    for (float r : c_Rolls)
        rolls.push_back(mat4().SetRotationX(r));
    const struct
    {
        const char* what;
        cSurfaces shipped, former;
        const char* material;
        float scale;  // the largest the game draws it
        vec3 at;      // the nearest place to the camera it reaches
        const std::vector<mat4>& turns;
    } cases[] = {
        // The enlarged ball at the bottom of the screen.
        {"ball", Shipped("ball", {"normal"}), Built(shapes::MakeSphere("normal", vec3(), 0.75f, 10, 16)), "ball",
         1.4f, vec3(0, -31, 0), spins},
        // Robots walking next to the bat.
        {"guard", Shipped("rob01"), Built(former, "model/robot/rob01.3ds"), "rob01", 1.0f, vec3(-4, -28, 0), headings},
        {"provider", Shipped("rob02"), Built(former, "model/robot/rob02.3ds"), "rob02", 1.0f, vec3(4, -28, 0), headings},
        {"kamikaze", Shipped("rob03"), Built(former, "model/robot/rob03.3ds"), "rob03", 1.0f, vec3(0, -28, 0), headings},
        {"repairer", Shipped("rob04"), Built(former, "model/robot/rob04.3ds"), "rob04", 1.0f, vec3(0, -28, 0), headings},
        // What falls to the bat or is dropped on it, over the bat line.
        {"capsule", Shipped("bonus", {"border"}), Built(former, "model/bonus.3ds", {"border"}), "bonus", 1.0f,
         vec3(0, -30, 0), rolls},
        {"bomb", Shipped("bomb"), Built(former, "model/bomb.3ds"), "bomb", 1.0f, vec3(0, -30, 0), spins},
    };
    for (const auto& c : cases)
    {
        ASSERT_FALSE(c.shipped.empty()) << c.what;
        ASSERT_EQ(c.shipped.size(), c.former.size()) << c.what;
        EXPECT_LT(Points(c.shipped), Points(c.former)) << c.what;
        for (size_t i = 0; i < c.turns.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", turn " << i);
            mat4 world = mat4().SetScaling(c.scale, c.scale, c.scale) * c.turns[i];
            world.m[12] = c.at.x;
            world.m[13] = c.at.y;
            world.m[14] = c.at.z;
            orv::cImage light, dense;
            Draw(c.shipped, c.material, world, light);
            Draw(c.former, c.material, world, dense);
            const cDifference d = Compare(light, dense);
            EXPECT_GT(d.both, 400) << "the model shows";
            EXPECT_EQ(d.beyondPixel, 0) << "the silhouettes agree within a pixel";
            // The former ball differs from the ideal sphere by about as much (a mean of 4 to 5 steps, a
            // few pixels in a thousand beyond the bound); the robots differ by a step or less.
            EXPECT_LT(d.meanShade, 5.0) << "the shading agrees";
            EXPECT_LE(d.shadeAbove * 200, d.both) << "few pixels differ much";
        }
    }
}

} // namespace
