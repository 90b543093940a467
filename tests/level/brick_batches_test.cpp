// The still bricks drawn by material from shared buffers: who is batched, when a buffer is built again
// (removal, a change of stage, a jump, a move), what the buffers hold, and the walk that skips them.
#include "level/brick_batches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "effects/effect_formats.h"
#include "graphics/mesh_manager.h"
#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "objects/brick.h"

namespace
{

class BrickBatchesTest : public orv_test::cRecordLevelTest
{
protected:
    void SetUp() override
    {
        cRecordLevelTest::SetUp();
        m_Assets.AddMesh("brick", {"a", "b"});
        m_Assets.AddMesh("brick_1", {"a"});
        for (const char* name : {"stone", "stone_1", "slate"})
            m_Assets.AddMaterial(name);
        m_Assets.AddBoxBody("brick", vec3(4, 2, 2));
        m_Assets.FillBrickResources(m_pHarness->m_Services.bricks);
    }
    // The buffers go back to the renderer before it goes.
    void TearDown() override
    {
        m_pBatches.reset();
        cRecordLevelTest::TearDown();
    }
    cBrick* MakeBrick(float x, const char* skin, float strength = 3.0f)
    {
        cBrick* brick = new cBrick(Level());
        EXPECT_TRUE(brick->SetParams(std::to_string(x) + ",0,0,brick," + skin + ",16777215,0," +
                                     std::to_string(strength) + ",0"));
        return brick;
    }
    // One frame of drawing as the level does it; the objects the batches drew.
    std::vector<const cObject*> Frame()
    {
        Calls().Clear();
        Render().SetVertexFormat(orv::MeshVertexFormat());
        m_Batches.Draw(Level()->Begin(), Level()->End());
        return m_Batches.GetDrawn();
    }
    // The frames a brick takes to join after it was made or changed.
    std::vector<const cObject*> Settle()
    {
        for (unsigned i = 1; i < cBrickBatches::e_SettleFrames; ++i)
            Frame();
        return Frame();
    }
    // The first vertices of the buffer the last draw read, empty when it holds fewer.
    static std::vector<cMesh::cVertex> StreamVertices(size_t count)
    {
        d3d8gl::VertexBuffer8* vb = nullptr;
        d3d8gl::UINT stride = 0;
        d3d8gl::LastRecordDevice()->GetStreamSource(0, &vb, &stride);
        std::vector<cMesh::cVertex> v;
        if (!vb) return v;
        d3d8gl::D3DVERTEXBUFFER_DESC desc{};
        d3d8gl::BYTE* bytes = nullptr;
        if (stride == sizeof(cMesh::cVertex) && vb->GetDesc(&desc) == d3d8gl::D3D_OK &&
            desc.Size >= count * sizeof(cMesh::cVertex) &&
            vb->Lock(0, 0, &bytes, d3d8gl::D3DLOCK_READONLY) == d3d8gl::D3D_OK)
        {
            v.resize(count);
            std::memcpy(v.data(), bytes, count * sizeof(cMesh::cVertex));
            vb->Unlock();
        }
        vb->Release();
        return v;
    }
    static bool Has(const std::vector<const cObject*>& drawn, const cObject* o)
    {
        return std::find(drawn.begin(), drawn.end(), o) != drawn.end();
    }

