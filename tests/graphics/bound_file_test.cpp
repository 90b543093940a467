// Bound files: generated box and sphere objects read back as the bounds they were made as.
#include "graphics/body.h"
#include "graphics/body_manager.h"
#include "graphics/data_manager_kv.h"
#include "graphics/mesh_manager.h"
#include "graphics/model_shapes.h"
#include "model_test_util.h"

using namespace orv_test;

// Writes mesh objects to a model file and reads them back as bounds, so generating, storing and
// recognizing a shape are checked together.
class BoundFileTest : public cModelTest
{
protected:
    // The bounds of a file holding these objects, read into a body of the manager.
    cBody* Read(const std::vector<file3ds::cMeshDesc>& objects, int expect = 0)
    {
        // The objects keep their order in the file. That order gives the bounds their indices,
        // apart from objects that are skipped.
        file3ds::cFileDesc d;
        d.Meshes = objects;
        // Registered with the manager, so the returned pointer needs no delete. Calls within one
        // test make separate bodies under the same name.
        cBody* body = new cBody("model", false);
        EXPECT_EQ(cDataManagerKV::ReadBody(body, Put("model.phs", d)), expect) << m_Log.All();
        return body;
    }
};

TEST_F(BoundFileTest, AGeneratedBoxIsReadBackAsThatBox)
{
    cBody* body = Read({shapes::MakeBoundBox("hull", vec3(10, 0, 0), vec3(2, 4, 6))});
    ASSERT_EQ(body->GetBoundCount(), 1u);
    const cBound* box = body->GetBound(0);
    EXPECT_EQ(box->GetType(), cBound::e_btBox);
    EXPECT_EQ(box->m_strName, "hull");
    // A box stores its full edge lengths in its size, while its frame holds the centre, here (10,
    // 0, 0) without a turn.
    EXPECT_TRUE(Near(box->GetSize(), vec3(2, 4, 6)));
    ASSERT_EQ(box->GetFrameCount(), 1u);
    EXPECT_TRUE(Near(box->GetFrame(0), mat4().SetTranslationXYZ(10, 0, 0)));
    EXPECT_FALSE(LoggedLevel("warning")) << m_Log.All();
}

TEST_F(BoundFileTest, BoxesOfEveryProportionFit)
{
    const vec3 sizes[] = {vec3(6, 4, 2), vec3(4, 1, 9), vec3(3, 3, 3), vec3(0.5f, 8, 0.25f)};
    for (const vec3& size : sizes)
    {
        cBody* body = Read({shapes::MakeBoundBox("b", vec3(-1, 2, 3), size)});
        ASSERT_EQ(body->GetBoundCount(), 1u);
        const cBound* box = body->GetBound(0);
        // The sizes come in the order of the edges found; the box covers the same corners.
        const vec3 s = box->GetSize();
        // The product does not depend on which edge was found first: sizes 6, 4, 2 give 48 in any
        // order.
        EXPECT_NEAR(s.x * s.y * s.z, size.x * size.y * size.z, 1e-3f);
        // Half the size is a corner in the box's own space, and the frame moves it into the world.
        // Its distance from the centre must be half the diagonal, for 6, 4, 2 the length of (3, 2,
        // 1), about 3.742.
        const vec3 half = s * 0.5f, corner = TransformCoord(half, box->GetFrame(0));
        const vec3 d = corner - vec3(-1, 2, 3);
        EXPECT_NEAR(d.Length(), (size * 0.5f).Length(), 1e-4f);
        EXPECT_TRUE(Near(box->GetFrame(0).GetTranslation(), vec3(-1, 2, 3)));
    }
}

TEST_F(BoundFileTest, TheUsualCornerOrderFindsNoBasis)
{
    // Corners in binary order put the face diagonal last among those perpendicular to the first edge.
    file3ds::cMeshDesc m;
    m.strName = "plain";
    // Bit 0 of the index selects x, bit 1 y and bit 2 z, so i = 5 gives (2, 0, 6).
    for (int i = 0; i < 8; ++i)
        m.Points.push_back(vec3(i & 1 ? 2.0f : 0.0f, i & 2 ? 4.0f : 0.0f, i & 4 ? 6.0f : 0.0f));
    // Repeats the last corner up to 26 vertices, the count that makes the reader try a box. The
    // repeats add no new position.
    while (m.Points.size() < 26)
        m.Points.push_back(vec3(2, 4, 6));
    cBody* body = Read({m, shapes::MakeBoundSphere("ball", vec3(), 1.0f)});
    ASSERT_EQ(body->GetBoundCount(), 1u); // the other surfaces are still read
    EXPECT_EQ(body->GetBound(0)->m_strName, "ball");
    // The warning carries the index of the surface, 0 for the first object, and the name of the
    // body.
    EXPECT_EQ(Logged("warning cDataManagerKV: ReadBody: no box basis found for surface(0): model"), 1u)
        << m_Log.All();
}

TEST_F(BoundFileTest, SpheresTakeTheFirstVertexDistanceFromTheMean)
{
    file3ds::cMeshDesc twelve = SmallMesh("twelve", 12);
    cBody* body = Read({shapes::MakeBoundSphere("ball", vec3(1, 2, 3), 2.5f), twelve});
    ASSERT_EQ(body->GetBoundCount(), 2u);
    const cBound* ball = body->GetBound(0);
    EXPECT_EQ(ball->GetType(), cBound::e_btSphere);
    EXPECT_NEAR(static_cast<const cSphere*>(ball)->m_Radius, 2.5f, 1e-4f);
    EXPECT_TRUE(Near(ball->GetFrame(0).GetTranslation(), vec3(1, 2, 3)));
    // Twelve vertices (0..11, 0 or 1) have their mean at (5.5, 0.5, 0); the first lies at the origin,
    // though others lie farther.
    const cSphere* s = static_cast<const cSphere*>(body->GetBound(1));
    // The squares are 30.25 and 0.25, so the radius is the root of 30.5, about 5.523.
    EXPECT_NEAR(s->m_Radius, std::sqrt(5.5f * 5.5f + 0.25f), 1e-4f);
    EXPECT_TRUE(Near(s->GetFrame(0).GetTranslation(), vec3(5.5f, 0.5f, 0)));
}

