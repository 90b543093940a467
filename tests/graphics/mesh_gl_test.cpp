// A mesh drawn with a material on the OpenGL device, read back from the frame. Needs a display.
#include "graphics/mesh_draw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gl_window_test_util.h"
#include "graphics/buffer_pool.h"
#include "graphics/render.h"
#include "platform/d3d8_gl.h"
#include "resource_test_util.h"

namespace
{

using orv::cRender;

constexpr int c_Size = 64; // the device's own window

using orv_test::cRGB;

// A cube from -1 to 1: four vertices of its own per face, u along the face seen from outside.
cMesh* MakeCube()
{
    cMesh* cube = new cMesh("cube", false);
    cMesh::cSurface s;
    s.m_strName = "box";
    s.m_nPrimitive = cRender::e_TriangleList;
    s.m_Frames.assign(1, mat4());
    // Per face: its normal axis and the directions of u and v on it.
    const vec3 faces[6][3] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& f : faces)
    {
        const uint16_t base = static_cast<uint16_t>(s.m_Vertices.size());
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners)
        {
            cMesh::cVertex v;
            v.vPosition = f[0] + f[1] * (2 * c[0] - 1) + f[2] * (2 * c[1] - 1);
            v.u = c[0];
            v.v = c[1];
            s.m_Vertices.push_back(v);
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            s.m_Indices.push_back(static_cast<uint16_t>(base + i));
    }
    s.ComputeNormals();
    s.ComputeBounds();
    cube->m_Surfaces.push_back(s);
    cube->UpdateBounds();
    cube->CreateBuffers();
    return cube;
}

class MeshGLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_bVideo = orv_test::InitVideo(); }

    void SetUp() override
    {
        ORV_SKIP_UNLESS(s_bVideo, "no display or video: " << SDL_GetError());
        m_bSetUp = true;
        m_OldFactory = d3d8gl::SetDirect3DFactory(nullptr);
        orv::CreateRender();
        ASSERT_EQ(orv::g_pRender->Init(orv::cRender::cSettings()), 0);
        orv::g_pRender->m_Viewport = recti(0, 0, c_Size, c_Size);
        ASSERT_TRUE(orv::CreateBufferManager());
        m_pManagers.reset(new orv_test::cResourceManagers(m_Log));
    }
    void TearDown() override
    {
        if (!m_bSetUp) return;
        m_pManagers.reset();
        orv::DestroyBufferManager();
        if (orv::g_pRender) orv::g_pRender->Free();
        orv::DestroyRender();
        d3d8gl::SetDirect3DFactory(m_OldFactory);
    }

    // The pixel at column x, row y from the top.
    cRGB Pixel(int x, int y) const
    {
        const size_t at = (static_cast<size_t>(y) * c_Size + x) * 4;
        return {m_Pixels[at + 2], m_Pixels[at + 1], m_Pixels[at]};
    }
    static bool Near(const cRGB& got, const cRGB& want)
    {
        return std::abs(got.r - want.r) <= 12 && std::abs(got.g - want.g) <= 12 &&
               std::abs(got.b - want.b) <= 12;
    }
    static std::string Text(const cRGB& c)
    {
        return std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b);
    }

    orv_test::cCaptureSink m_Log;
    std::unique_ptr<orv_test::cResourceManagers> m_pManagers;
    std::vector<d3d8gl::BYTE> m_Pixels;
    d3d8gl::Direct3DFactory m_OldFactory = nullptr;
    bool m_bSetUp = false;
    static bool s_bVideo;
};
bool MeshGLTest::s_bVideo = false;

TEST_F(MeshGLTest, ATexturedCubeIsLitFromTheLightsSide)
{
    // The texture: yellow where u < 0.5, cyan beyond.
    orv::cImage image;
    image.Create(1, 8, orv::cImage::e_RGB, 8);
    for (int i = 0; i < 64; ++i)
    {
        uint8_t* p = image.GetLevel(0) + 3 * i;
        const bool left = i % 8 < 4;
        p[0] = left ? 255 : 0;
        p[1] = 255;
        p[2] = left ? 0 : 255;
    }
    new orv::cTexture("crate", image, false);
    cMaterial* material = new cMaterial("crate");
    material->SetDiffuse("crate");
    GetMaterials()->Add(material);
    cMesh* cube = MakeCube();
    m_Log.entries.clear();

    // Turned about y so that two side faces show, one on each side of the centre; each face shows the
    // texture's two halves from its left to its right edge (columns 14..31 and 32..50).
    const struct
    {
        float light; // x of the light's direction
        int yellow, cyan, dark;
    } cases[] = {
        {-1.0f, 37, 47, 20}, // shining towards -x: the right face is lit
        {1.0f, 16, 26, 42},  // towards +x: the left one
    };
    cRender& render = *orv::g_pRender;
    for (const auto& c : cases)
    {
        ASSERT_EQ(render.Begin(), 0);
        render.SetClearColor(0, 0, 0, 1);
        render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
        render.SetDepthTest(true);
        render.SetTransform(cRender::e_Projection, mat4().SetPerspective(0.7853982f, 1.0f, 1.0f, 20.0f));
        render.SetTransform(cRender::e_View, mat4().SetLookAt(vec3(0, 1, 0), vec3(0, 0, 0), vec3(0, 0, 6)));
        orv::cVertexFormat format;
        format.bPosition = format.bNormal = true;
        format.nTexCoords = 2;
        render.SetVertexFormat(format);
        orv::cRender::cLight light;
        light.r = light.g = light.b = 1.0f;
        light.vPosition = vec3(c.light, 0, 0);
        render.SetLight(light, 0);
        SetMeshColor(1, 1, 1);
        ApplyMaterial(material, 0);
        cMesh::Draw(cube, mat4().SetRotationY(0.7853982f), nullptr);
        render.End();
        unsigned w = 0, h = 0;
        ASSERT_TRUE(d3d8gl::ReadBackBuffer(render.GetDevice(), m_Pixels, w, h));
        ASSERT_EQ(w, static_cast<unsigned>(c_Size));
        ASSERT_EQ(h, static_cast<unsigned>(c_Size));
        render.SwapBuffers();

        // The lit face at 45 degrees to the light: 255 x 0.707 where the texture has the channel.
        const cRGB yellow = Pixel(c.yellow, 32), cyan = Pixel(c.cyan, 32), dark = Pixel(c.dark, 32);
        EXPECT_TRUE(Near(yellow, {180, 180, 0})) << "light " << c.light << ", yellow: " << Text(yellow);
        EXPECT_TRUE(Near(cyan, {0, 180, 180})) << "light " << c.light << ", cyan: " << Text(cyan);
        // The other face turns away from the light; the background stays black.
        EXPECT_TRUE(Near(dark, {0, 0, 0})) << "light " << c.light << ", dark: " << Text(dark);
        EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 0}));
    }
    EXPECT_EQ(m_Log.All().find("warning"), std::string::npos) << m_Log.All();
}

} // namespace
