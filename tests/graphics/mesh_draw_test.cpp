/*
 * Checks the geometry of the wire box, wire sphere and 3D text, then how meshes, bodies, text and
 * quads reach the device. The shape tests call the builders directly and need no renderer. The
 * drawing tests run on a recording device and compare the logged draw calls and world transforms
 * as text, clearing the log before each step that is counted. Many of them set a world transform
 * first, to show that drawing builds on it and, for bodies and text, puts it back.
 */
#include "graphics/mesh_draw.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <utility>

#include "graphics/buffer_pool.h"
#include "render_test_util.h"
#include "resource_test_util.h"

namespace
{

using namespace d3d8gl;
using orv::cRender;
using orv::string;
using cSurface = cMesh::cSurface;

mat4 At(float x, float y, float z)
{
    return mat4().SetTranslationXYZ(x, y, z);
}

// The undirected segments a line strip draws.
std::set<std::pair<int, int>> Segments(const cSurface& s)
{
    // Each pair is stored smaller index first, so 3-1 and 1-3 count as one segment, and the set
    // drops segments drawn twice.
    std::set<std::pair<int, int>> out;
    for (size_t i = 1; i < s.m_Indices.size(); ++i)
        out.insert(std::minmax<int>(s.m_Indices[i - 1], s.m_Indices[i]));
    return out;
}

TEST(WireShapeTest, TheBoxStripPassesEveryEdge)
{
    cSurface box;
    EXPECT_TRUE(BuildBoxSurface(vec3(1, 2, 3), box, vec3(-1, -2, -3)));
    EXPECT_EQ(box.m_nPrimitive, cRender::e_LineStrip);
    ASSERT_EQ(box.m_Vertices.size(), 8u);
    ASSERT_EQ(box.m_Indices.size(), 17u);
    // Three edges meet at every corner, so one unbroken strip has to retrace some: 16 segments for
    // 12 edges.
    EXPECT_EQ(box.GetPrimitiveCount(), 16u);
    ASSERT_EQ(box.m_Frames.size(), 1u);
    // The 12 edges join corners that differ on exactly one axis.
    std::set<std::pair<int, int>> edges;
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
        {
            const vec3 d = box.m_Vertices[b].vPosition - box.m_Vertices[a].vPosition;
            // Each comparison counts as 0 or 1, so the sum is the number of axes on which the
            // corners differ; face diagonals give 2.
            if ((d.x != 0) + (d.y != 0) + (d.z != 0) == 1) edges.insert({a, b});
        }
    ASSERT_EQ(edges.size(), 12u);
    const std::set<std::pair<int, int>> drawn = Segments(box);
    for (const auto& e : edges)
        EXPECT_TRUE(drawn.count(e)) << "edge " << e.first << "-" << e.second;
    // Corner 6 is the maximum; its normal is the normalised maximum.
    EXPECT_EQ(box.m_Vertices[6].vPosition, vec3(1, 2, 3));
    EXPECT_NEAR(box.m_Vertices[6].vNormal.z, 3.0f / std::sqrt(14.0f), 1e-6f);
    EXPECT_NEAR(box.m_Vertices[0].vNormal.x, -1.0f / std::sqrt(14.0f), 1e-6f);
    EXPECT_EQ(box.m_vCentre, vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(box.m_fRadius, std::sqrt(14.0f));
}

TEST(WireShapeTest, TheSphereStripClosesItsRingsAndRunsEveryMeridian)
{
    cSurface sphere;
    EXPECT_TRUE(BuildSphereSurface(sphere, 2.0f));
    // Two poles and 6 rings of 8 make 50 vertices. The rings need 48 segments and the 8 meridians
    // 7 each, 104 in all, which takes 105 indices.
    ASSERT_EQ(sphere.m_Vertices.size(), 50u);
    ASSERT_EQ(sphere.m_Indices.size(), 105u);
    EXPECT_EQ(sphere.m_Indices.front(), 0);
    EXPECT_EQ(sphere.m_Indices.back(), 0);
    for (const cMesh::cVertex& v : sphere.m_Vertices)
        EXPECT_NEAR(v.vPosition.Length(), 2.0f, 1e-5f);
    EXPECT_EQ(sphere.m_Vertices[49].vPosition, vec3(0, 0, -2));
    const std::set<std::pair<int, int>> drawn = Segments(sphere);
    for (int j = 0; j < 8; ++j)
    {
        // Meridian j from the top pole through the six rings to the bottom pole...
        int previous = 0;
        for (int ring = 0; ring < 6; ++ring)
        {
            // Vertex 0 is the top pole, so ring 5 with j 7 is vertex 48, just before the bottom
            // pole 49. In the ring check below, (j + 1) % 8 closes the circle: in ring 0 vertex 8
            // joins vertex 1.
            const int v = 8 * ring + j + 1;
            EXPECT_TRUE(drawn.count(std::minmax(previous, v))) << "meridian " << j << " ring " << ring;
            previous = v;
        }
        EXPECT_TRUE(drawn.count(std::minmax(previous, 49))) << "meridian " << j;
        // ...and every ring's segment from vertex j to j + 1.
        for (int ring = 0; ring < 6; ++ring)
            EXPECT_TRUE(drawn.count(std::minmax(8 * ring + j + 1, 8 * ring + (j + 1) % 8 + 1)))
                << "ring " << ring << " segment " << j;
    }
    EXPECT_FLOAT_EQ(sphere.m_fRadius, 2.0f);
}

TEST(Text3DTest, GlyphsAreOneSizeWideAndOverlapByAQuarter)
{
    std::vector<cTextVertex> v;
    std::vector<uint16_t> i;
    // Glyphs advance by 0.75 of the size from a start at -0.25: 'A' spans -0.25 to 0.75 and 'b'
    // begins at 0.5.
    BuildText3D("Ab", 1.0f, vec3(1, 0, 0), vec3(0, 1, 0), v, i);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(i, (std::vector<uint16_t>{0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6}));
    EXPECT_EQ(v[0].vPosition, vec3(-0.25f, 0, 0));
    EXPECT_EQ(v[2].vPosition, vec3(0.75f, 1, 0));
    EXPECT_EQ(v[4].vPosition, vec3(0.5f, 0, 0));
    // 'A' is cell (1, 4) of the 16 x 16 grid, counted from the top.
    EXPECT_FLOAT_EQ(v[0].u, 1.0f / 16);
    // v runs from the bottom, so row 4 from the top spans 1 - 5/16 to 1 - 4/16.
    EXPECT_FLOAT_EQ(v[0].v, 11.0f / 16);
    EXPECT_FLOAT_EQ(v[2].u, 2.0f / 16);
    EXPECT_FLOAT_EQ(v[2].v, 12.0f / 16);

    // Bytes above 127 have glyphs of their own; the axes scale with the size.
    BuildText3D("\xE9", 2.0f, vec3(0, 0, 1), vec3(0, 1, 0), v, i);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].u, 9.0f / 16);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f / 16);
    EXPECT_EQ(v[2].vPosition, vec3(0, 2, 1.5f));

    // 20000 glyphs would need 80000 vertices, more than 16-bit indices reach. The text is cut at
    // 65536 / 4 = 16384 glyphs; the last quad begins at 65532 and its last index is 65532 + 2 =
    // 0xFFFE.
    BuildText3D(string(20000, 'x').c_str(), 1.0f, vec3(1, 0, 0), vec3(0, 1, 0), v, i);
    EXPECT_EQ(v.size(), 0x10000u);
    EXPECT_EQ(i.back(), 0xFFFE);
}