TEST_F(BoundFileTest, VertexCountsChooseTheKind)
{
    file3ds::cMeshDesc box24 = shapes::MakeBoundBox("box24", vec3(), vec3(1, 2, 3));
    // Two vertices fewer than the 26 of a box, so the same shape is read as a sphere.
    box24.Points.resize(24);
    // The object with six vertices is skipped without a warning and the one with eight is kept, so
    // the bound named eight moves up to index 1.
    cBody* body = Read({box24, SmallMesh("six", 6), SmallMesh("eight", 8)});
    ASSERT_EQ(body->GetBoundCount(), 2u);
    EXPECT_EQ(body->GetBound(0)->GetType(), cBound::e_btSphere); // only 26 vertices make a box
    EXPECT_EQ(body->GetBound(1)->m_strName, "eight");
    EXPECT_FALSE(LoggedLevel("warning")) << m_Log.All();
    // The generated sphere never has the box's count.
    EXPECT_NE(shapes::MakeBoundSphere("s", vec3(), 1).Points.size(), 26u);
}

TEST_F(BoundFileTest, AnimatedBoundsFollowTheirKeys)
{
    file3ds::cMeshDesc m = shapes::MakeBoundBox("arm", vec3(), vec3(2, 2, 2));
    // Gives the object a node to carry the position keys set below.
    m.bNode = true;
    file3ds::cVectorKey a, b;
    b.nFrame = 4;
    b.v = vec3(8, 0, 0);
    m.Position = {a, b};
    cBody* body = Read({m});
    ASSERT_EQ(body->GetBoundCount(), 1u);
    // The last key at frame 4 yields four frames, 0 to 3. Frame 2 lies halfway between the keys,
    // so x is 8 * 2 / 4 = 4.
    ASSERT_EQ(body->GetBound(0)->GetFrameCount(), 4u);
    EXPECT_TRUE(Near(body->GetBound(0)->GetFrame(2).GetTranslation(), vec3(4, 0, 0)));
}

TEST_F(BoundFileTest, TheTemporaryMeshIsReusedAndFailuresAreReported)
{
    // Leaves three surfaces in the temporary mesh, which the next read must not find there.
    Read({SmallMesh("a", 8), SmallMesh("b", 8), SmallMesh("c", 8)});
    cBody* second = Read({SmallMesh("d", 8)});
    EXPECT_EQ(second->GetBoundCount(), 1u);
    cMeshManager* meshes = GetMeshes();
    const unsigned slot = meshes->Find("TempBoundMesh");
    ASSERT_NE(slot, 0u);
    // Just the surface of the latest read remains. Leftovers would have turned up as extra bounds
    // in the second body.
    EXPECT_EQ(meshes->GetAt(slot)->GetSurfaceCount(), 1u);

    m_Log.entries.clear();
    // A file without objects returns 1 and leaves the body without bounds.
    cBody* empty = Read({}, 1);
    EXPECT_EQ(empty->GetBoundCount(), 0u);
    EXPECT_EQ(Logged("warning cDataManagerKV: ReadMesh3DS: loading bound mesh model"), 1u) << m_Log.All();
    // Each failure has its own code: 4 for a null body and, in the next call, 2 for a file that is
    // not there.
    EXPECT_EQ(cDataManagerKV::ReadBody(nullptr, "{StaticPath}/model.phs"), 4);
    EXPECT_EQ(cDataManagerKV::ReadBody(empty, "{StaticPath}/missing.phs"), 2);
}

// The basis is searched in the vertices alone, so a turned box must give the same edge lengths as
// an upright one.
TEST(FindBoxBasisTest, TurnedBoxesAndDegenerateInput)
{
    std::vector<vec3> v;
    const mat4 turn = mat4().SetRotationAxisXYZ(0.6f, 0.0f, 0.6f, 0.8f);
    for (const vec3& p : shapes::MakeBoundBox("t", vec3(), vec3(1, 2, 3)).Points)
        v.push_back(TransformCoord(p, turn));
    vec3 o, x, y, z;
    ASSERT_TRUE(FindBoxBasis(v, o, x, y, z));
    // Turning keeps lengths, so the edges still multiply to 1 * 2 * 3 = 6, in whatever order they
    // are found.
    EXPECT_NEAR(x.Length() * y.Length() * z.Length(), 6.0f, 1e-4f);
    // Fixes the handedness of the basis: a quarter turn about z has to carry x onto y. Swapped
    // edges would give a mirrored frame with the same lengths.
    EXPECT_TRUE(
        Near(TransformCoord(vec3(x).Normalize(), mat4().SetRotationAxis(vec3(z).Normalize(), 1.5707964f)),
             vec3(y).Normalize(), 1e-3f));

    // The count is right for a box, but with all points in one place there is no edge to start
    // from.
    std::vector<vec3> same(26, vec3(1, 1, 1));
    EXPECT_FALSE(FindBoxBasis(same, o, x, y, z));
    // Seven vertices cannot hold the eight corners of a box.
    EXPECT_FALSE(FindBoxBasis(std::vector<vec3>(v.begin(), v.begin() + 7), o, x, y, z));
}
