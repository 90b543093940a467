/*
 * Checks surfaces and whole meshes: primitive counts, normals, bounds, buffer filling, the mesh
 * manager and its dump. The surface tests build geometry by hand, run one compute method and
 * compare the fields it wrote. The mesh tests share a fixture whose resource managers write to a
 * captured log, so warnings and the dump are compared as exact text. Where preparing a mesh could
 * log something, the log is cleared before the call under test.
 */
#include "graphics/mesh.h"

#include <gtest/gtest.h>

#include "graphics/buffer_pool.h"
#include "resource_test_util.h"

namespace
{

using orv::cRender;
using orv::string;
using cSurface = cMesh::cSurface;

cSurface Surface(std::vector<vec3> positions, std::vector<uint16_t> indices,
                 int kind = cRender::e_TriangleList)
{
    cSurface s;
    s.m_nPrimitive = kind;
    s.m_Frames.assign(1, mat4());
    for (const vec3& p : positions)
    {
        cMesh::cVertex v;
        v.vPosition = p;
        s.m_Vertices.push_back(v);
    }
    s.m_Indices = std::move(indices);
    return s;
}

void ExpectVec(const vec3& got, const vec3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST(MeshSurfaceTest, PrimitiveCountsFollowTheKind)
{
    // Leftover indices that don't complete a primitive are dropped: a list of 7 gives 7 / 3 = 2
    // triangles. Strips reuse earlier indices, so 5 give 5 - 2 = 3 triangles and 17 give 16 lines.
    // The unknown kind 42 counts one per index, like points.
    const struct
    {
        int kind;
        size_t indices;
        unsigned want;
    } cases[] = {
        {cRender::e_TriangleList, 7, 2},  {cRender::e_TriangleList, 2, 0},
        {cRender::e_TriangleStrip, 2, 0}, {cRender::e_TriangleStrip, 5, 3},
        {cRender::e_TriangleFan, 4, 2},   {cRender::e_LineStrip, 1, 0},
        {cRender::e_LineStrip, 17, 16},   {cRender::e_LineList, 5, 2},
        {cRender::e_PointList, 5, 5},     {42, 4, 4},
    };
    for (const auto& c : cases)
    {
        cSurface s;
        s.m_nPrimitive = c.kind;
        s.m_Indices.assign(c.indices, 0);
        EXPECT_EQ(s.GetPrimitiveCount(), c.want) << "kind " << c.kind << ", " << c.indices << " indices";
    }
}

TEST(MeshSurfaceTest, NormalsAreSharedOnlyThroughSharedIndices)
{
    // A triangle in the xy plane, counter-clockwise seen from +z.
    cSurface one = Surface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    one.ComputeNormals();
    for (const cMesh::cVertex& v : one.m_Vertices)
        ExpectVec(v.vNormal, {0, 0, 1}, "single triangle");

    // Two faces folded along the x axis: one in the xy plane, one in the xz plane, sharing vertices 0, 1.
    const std::vector<vec3> p = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    cSurface shared = Surface(p, {0, 1, 2, 0, 1, 3});
    // The second face's normal is (1, 0, 0) x (0, 0, -1) = (0, 1, 0). Vertices 0 and 1 collect
    // both normals: (0, 1, 1) scaled to unit length is (0, 0.707, 0.707).
    shared.ComputeNormals();
    const float h = 1.0f / std::sqrt(2.0f);
    ExpectVec(shared.m_Vertices[0].vNormal, {0, h, h}, "shared 0");
    ExpectVec(shared.m_Vertices[1].vNormal, {0, h, h}, "shared 1");
    ExpectVec(shared.m_Vertices[2].vNormal, {0, 0, 1}, "shared 2");
    ExpectVec(shared.m_Vertices[3].vNormal, {0, 1, 0}, "shared 3");

    // The same faces with the edge duplicated at a seam: each vertex keeps its own face's normal.
    cSurface seam = Surface({p[0], p[1], p[2], p[0], p[1], p[3]}, {0, 1, 2, 3, 4, 5});
    seam.ComputeNormals();
    for (int i = 0; i < 3; ++i)
        ExpectVec(seam.m_Vertices[i].vNormal, {0, 0, 1}, "seam, first face");
    for (int i = 3; i < 6; ++i)
        ExpectVec(seam.m_Vertices[i].vNormal, {0, 1, 0}, "seam, second face");
}

TEST(MeshSurfaceTest, NormalsLeaveUnusedDegenerateAndOtherKindsAlone)
{
    // Vertex 3 belongs to no face, 4..6 form a face of no area, an index beyond the vertices is skipped.
    cSurface s = Surface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
                         {0, 1, 2, 4, 5, 6, 0, 1, 99});
    // A leftover value that must be gone afterwards: a vertex without a face ends at zero, not at
    // its old normal.
    s.m_Vertices[3].vNormal = vec3(9, 9, 9);
    s.ComputeNormals();
    ExpectVec(s.m_Vertices[0].vNormal, {0, 0, 1}, "used");
    ExpectVec(s.m_Vertices[3].vNormal, {0, 0, 0}, "unused");
    // A face of no area has a zero cross product; scaling that to unit length would divide by
    // zero, so the normal has to stay zero.
    ExpectVec(s.m_Vertices[4].vNormal, {0, 0, 0}, "degenerate");

    cSurface strip = Surface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, cRender::e_TriangleStrip);
    // For a strip nothing is written at all. The old 7 surviving shows that normals aren't even
    // reset to zero.
    strip.m_Vertices[0].vNormal = vec3(7, 0, 0);
    strip.ComputeNormals();
    ExpectVec(strip.m_Vertices[0].vNormal, {7, 0, 0}, "strip");
}