// Drawing on the recording device.
class MeshDrawTest : public orv_test::cRecordRenderTest
{
protected:
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        ASSERT_EQ(Init(), 0);
        m_pManagers.reset(new orv_test::cResourceManagers(m_Log));
        orv::cVertexFormat format;
        format.bPosition = format.bNormal = true;
        format.nTexCoords = 2;
        Render().SetVertexFormat(format);
        Clear();
    }
    void TearDown() override
    {
        m_pManagers.reset();
        cRecordRenderTest::TearDown();
    }
    // The world transforms sent, as the device log writes them.
    static std::vector<string> Worlds() { return Calls().Matching("SetTransform(256, "); }
    static string World(const mat4& m)
    {
        // 256 is Direct3D's number for the world transform. The result is compared as text, so it
        // must follow the log's number format exactly.
        string s = "SetTransform(256, [";
        char buf[32];
        for (int i = 0; i < 16; ++i)
        {
            std::snprintf(buf, sizeof(buf), i ? " %g" : "%g", double(m[i]));
            s += buf;
        }
        return s + "])";
    }

    std::unique_ptr<orv_test::cResourceManagers> m_pManagers;
};

TEST_F(MeshDrawTest, EachSurfaceDrawsAtItsAnimationFrame)
{
    cMesh* mesh = orv_test::MakeMesh("robot", {"arm", "head"});
    mesh->m_Surfaces[0].m_Frames = {At(1, 0, 0), At(2, 0, 0), At(3, 0, 0)};
    const mat4 world = At(0, 0, 10);

    cMesh::Draw(mesh, world, nullptr);
    EXPECT_EQ(Worlds(), (std::vector<string>{World(At(1, 0, 10)), World(world)}));
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitiveUP(4, 0, 3, 1, "), 2u) << Calls().Dump();

    cAnimations set;
    // One entry for two surfaces: 5 is held to the last of the arm's three frames, and the head,
    // without an entry, uses frame 0.
    set.m_SurfaceFrames = {5};
    Clear();
    cMesh::Draw(mesh, world, &set);
    EXPECT_EQ(Worlds(), (std::vector<string>{World(At(3, 0, 10)), World(world)}));
    // A negative frame counts as a huge one.
    set.m_SurfaceFrames = {-1, 0};
    Clear();
    cMesh::Draw(mesh, world, &set);
    EXPECT_EQ(Worlds().front(), World(At(3, 0, 10)));
    // The last surface's world stays set.
    EXPECT_EQ(Render().GetTransform(cRender::e_World), world);

    Clear();
    cMesh::Draw(nullptr, world, nullptr);
    // The default mesh draws like a null one: nothing reaches the device.
    cMesh::Draw(GetMeshes()->Default(), world, nullptr);
    cSurface::Draw(nullptr);
    EXPECT_TRUE(Calls().Calls().empty()) << Calls().Dump();
}

TEST_F(MeshDrawTest, SurfacesWithoutGeometryDrawInNeitherPath)
{
    ASSERT_TRUE(orv::CreateBufferManager());
    cMesh* mesh = orv_test::MakeMesh("crate", {"a", "faceless", "b", "hollow"});
    // One surface has vertices but no indices, the other indices but no vertices; either lack is
    // enough for it to be skipped.
    mesh->m_Surfaces[1].m_Indices.clear();
    mesh->m_Surfaces[3].m_Vertices.clear();
    mesh->m_Surfaces[3].m_Indices = {0, 1, 2};
    cMesh memory = *mesh; // copies draw from memory until uploaded
    mesh->CreateBuffers();
    Clear();
    cMesh::Draw(mesh, mat4(), nullptr);
    // From the pools: start index 3 for the second surface with geometry, base vertex 3.
    EXPECT_EQ(
        Calls().Matching("DrawIndexedPrimitive("),
        (std::vector<string>{"DrawIndexedPrimitive(4, 0, 3, 0, 1)", "DrawIndexedPrimitive(4, 0, 3, 3, 1)"}))
        << Calls().Dump();
    EXPECT_EQ(Calls().Count("SetIndices(ib#"), 2u) << Calls().Dump();
    Clear();
    cMesh::Draw(&memory, mat4(), nullptr);
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitiveUP("), 2u) << Calls().Dump();
    // Such surfaces are passed over before the draw call, not turned down by it with a message.
    EXPECT_FALSE(Logged("empty primitive")) << m_Log.All();
    orv::DestroyBufferManager();
}

TEST_F(MeshDrawTest, BodiesDrawAsWireShapesAndRestoreTheWorld)
{
    const mat4 saved = At(0, 0, 5);
    Render().SetTransform(cRender::e_World, saved);
    Clear();
    // The body's place is relative to the world already set, so z becomes 3 + 5 = 8. The scale
    // comes first in the product, so it does not stretch that offset.
    cBody::Draw(GetBodies()->Default(), At(1, 2, 3));
    EXPECT_EQ(Worlds(),
              (std::vector<string>{World(mat4().SetScaling(10, 10, 10) * At(1, 2, 8)), World(saved)}));
    // The sphere: one strip of 104 segments over 50 vertices.
    EXPECT_EQ(Calls().Matching("DrawIndexedPrimitiveUP(").size(), 1u);
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitiveUP(3, 0, 50, 104, "), 1u) << Calls().Dump();
    EXPECT_EQ(Render().GetTransform(cRender::e_World), saved);

    // A box is scaled to exactly its extent, after its frame 0.
    cBody body;
    // The constructor hangs the box on the body, which is how Draw finds it.
    cBox* box = new cBox(&body, "crate", vec3(2, 4, 6));
    box->m_Frames = {At(0, 1, 0), At(9, 9, 9)};
    Render().SetTransform(cRender::e_World, mat4());
    Clear();
    cBody::Draw(&body, mat4());
    // The wire box reaches from -1 to 1, so the scale is half the extent (2, 4, 6). The second
    // frame plays no part.
    EXPECT_EQ(Worlds().front(), World(mat4().SetScaling(1, 2, 3) * At(0, 1, 0)));
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitiveUP(3, 0, 8, 16, "), 1u) << Calls().Dump();
}

TEST_F(MeshDrawTest, TextUsesTheSystemFontByNameAndLeavesBlendingOffAndDepthWritesOn)
{
    // The font is not in slot 3, as when one of the earlier system textures failed to load.
    orv_test::MakeTexture("gui_console0", 8, 8);
    orv::cTexture* font = orv_test::MakeTexture("font_system", 8, 8, true);
    orv_test::MakeTexture("gui_system", 8, 8);
    orv_test::MakeTexture("other", 8, 8);
    // Guards the setup: with the font in slot 3, a lookup by slot would pass as well.
    ASSERT_NE(orv::g_pTextureManager->GetAt(3), font);
    const orv::cVertexFormat format = Render().GetVertexFormat();
    const mat4 saved = At(0, 0, 5);
    Render().SetTransform(cRender::e_World, saved);
    Clear();
    DrawText3D("hi", 1.0f, vec3(1, 2, 3));
    EXPECT_EQ(Calls().Count("SetTexture(0, tex#"), 1u);
    Texture8* bound = nullptr;
    Render().GetDevice()->GetTexture(0, &bound);
    EXPECT_EQ(bound, font->GetDeviceTexture()->m_pTexture);
    // GetTexture added a reference, which has to be given back.
    if (bound) bound->Release();
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitiveUP(4, 0, 8, 4, "), 1u) << Calls().Dump();
    EXPECT_EQ(Worlds(), (std::vector<string>{World(At(1, 2, 8)), World(saved)}));
    // Both start at the opposite of the expected value, so a read that writes nothing fails the
    // test.
    DWORD blend = 1, zwrite = 0;
    Render().GetDevice()->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    Render().GetDevice()->GetRenderState(D3DRS_ZWRITEENABLE, &zwrite);
    EXPECT_EQ(blend, 0u);
    EXPECT_EQ(zwrite, 1u);
    // The earlier format must be back, or the next mesh's vertices would be read with the wrong
    // layout.
    EXPECT_EQ(Render().GetVertexFormat(), format);

    // Blending that was on before is off afterwards too.
    Render().SetBlend(D3DBLEND_ONE, D3DBLEND_ONE);
    DrawText3D("x", 1.0f, vec3());
    Render().GetDevice()->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    EXPECT_EQ(blend, 0u);
    Clear();
    // Empty and null text return before any state is touched, not merely before the draw call.
    DrawText3D("", 1.0f, vec3());
    DrawText3D(nullptr, 1.0f, vec3());
    EXPECT_TRUE(Calls().Calls().empty()) << Calls().Dump();
}

TEST_F(MeshDrawTest, WithoutTheFontTextBindsTheDefaultTexture)
{
    DrawText3D("a", 1.0f, vec3());
    Texture8* bound = nullptr;
    Render().GetDevice()->GetTexture(0, &bound);
    EXPECT_EQ(bound, orv::g_pTextureManager->Default()->GetDeviceTexture()->m_pTexture);
    if (bound) bound->Release();
}

TEST_F(MeshDrawTest, AQuadIsAStripOfTwoTriangles)
{
    DrawQuad(0, 0, 1, 1, 0, 0, 1, 1);
    // Primitive type 5 is a triangle strip, where each vertex after the second adds a triangle: 4
    // vertices give 2.
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitiveUP(5, 0, 4, 2, "), 1u) << Calls().Dump();
}

} // namespace
