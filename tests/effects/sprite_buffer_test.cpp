// The effect quad pool: slots and the used range, beams, atlas cells, and its one draw.
#include "effects/sprite_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/engine_managers.h"
#include "graphics/image.h"
#include "graphics/render_test_util.h"
#include "graphics/texture.h"

namespace
{

using orv::cSpriteBuffer;

TEST(SpriteBufferTest, AllocAndFreeMoveTheUsedRange)
{
    // Alloc expects `slot`; Free gives `slot` back. Then the used range.
    struct Step
    {
        bool alloc;
        unsigned slot, range;
    };
    const Step steps[] = {
        {true, 0, 1},  {true, 1, 2}, // first slots from 0 up
        {false, 1, 2},               // freeing the top slot leaves slot + 1, not 1
        {false, 0, 1},               // and freeing slot 0 then gives 1: Free never reaches 0
        {true, 0, 1},  {true, 1, 2},
        {true, 2, 3},  {false, 0, 3}, // a slot above is still in use: the range stays
        {true, 0, 3},                 // the lowest free slot comes back first
        {false, 2, 3}, {false, 1, 2}, // slot 0 is below: the range is the freed slot + 1
        {false, 7, 8},                // a slot at or above the range raises it
    };
    cSpriteBuffer buffer(16);
    int i = 0;
    for (const Step& s : steps)
    {
        if (s.alloc)
            EXPECT_EQ(buffer.Alloc(), s.slot) << "step " << i;
        else
            buffer.Free(s.slot);
        EXPECT_EQ(buffer.GetUsedRange(), s.range) << "step " << i;
        ++i;
    }
}

TEST(SpriteBufferTest, AFullPoolGivesNoSlotThatEveryCallIgnores)
{
    cSpriteBuffer buffer(70); // more than one word of the usage map
    buffer.m_fBeamHalfWidth = 1.0f;
    for (unsigned i = 0; i < 70; ++i)
        ASSERT_EQ(buffer.Alloc(), i);
    const unsigned none = buffer.Alloc();
    EXPECT_EQ(none, cSpriteBuffer::e_NoSlot);
    // Seen as an int it is not the -1 callers keep for "no quad".
    EXPECT_NE(static_cast<int>(none), -1);
    EXPECT_EQ(buffer.GetQuad(none), nullptr);

    // Slot 0 belongs to someone: nothing aimed at the invalid slot reaches it.
    buffer.SetBeamTo(vec3(0, 0, 0), vec3(10, 0, 0), 0);
    const orv::cSpriteVertex before = buffer.GetQuad(0)[0];
    buffer.SetBeamTo(vec3(5, 5, 0), vec3(50, 5, 0), none);
    buffer.SetBeam(vec3(5, 5, 0), none, 1.0f, 20.0f);
    buffer.SetBeam(vec3(5, 5, 0), 70, 1.0f, 20.0f);
    buffer.Free(none);
    buffer.Free(70);
    EXPECT_EQ(buffer.GetQuad(0)[0].x, before.x);
    EXPECT_EQ(buffer.GetQuad(0)[0].y, before.y);
    EXPECT_TRUE(buffer.IsUsed(0));
    EXPECT_EQ(buffer.GetUsedRange(), 70u);

    // A freed slot is found again, also past the first word.
    buffer.Free(66);
    EXPECT_EQ(buffer.Alloc(), 66u);
}

TEST(SpriteBufferTest, FreeCollapsesPositionsAndKeepsTextureCoordinates)
{
    cSpriteBuffer buffer(4);
    const unsigned slot = buffer.Alloc();
    orv::cSpriteVertex* q = buffer.GetQuad(slot);
    for (int k = 0; k < 6; ++k)
        q[k] = {1.0f + k, 2.0f, 3.0f, 0.25f * k, 0.5f};
    buffer.Free(slot);
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(q[k].x, 0.0f);
        EXPECT_EQ(q[k].y, 0.0f);
        EXPECT_EQ(q[k].z, 0.0f);
        EXPECT_EQ(q[k].u, 0.25f * k);
        EXPECT_EQ(q[k].v, 0.5f);
    }
}

