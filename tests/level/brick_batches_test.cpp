// The still bricks drawn by material from shared buffers: who is batched, when a buffer is built again
// (removal, a change of stage, a jump, a move), what the buffers hold, and the walk that skips them.
#include "level/brick_batches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "effects/effect_formats.h"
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
    d3d8gl::VertexBuffer8* vb = nullptr;
    d3d8gl::UINT stride = 0;
    d3d8gl::LastRecordDevice()->GetStreamSource(0, &vb, &stride);
    ASSERT_NE(vb, nullptr);
    ASSERT_EQ(stride, 32u);
    d3d8gl::BYTE* bytes = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &bytes, d3d8gl::D3DLOCK_READONLY), d3d8gl::D3D_OK);
    // Two surfaces of three vertices a brick: the second brick's first vertex is the sixth.
    cMesh::cVertex v[12];
    std::memcpy(v, bytes, sizeof(v));
    vb->Unlock();
    vb->Release();
    EXPECT_FLOAT_EQ(v[1].vPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(v[6].vPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(v[7].vPosition.x, 11.0f);
    EXPECT_FLOAT_EQ(v[8].vPosition.y, 1.0f);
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
