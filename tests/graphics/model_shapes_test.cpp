// The generator's shapes, and the models, bound files and scene it wrote into the build's data folder.
#include "core/file_system.h"
#include "graphics/body.h"
#include "graphics/data_manager_kv.h"
#include "graphics/mesh.h"
#include "graphics/model_shapes.h"
#include "model_test_util.h"
#include "skip_or_fail.h"

using namespace orv_test;

namespace
{

// The shape as a surface with computed normals.
cMesh::cSurface Surface(const file3ds::cMeshDesc& m)
{
    cMesh::cSurface s;
    // Set explicitly, as ComputeNormals works on triangle lists and leaves strips alone.
    s.m_nPrimitive = orv::cRender::e_TriangleList;
    for (const vec3& p : m.Points)
    {
        cMesh::cVertex v;
        v.vPosition = p;
        s.m_Vertices.push_back(v);
    }
    for (const auto& f : m.Faces)
        s.m_Indices.insert(s.m_Indices.end(), f.begin(), f.end());
    s.ComputeNormals();
    return s;
}

} // namespace

TEST(ModelShapesTest, DrawnShapesFaceOutwards)
{
    const vec3 centre(1, -2, 3);
    const file3ds::cMeshDesc shapes[] = {shapes::MakeBox("box", centre, vec3(2, 4, 6)),
                                         shapes::MakeSphere("ball", centre, 2.0f, 8, 12)};
    for (const file3ds::cMeshDesc& m : shapes)
    {
        ASSERT_EQ(m.TexCoords.size(), m.Points.size()) << m.strName;
        const cMesh::cSurface s = Surface(m);
        for (size_t i = 0; i < s.m_Vertices.size(); ++i)
        {
            const cMesh::cVertex& v = s.m_Vertices[i];
            // Seen from the centre of a convex shape, a normal facing out has a positive dot
            // product. The box corner (2, 0, 6) on the +x face is (1, 2, 3) from the centre, and
            // its normal (1, 0, 0) gives 1. Reversed winding gives a negative value, and a point
            // without a face gives 0, which fails too.
            EXPECT_GT(Dot(v.vNormal, v.vPosition - centre), 0.0f) << m.strName << " vertex " << i;
        }
    }
    EXPECT_EQ(shapes::MakeBox("b", vec3(), vec3(1, 1, 1)).Faces.size(), 12u);
}

TEST(ModelShapesTest, BoundShapesHaveTheCountsTheFittingNeeds)
{
    const file3ds::cMeshDesc box = shapes::MakeBoundBox("b", vec3(), vec3(3, 1, 2));
    ASSERT_EQ(box.Points.size(), 26u);
    EXPECT_NE(box.Points[1], box.Points[0]);
    const file3ds::cMeshDesc ball = shapes::MakeBoundSphere("s", vec3(4, 4, 4), 3.0f);
    // The bound box has 26 points; a ball with as many couldn't be told from it by count.
    EXPECT_NE(ball.Points.size(), 26u);
    EXPECT_GE(ball.Points.size(), 8u);
    vec3 mean;
    for (const vec3& p : ball.Points)
        mean += p;
    // Averaging the points must give back the centre, from which the first point lies at the
    // radius.
    EXPECT_TRUE(Near(mean / static_cast<float>(ball.Points.size()), vec3(4, 4, 4)));
    EXPECT_NEAR((ball.Points[0] - vec3(4, 4, 4)).Length(), 3.0f, 1e-5f);
}

class BundledModelsTest : public cModelTest
{
protected:
    void SetUp() override
    {
        cModelTest::SetUp();
        // Set after the base SetUp, so that this path is the one that holds during the test.
        orv::SetPathVar(orv::e_StaticPath, ORV_TEST_BINARY_DIR "/data");
        // One file stands for the whole generated set.
        ORV_SKIP_UNLESS(orv::cFileSystem().Exist("{StaticPath}/model/bonus.phs"), "no generated models");
    }
};

TEST_F(BundledModelsTest, GeneratedFilesReadBackAsMeant)
{
    cBody* box = new cBody("bonus", false);
    ASSERT_EQ(cDataManagerKV::ReadBody(box, "{StaticPath}/model/bonus.phs"), 0) << m_Log.All();
    ASSERT_EQ(box->GetBoundCount(), 1u);
    EXPECT_EQ(box->GetBound(0)->GetType(), cBound::e_btBox);
    cBody* ball = new cBody("ball", false);
    ASSERT_EQ(cDataManagerKV::ReadBody(ball, "{StaticPath}/model/ball.phs"), 0);
    ASSERT_EQ(ball->GetBoundCount(), 1u);
    EXPECT_EQ(ball->GetBound(0)->GetType(), cBound::e_btSphere);

    cScene* scene = new cScene("gui00", false);
    ASSERT_EQ(cDataManagerMiddle::ReadScene(scene, "{StaticPath}/scene/gui00.3ds"), 0);
    ASSERT_EQ(scene->FindCamera("camera"), 1u);
    scene->SetCamera("camera");
    const mat4 view = scene->GetCamera().GetView(0.0f);
    // A view direction parallel to up has a zero cross product with it, and scaling that to unit
    // length puts NaN into the matrix.
    for (float e : view.m)
        EXPECT_TRUE(std::isfinite(e));
    EXPECT_GT(scene->GetCamera().m_vRight.Length(), 0.99f); // not looking down its up vector
    EXPECT_FALSE(scene->m_Lights.empty());
    // Covers all three reads above, as the log isn't cleared between them.
    EXPECT_FALSE(LoggedLevel("warning")) << m_Log.All();
}