    orv_test::cTestAssetPack m_Assets{m_Log};
    std::unique_ptr<cBrickBatches> m_pBatches = std::make_unique<cBrickBatches>();
    cBrickBatches& m_Batches = *m_pBatches;
};

TEST_F(BrickBatchesTest, StillBricksJoinTheirMaterialsBufferAndMovingOnesLeaveIt)
{
    cBrick* a = MakeBrick(0, "stone");
    cBrick* b = MakeBrick(10, "stone");
    cBrick* c = MakeBrick(20, "slate");
    for (unsigned i = 0; i < cBrickBatches::e_SettleFrames; ++i)
    {
        EXPECT_TRUE(Frame().empty()) << "new bricks draw themselves until they have settled, frame " << i;
        EXPECT_EQ(m_Batches.GetDrawCount(), 0u);
    }

    std::vector<const cObject*> drawn = Frame();
    EXPECT_EQ(drawn, (std::vector<const cObject*>{a, b, c})) << "in the walk's order";
    EXPECT_EQ(m_Batches.GetDrawCount(), 2u) << "one draw per material";
    EXPECT_EQ(m_Batches.GetBuildCount(), 2u);
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitive("), 2u) << Calls().Dump();
    // The buffers hold the meshes already placed: identity world, positions moved by the brick's.
    EXPECT_EQ(Calls().Count("SetTransform(256, "), 1u);
    Frame();
    EXPECT_EQ(m_Batches.GetBuildCount(), 2u) << "nothing changed, nothing is built";

    // Each change builds the buffer it touches once; the brick draws itself while it changes.
    struct
    {
        const char* what;
        std::function<void()> change;
        cBrick* brick;
        bool stone, slate; // which buffers are built again
    } cases[] = {
        {"a move", [&] { b->SetPos(vec3(10, 5, 0)); }, b, true, false},
        {"a change of stage", [&] { a->SetStrike(1.0f); }, a, true, false},
        {"a change of colour", [&] { c->SetColour(vec3(1, 0, 0)); }, c, false, true},
    };
    for (const auto& change : cases)
    {
        const unsigned before = m_Batches.GetBuildCount();
        change.change();
        drawn = Frame();
        EXPECT_FALSE(Has(drawn, change.brick)) << change.what;
        EXPECT_EQ(m_Batches.GetBuildCount(), before + unsigned(change.stone) + unsigned(change.slate))
            << change.what;
        // Still again: back into a buffer (the stage's or colour's own), built once more.
        drawn = Settle();
        EXPECT_TRUE(Has(drawn, change.brick)) << change.what;
        Frame();
        const unsigned settled = m_Batches.GetBuildCount();
        Frame();
        EXPECT_EQ(m_Batches.GetBuildCount(), settled) << change.what;
    }
    EXPECT_EQ(m_Batches.GetDrawCount(), 3u) << "stone, stone at stage 1, red slate; the slate's is empty";

    // A look that keeps changing never joins, and costs no builds.
    const unsigned flicker = m_Batches.GetBuildCount();
    for (int i = 0; i < 20; ++i)
    {
        c->SetColour(i % 4 < 2 ? vec3(0, 1, 0) : vec3(0, 0, 1)); // changes every second frame
        EXPECT_FALSE(Has(Frame(), c)) << i;
    }
    EXPECT_LE(m_Batches.GetBuildCount(), flicker + 1) << "only the buffer it left";
    // A jump moves the brick every frame until it lands.
    b->Jump(2.0f, 20.0f);
    for (int i = 0; i < 3; ++i)
    {
        b->Update(0.02f);
        EXPECT_FALSE(Has(Frame(), b)) << i;
    }
    // A removed brick leaves its buffer at the flush that deletes it.
    drawn = Frame();
    const unsigned before = m_Batches.GetBuildCount();
    ASSERT_TRUE(Has(drawn, a));
    a->Remove();
    Level()->Update(0.0f);
    drawn = Frame();
    EXPECT_FALSE(Has(drawn, a));
    EXPECT_EQ(m_Batches.GetBuildCount(), before + 1);
}

TEST_F(BrickBatchesTest, TheBufferHoldsEachMeshPlacedByItsBrick)
{
    MakeBrick(0, "stone");
    MakeBrick(10, "stone");
    Frame();
    Settle();
    ASSERT_EQ(m_Batches.GetDrawCount(), 1u);
    // Two surfaces of three vertices a brick: the second brick's first vertex is the sixth.
    const std::vector<cMesh::cVertex> v = StreamVertices(12);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[1].vPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(v[6].vPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(v[7].vPosition.x, 11.0f);
    EXPECT_FLOAT_EQ(v[8].vPosition.y, 1.0f);
}

// One brick leaves a buffer in the frame another joins it: as many bricks as before, yet not the same.
TEST_F(BrickBatchesTest, ABufferWhoseBricksSwapKeepingTheirCountIsBuiltAgain)
{
    cBrick* a = MakeBrick(0, "stone");
    MakeBrick(10, "stone");
    Frame();
    Settle();
    cBrick* c = MakeBrick(40, "stone");
    for (unsigned i = 0; i < cBrickBatches::e_SettleFrames; ++i)
        EXPECT_FALSE(Has(Frame(), c)) << i;
    const unsigned before = m_Batches.GetBuildCount();
    a->SetStrike(1.0f);
    const std::vector<const cObject*> drawn = Frame();
    EXPECT_FALSE(Has(drawn, a));
    EXPECT_TRUE(Has(drawn, c));
    EXPECT_EQ(m_Batches.GetBuildCount(), before + 1);
    ASSERT_EQ(m_Batches.GetDrawCount(), 1u);
    // The buffer holds the meshes of the bricks drawn from it: c's, not a's any more.
    const std::vector<cMesh::cVertex> v = StreamVertices(12);
    ASSERT_EQ(v.size(), 12u);
    float least = 1e9f, most = -1e9f;
    for (const cMesh::cVertex& vertex : v)
    {
        least = std::min(least, vertex.vPosition.x);
        most = std::max(most, vertex.vPosition.x);
    }
    EXPECT_GE(least, 10.0f) << "a's mesh at x 0 left the buffer";
    EXPECT_GE(most, 40.0f) << "c's mesh at x 40 is in it";
}

TEST_F(BrickBatchesTest, TheLevelsWalkDrawsOnlyWhatTheBatchesLeft)
{
    for (int i = 0; i < 4; ++i)
        MakeBrick(float(i) * 10, "stone");
    auto draws = [&] {
        Calls().Clear();
        Level()->Render();
        return Calls().Count("DrawIndexedPrimitive");
    };
    for (unsigned i = 0; i < cBrickBatches::e_SettleFrames; ++i)
        EXPECT_EQ(draws(), 8u) << "four bricks of two surfaces on their own, frame " << i;
    EXPECT_EQ(draws(), 1u) << Calls().Dump();
    // The material colour is white again after the batches, as after each brick.
    const d3d8gl::D3DMATERIAL8 m = Material();
    EXPECT_EQ(m.Diffuse.r + m.Emissive.r, 1.0f);
}

} // namespace

// The far sides of still bricks are left out of the draw while the device would cull them: what the
// camera sees, from where, and under which projection and cull mode decides.
class BrickTrimmingTest : public BrickBatchesTest
{
protected:
    void SetUp() override
    {
        BrickBatchesTest::SetUp();
        // The second surface turned over: its triangle faces -z.
        cMesh* mesh = GetMeshes()->GetByName("brick");
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->m_Surfaces.size(), 2u);
        std::vector<uint16_t>& flipped = mesh->m_Surfaces[1].m_Indices;
        ASSERT_EQ(flipped.size(), 3u);
        std::swap(flipped[1], flipped[2]);
        for (int i = 0; i < 3; ++i)
            MakeBrick(float(i) * 10, "stone");
    }
    void LookFrom(const vec3& eye)
    {
        Render().SetTransform(orv::cRender::e_Projection, mat4().SetPerspective(0.8f, 4.0f / 3.0f, 1.0f, 500.0f));
        Render().SetTransform(orv::cRender::e_View, mat4().SetLookAt(vec3(0, 1, 0), vec3(10, 0, 0), eye));
    }
    // Triangles sent and left out by the frame after the bricks settled.
    std::pair<unsigned, unsigned> Sent()
    {
        Frame();
        Settle();
        return {m_Batches.GetSentTriangles(), m_Batches.GetTrimmedTriangles()};
    }
};

TEST_F(BrickTrimmingTest, TheSideTurnedAwayIsLeftOutWhereTheDeviceCullsIt)
{
    struct cCase
    {
        const char* what;
        vec3 eye;
        bool ortho, trimming, target;
        unsigned sent, trimmed;
        unsigned vertices; // of the draw's range
        float drawnFacing; // the z of the drawn triangles' normals: +1 or -1; 0 both kinds
    };
    const cCase cases[] = {
        {"from +z: the -z faces go", vec3(10, -20, 60), false, true, false, 3, 3, 9, 1},
        {"from -z: the +z faces go", vec3(10, -20, -60), false, true, false, 3, 3, 9, -1},
        {"no single eye under a parallel projection", vec3(10, -20, 60), true, true, false, 6, 0, 18, 0},
        {"trimming off", vec3(10, -20, 60), false, false, false, 6, 0, 18, 0},
        {"a texture target turns the culling round", vec3(10, -20, 60), false, true, true, 6, 0, 18, 0},
    };
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        LookFrom(c.eye);
        if (c.ortho) Render().SetTransform(orv::cRender::e_Projection, mat4().SetOrtho(-40, 40, -30, 30, 1, 500));
        m_Batches.SetTrimming(c.trimming);
        std::unique_ptr<orv::cDeviceTexture> target = c.target ? Render().CreateRenderTarget(64, 64) : nullptr;
        if (c.target)
        {
            ASSERT_NE(target, nullptr);
            Render().SetRenderTarget(target.get());
            LookFrom(c.eye); // the projection is sent again for the target
        }
        const std::pair<unsigned, unsigned> sent = Sent();
        if (target) Render().SetRenderTarget(nullptr);
        EXPECT_EQ(sent.first, c.sent);
        EXPECT_EQ(sent.second, c.trimmed);
        // The draw sends as many triangles as counted.
        EXPECT_EQ(Calls().Count("DrawIndexedPrimitive(4, 0, " + std::to_string(c.vertices) + ", 0, " +
                                std::to_string(c.sent) + ")"),
                  1u)
            << Calls().Dump();
        if (c.drawnFacing == 0) continue;
        d3d8gl::IndexBuffer8* ib = nullptr;
        d3d8gl::UINT base = 0;
        d3d8gl::LastRecordDevice()->GetIndices(&ib, &base);
        ASSERT_NE(ib, nullptr);
        d3d8gl::BYTE* bytes = nullptr;
        ASSERT_EQ(ib->Lock(0, 0, &bytes, d3d8gl::D3DLOCK_READONLY), d3d8gl::D3D_OK);
        uint16_t indices[9];
        std::memcpy(indices, bytes, sizeof(indices));
        ib->Unlock();
        ib->Release();
        d3d8gl::VertexBuffer8* vb = nullptr;
        d3d8gl::UINT stride = 0;
        d3d8gl::LastRecordDevice()->GetStreamSource(0, &vb, &stride);
        ASSERT_NE(vb, nullptr);
        ASSERT_EQ(vb->Lock(0, 0, &bytes, d3d8gl::D3DLOCK_READONLY), d3d8gl::D3D_OK);
        cMesh::cVertex v[18];
        std::memcpy(v, bytes, sizeof(v));
        vb->Unlock();
        vb->Release();
        for (int t = 0; t < 3; ++t)
        {
            ASSERT_LT(*std::max_element(indices + 3 * t, indices + 3 * t + 3), c.vertices);
            const vec3& a = v[indices[3 * t]].vPosition;
            const vec3 n = Cross(v[indices[3 * t + 1]].vPosition - a, v[indices[3 * t + 2]].vPosition - a);
            EXPECT_EQ(n.z * c.drawnFacing, 1.0f) << "drawn triangle " << t;
        }
    }
}

TEST_F(BrickTrimmingTest, ACameraThatMovesFarOrdersTheTrianglesAgain)
{
    LookFrom(vec3(10, -20, 60));
    EXPECT_EQ(Sent(), std::make_pair(3u, 3u));
    // A small sway keeps the order: the index buffer is not written again.
    LookFrom(vec3(10.5f, -19.5f, 60));
    Frame();
    EXPECT_EQ(Calls().Count("IndexBuffer::Lock"), 0u) << Calls().Dump();
    EXPECT_EQ(m_Batches.GetTrimmedTriangles(), 3u);
    // Round to the other side: ordered again, in the same buffers.
    LookFrom(vec3(10, -20, -60));
    Frame();
    EXPECT_EQ(Calls().Count("IndexBuffer::Lock"), 1u) << Calls().Dump();
    EXPECT_EQ(Calls().Count("VertexBuffer::Lock"), 1u);
    EXPECT_EQ(Calls().Count("Create"), 0u);
    EXPECT_EQ(m_Batches.GetTrimmedTriangles(), 3u);
}