TEST(SpriteBufferTest, BeamsLieInTheirPlaneAlongTheirLine)
{
    cSpriteBuffer buffer(2);
    buffer.m_fBeamHalfWidth = 1.0f;
    buffer.m_fBeamDepth = 0.0f;
    const unsigned slot = buffer.Alloc();
    buffer.SetBeamTo(vec3(0, 0, 7), vec3(10, 0, 9), slot); // z of the points is not read
    const orv::cSpriteVertex* q = buffer.GetQuad(slot);
    const float want[6][3] = {{0, 1, 0}, {0, -1, 0}, {10, 1, 0}, {10, 1, 0}, {0, -1, 0}, {10, -1, 0}};
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_NEAR(q[k].x, want[k][0], 1e-5f) << k;
        EXPECT_NEAR(q[k].y, want[k][1], 1e-5f) << k;
        EXPECT_EQ(q[k].z, want[k][2]) << k;
    }

    // Upwards at depth 2, half-width 0.5: the left side is at -x.
    buffer.m_fBeamHalfWidth = 0.5f;
    buffer.m_fBeamDepth = 2.0f;
    buffer.SetBeam(vec3(1, 1, 0), slot, 3.14159265f / 2.0f, 4.0f);
    EXPECT_NEAR(q[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(q[0].y, 1.0f, 1e-5f);
    EXPECT_NEAR(q[5].x, 1.5f, 1e-5f);
    EXPECT_NEAR(q[5].y, 5.0f, 1e-5f);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(q[k].z, 2.0f);

    // Equal points: a beam of no length along x.
    buffer.SetBeamTo(vec3(3, 3, 0), vec3(3, 3, 0), slot);
    EXPECT_EQ(q[0].x, q[2].x);
    EXPECT_EQ(q[1].y, q[5].y);
    EXPECT_NEAR(q[0].y - q[1].y, 1.0f, 1e-6f);
}

TEST(SpriteBufferTest, AtlasFramesCountFromTheTopLeft)
{
    struct Case
    {
        unsigned rows, columns, frame;
        rectf uv;
    };
    const Case cases[] = {
        {1, 16, 3, {0.1875f, 0.0f, 0.0625f, 1.0f}}, {2, 4, 5, {0.25f, 0.0f, 0.25f, 0.5f}},
        {2, 4, 0, {0.0f, 0.5f, 0.25f, 0.5f}},       {2, 2, 3, {0.5f, 0.0f, 0.5f, 0.5f}},
        {0, 4, 1, {0.0f, 0.0f, 1.0f, 1.0f}}, // no cells: the whole picture
    };
    for (const Case& c : cases)
    {
        const rectf uv = orv::GetAtlasFrame(c.rows, c.columns, c.frame);
        EXPECT_EQ(uv, c.uv) << c.rows << "x" << c.columns << " frame " << c.frame;
    }
}

class SpriteBufferRenderTest : public orv_test::cRecordRenderTest
{
protected:
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        ASSERT_EQ(Init(), 0);
    }
};

TEST_F(SpriteBufferRenderTest, OneDrawOfTheUsedRangeWithItsTexture)
{
    cSpriteBuffer buffer(8);
    buffer.Render();
    EXPECT_TRUE(Calls().Calls().empty()) << Calls().Dump(); // nothing in use: nothing bound or drawn

    // No texture: the current binding stays; the free slot 1 below the range is drawn, collapsed.
    buffer.Alloc();
    buffer.Alloc();
    buffer.Alloc();
    buffer.Free(1);
    Render().SetVertexFormat(orv::SpriteVertexFormat());
    Calls().Clear();
    buffer.Render();
    EXPECT_EQ(Calls().Count("SetTexture"), 0u);
    EXPECT_EQ(Calls().Matching("DrawPrimitiveUP"), std::vector<std::string>{"DrawPrimitiveUP(4, 6, mem, 20)"})
        << Calls().Dump();

    ASSERT_TRUE(orv::CreateTextureManager());
    orv::cTexture* texture = new orv::cTexture("beam", orv::cImage(orv::cImage::e_RGBA, 4, 4, 1));
    ASSERT_NE(texture->GetDeviceTexture(), nullptr);
    buffer.SetTexture(texture);
    Calls().Clear();
    buffer.Render();
    EXPECT_EQ(Calls().Count("SetTexture(0, tex#"), 1u) << Calls().Dump();
    EXPECT_EQ(Calls().Count("DrawPrimitiveUP(4, 6, "), 1u);
    orv::TextureManagerOnDeleteContext();
    orv::DestroyTextureManager();
}

} // namespace
