// Mesh objects of .3ds files as surfaces: vertices, faces, and the placements of their keyframes.
#include "graphics/mesh.h"
#include "model_test_util.h"

using namespace orv_test;

namespace
{

// Tension and the other fields keep their defaults; a test that wants them sets them on the key
// afterwards.
file3ds::cRotationKey FileTurn(int32_t frame, float angle)
{
    file3ds::cRotationKey k;
    k.nFrame = frame;
    k.vAxis = vec3(0, 0, 1);
    k.fAngle = angle;
    return k;
}

file3ds::cVectorKey KeyAt(int32_t frame, const vec3& v)
{
    file3ds::cVectorKey k;
    k.nFrame = frame;
    k.v = v;
    return k;
}

mat4 TurnZ(float angle)
{
    return mat4().SetRotationAxisXYZ(angle, 0, 0, 1);
}

} // namespace

// Writes a description to a .3ds file, opens it again and converts it, so the tests cover the trip
// through the file as well as the arithmetic.
class MeshConvertTest : public cModelTest
{
protected:
    // Converts the one-object file and returns its surface.
    cMesh::cSurface Convert(const file3ds::cMeshDesc& object)
    {
        file3ds::cFileDesc d;
        d.Meshes = {object};
        cOpen3DS f(Put("object.3ds", d));
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. After a failed open the result is an empty surface, which the size checks in the
        // tests catch.
        EXPECT_NE(f.p, nullptr) << m_Log.All();
        cMesh mesh;
        if (f.p)
        {
            EXPECT_EQ(cDataManagerMiddle::ReadMesh3DS(&mesh, f.p), 0);
        }
        return mesh.m_Surfaces.empty() ? cMesh::cSurface() : mesh.m_Surfaces[0];
    }
};

TEST_F(MeshConvertTest, VerticesFacesAndTextureCoordinatesCarryOver)
{
    file3ds::cMeshDesc m = SmallMesh("quad", 4, 2.0f);
    m.TexCoords = {{0.25f, 0.5f}, {1.0f, 0.75f}};
    const cMesh::cSurface s = Convert(m);
    EXPECT_EQ(s.m_strName, "quad");
    EXPECT_EQ(s.m_nPrimitive, orv::cRender::e_TriangleList);
    ASSERT_EQ(s.m_Vertices.size(), 4u);
    EXPECT_EQ(s.m_Vertices[3].vPosition, vec3(3, 1, 2));
    EXPECT_EQ(s.m_Vertices[1].u, 1.0f);
    EXPECT_EQ(s.m_Vertices[1].v, 0.75f);
    EXPECT_EQ(s.m_Vertices[2].u, 0.0f); // more vertices than texture coordinates
    EXPECT_EQ(s.m_Indices, (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));
}

TEST_F(MeshConvertTest, WithoutKeyframesTheObjectDrawsAtIdentity)
{
    file3ds::cMeshDesc m = SmallMesh("still");
    m.Axes[3] = vec3(4, 5, 6); // a local origin alone must not move it
    const cMesh::cSurface s = Convert(m);
    ASSERT_EQ(s.m_Frames.size(), 1u);
    EXPECT_EQ(s.m_Frames[0], mat4());
}

TEST_F(MeshConvertTest, RotationKeysAtZeroTenTwentyGiveTheHalfAngleAtFifteen)
{
    file3ds::cMeshDesc m = SmallMesh("spin");
    m.bNode = true;
    // Each key turns on from the one before. Frame 15 lies halfway between keys 10 and 20, so it
    // has 0.2 and 0.4 in full and half of 1.0; the tension on the last key must not shift that
    // half.
    m.Rotation = {FileTurn(0, 0.2f), FileTurn(10, 0.4f), FileTurn(20, 1.0f)};
    m.Rotation[2].fTension = 0.7f;
    m.Position = {KeyAt(0, vec3())};
    const cMesh::cSurface s = Convert(m);
    ASSERT_EQ(s.m_Frames.size(), 20u); // frames 0 to 19: the last key's frame itself is not stored
    // The file's angles are taken negated.
    EXPECT_TRUE(Near(s.m_Frames[15], TurnZ(-0.2f) * TurnZ(-0.4f) * TurnZ(-0.5f)));
    EXPECT_TRUE(Near(s.m_Frames[10], TurnZ(-0.2f) * TurnZ(-0.4f)));
}