TEST(MeshSurfaceTest, BoundsReachTheFarthestVertexFromTheBoxCentre)
{
    cSurface point = Surface({{1, 2, 3}}, {});
    point.ComputeBounds();
    ExpectVec(point.m_vMin, {1, 2, 3}, "min");
    ExpectVec(point.m_vMax, {1, 2, 3}, "max");
    ExpectVec(point.m_vCentre, {1, 2, 3}, "centre");
    EXPECT_EQ(point.m_fRadius, 0.0f);

    // The box is (0..4, -1..1, 0..0); the farthest vertex from its centre (2, 0, 0) is (0, 1, 0).
    cSurface s = Surface({{4, 0, 0}, {0, 1, 0}, {3, -1, 0}}, {});
    s.ComputeBounds();
    ExpectVec(s.m_vMin, {0, -1, 0}, "min");
    ExpectVec(s.m_vMax, {4, 1, 0}, "max");
    ExpectVec(s.m_vCentre, {2, 0, 0}, "centre");
    EXPECT_FLOAT_EQ(s.m_fRadius, std::sqrt(5.0f));

    // The copy brings the computed bounds along, so zeros here show that an empty surface resets
    // them instead of keeping the old box.
    cSurface none = s;
    none.m_Vertices.clear();
    none.ComputeBounds();
    ExpectVec(none.m_vMax, {0, 0, 0}, "empty");
    EXPECT_EQ(none.m_fRadius, 0.0f);
}

class MeshTest : public ::testing::Test
{
protected:
    // Fills in just the bounds, without vertices, as UpdateBounds combines what the surfaces
    // already store. Real surfaces need ComputeBounds first.
    static cSurface Sphere(const vec3& centre, float radius)
    {
        cSurface s;
        s.m_vMin = centre - vec3(radius, radius, radius);
        s.m_vMax = centre + vec3(radius, radius, radius);
        s.m_vCentre = centre;
        s.m_fRadius = radius;
        return s;
    }

    orv_test::cCaptureSink m_Log;
    // Declared after the log it refers to, so it is built later and destroyed earlier, while the
    // log still exists.
    orv_test::cResourceManagers m_Managers{m_Log};
};

TEST_F(MeshTest, TheMeshSphereGrowsOnlyForSurfacesApartFromIt)
{
    cMesh apart;
    apart.m_Surfaces = {Sphere({0, 0, 0}, 1), Sphere({10, 0, 0}, 1)};
    apart.UpdateBounds();
    // The centres are 10 apart, so the radius is (10 + 1 + 1) / 2 = 6. The expected centre x is 5
    // x 10 / 11, about 4.545. The box is the union of both boxes.
    EXPECT_FLOAT_EQ(apart.m_fRadius, 6.0f);
    EXPECT_NEAR(apart.m_vCentre.x, 10.0f * 0.5f * (1.0f - 1.0f / 11.0f), 1e-5f);
    ExpectVec(apart.m_vMin, {-1, -1, -1}, "min");
    ExpectVec(apart.m_vMax, {11, 1, 1}, "max");

    // Overlapping spheres leave the mesh sphere as it is, though the second sticks out of it.
    cMesh overlap;
    // Here the centres are 1 apart and the radii add up to 2. The sphere is then the first
    // surface's, but the box still grows to take in both.
    overlap.m_Surfaces = {Sphere({0, 0, 0}, 1), Sphere({1, 0, 0}, 1)};
    overlap.UpdateBounds();
    ExpectVec(overlap.m_vCentre, {0, 0, 0}, "centre");
    EXPECT_FLOAT_EQ(overlap.m_fRadius, 1.0f);
    ExpectVec(overlap.m_vMax, {2, 1, 1}, "max");

    cMesh empty;
    empty.m_fRadius = 3.0f;
    empty.UpdateBounds();
    EXPECT_EQ(empty.m_fRadius, 3.0f);
}