TEST_F(MeshConvertTest, AMotionWithoutScaleKeysKeepsItsSize)
{
    file3ds::cMeshDesc m = SmallMesh("moved");
    m.bNode = true;
    // One key gives one frame. Undoing the local origin moves by -5 in z and the key by 5, so
    // nothing remains. The missing scale must count as 1, or the object would shrink to a point.
    m.Position = {KeyAt(0, vec3(0, 0, 5))};
    m.Axes[3] = vec3(0, 0, 5); // modelled at its place: the local frame and the key cancel
    const cMesh::cSurface s = Convert(m);
    ASSERT_EQ(s.m_Frames.size(), 1u);
    EXPECT_TRUE(Near(s.m_Frames[0], mat4()));
}

TEST_F(MeshConvertTest, NegativeFramesCountAsZeroAndHugeOnesAreCut)
{
    file3ds::cMeshDesc m = SmallMesh("odd");
    m.bNode = true;
    // Both keys land on frame 0, and the first in the list wins.
    m.Position = {KeyAt(-5, vec3(1, 0, 0)), KeyAt(-1, vec3(2, 0, 0))};
    cMesh::cSurface s = Convert(m);
    ASSERT_EQ(s.m_Frames.size(), 1u);
    EXPECT_TRUE(Near(s.m_Frames[0].GetTranslation(), vec3(1, 0, 0)));
    EXPECT_EQ(Logged("cut to"), 0u);

    // Uncut, this would ask for 2,000,000,000 matrices of 16 floats, 128 GB for one object.
    m.Position = {KeyAt(0, vec3()), KeyAt(2000000000, vec3(1, 0, 0))};
    s = Convert(m);
    EXPECT_EQ(s.m_Frames.size(), 9000u);
    EXPECT_EQ(Logged("[ReadMesh3DS] Motion of odd has 2000000000 frames, cut to 9000: "), 1u) << m_Log.All();
}

TEST_F(MeshConvertTest, MirroredObjectsKeepTheirVerticesAsStored)
{
    file3ds::cMeshDesc m = SmallMesh("mirror", 3);
    m.Points = {vec3(1, 2, 3), vec3(4, 5, 6), vec3(-7, 8, 9)};
    // The x axis points backwards, which makes the local frame a mirror image; the points must not
    // be flipped for that.
    m.Axes = {vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1), vec3(2, 0, 0)};
    const cMesh::cSurface s = Convert(m);
    ASSERT_EQ(s.m_Vertices.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.m_Vertices[i].vPosition, m.Points[i]) << i;
}

TEST_F(MeshConvertTest, ASecondConversionThroughTheSameRecordChangesNothing)
{
    file3ds::cFileDesc d;
    d.Meshes = {SmallMesh("a"), SmallMesh("b")};
    cOpen3DS f(Put("two.3ds", d));
    ASSERT_NE(f.p, nullptr);
    cMesh mesh;
    ASSERT_EQ(cDataManagerMiddle::ReadMesh3DS(&mesh, f.p), 0);
    // A marker that a second reading would overwrite. The repeated call returns 1, leaves it alone
    // and adds no surfaces.
    mesh.m_Surfaces[0].m_strName = "changed";
    EXPECT_EQ(cDataManagerMiddle::ReadMesh3DS(&mesh, f.p), 1);
    EXPECT_EQ(mesh.m_Surfaces[0].m_strName, "changed");
    EXPECT_EQ(mesh.GetSurfaceCount(), 2u);
}