TEST_F(MeshTest, BuffersHoldEverySurfaceWithGeometry)
{
    orv::CreateRender();
    ASSERT_TRUE(orv::CreateBufferManager());
    cMesh* mesh = orv_test::MakeMesh("crate", {"a", "empty", "b", "faceless"});
    // One surface loses everything, the other just its indices; lacking indices is enough to be
    // left out.
    mesh->m_Surfaces[1].m_Vertices.clear();
    mesh->m_Surfaces[1].m_Indices.clear();
    mesh->m_Surfaces[3].m_Indices.clear();
    m_Log.entries.clear();
    mesh->CreateBuffers();
    const cSurface& a = mesh->m_Surfaces[0];
    const cSurface& b = mesh->m_Surfaces[2];
    ASSERT_NE(a.m_pVertexBuffer, nullptr);
    ASSERT_NE(a.m_pIndexBuffer, nullptr);
    EXPECT_EQ(b.m_pVertexBuffer, a.m_pVertexBuffer);
    EXPECT_EQ(a.m_nBaseVertex, 0);
    // Surfaces share one buffer and differ by their offsets. b follows a's three vertices and
    // three indices directly, with no gap for the skipped surface.
    EXPECT_EQ(b.m_nBaseVertex, 3);
    EXPECT_EQ(b.m_nStartIndex, 3);
    // Empty surfaces take no room and stay unbuffered.
    for (int i : {1, 3})
    {
        EXPECT_EQ(mesh->m_Surfaces[i].m_pVertexBuffer, nullptr) << i;
        EXPECT_EQ(mesh->m_Surfaces[i].m_pIndexBuffer, nullptr) << i;
    }
    // Six vertices at 32 bytes (position 12, normal 12, texture coordinates 8) make 192. Counting
    // the faceless surface's vertices would give 288.
    EXPECT_EQ(orv::g_pBufferManager->GetVertexPools()[0]->nUsed, 6u * 32);
    EXPECT_EQ(m_Log.entries, (std::vector<string>{
                                 "warning cMesh: CreateBuffers: surface empty of mesh crate is empty\n",
                                 "warning cMesh: CreateBuffers: surface faceless of mesh crate is empty\n"}));
    orv::DestroyBufferManager();
    orv::DestroyRender();
}

TEST_F(MeshTest, TheManagerHasItsDefaultAndIsMadeOnce)
{
    cMeshManager* meshes = GetMeshes();
    const cMesh* unnamed = meshes->Default();
    EXPECT_EQ(unnamed->m_strName, "unnamed");
    EXPECT_TRUE(unnamed->m_Surfaces.empty());
    EXPECT_EQ(meshes->GetByName("nothing"), unnamed);
    // The second call keeps the existing manager; replacing it would leave earlier pointers such
    // as meshes dangling.
    CreateMeshManager();
    EXPECT_EQ(GetMeshes(), meshes);
    EXPECT_EQ(m_Log.All(), "warning CreateMeshManager: Already exist\n");
}

TEST_F(MeshTest, TheDumpCountsMeshesSurfacesAndSizes)
{
    GetMeshes()->Dump();
    EXPECT_EQ(
        m_Log.entries,
        (std::vector<string>{
            "Meshes.\n", "  +----+------------------------------------------------------------+\n",
            "  |  N |                                                 count:   0 |\n",
            "  +----+--------------------------+-------+-------+------+----------+-----------+-----------+\n",
            "  Total Size: 0 kb\n"}));

    // 48 vertices and 48 indices: 1632 bytes.
    cMesh* mesh = orv_test::MakeMesh("crate", {"lid", "box"}, 2);
    // The mesh now has 3 + 45 = 48 vertices and as many indices: 48 x 32 + 48 x 2 = 1632 bytes and
    // 48 / 3 = 16 faces. Sizes are cut to whole kilobytes, so 1632 shows as 1 and lid's 102 bytes
    // as 0.
    mesh->m_Surfaces[1].m_Vertices.resize(45);
    mesh->m_Surfaces[1].m_Indices.resize(45);
    m_Log.entries.clear();
    GetMeshes()->Dump();
    ASSERT_EQ(m_Log.entries.size(), 12u) << m_Log.All();
    EXPECT_EQ(m_Log.entries[2], "  |  N |                                                 count:   1 |\n");
    EXPECT_EQ(
        m_Log.entries[4],
        "  |  1 |                crate( 2) | verts | faces | mats | size(kb) |           |           |\n");
    EXPECT_EQ(
        m_Log.entries[6],
        "  |    |  0.                  lid |     3 |     1 |    2 |        0 | 0x      0 | 0x      0 |\n");
    EXPECT_EQ(
        m_Log.entries[9],
        "  |    | -->                      |    48 |    16 |    2 |        1 |           |           |\n");
    EXPECT_EQ(m_Log.entries[11], "  Total Size: 1 kb\n");
}

} // namespace
