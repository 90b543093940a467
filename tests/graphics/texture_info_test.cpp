/*
 * Checks how texture infos cut a rectangle of a texture into animation frames, first through
 * direct C++ calls and then through Lua scripts. Infos are made with new and not deleted here:
 * constructing one registers it under its name with the manager that GetTextureInfos returns, and
 * that manager owns it. AddNode appends a node to m_Nodes and returns its index, so the tests read
 * frames, name and speed back by position. The fixture's log sink records messages, which lets a
 * test demand silence as well as a warning.
 */
#include "graphics/texture_info.h"

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "graphics/resource_lua.h"
#include "resource_test_util.h"

namespace
{

using orv::string;

class TextureInfoTest : public ::testing::Test
{
protected:
    // Must stay above m_Managers: members are built in declaration order and destroyed in reverse,
    // so the sink exists before the managers receive it and outlives them.
    orv_test::cCaptureSink m_Log;
    orv_test::cResourceManagers m_Managers{m_Log};
};

void ExpectFrames(const cTextureInfo::cNode& node, const std::vector<rectf>& want)
{
    // The size is asserted because the loop indexes both vectors. A failure leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(node.m_Frames.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_FLOAT_EQ(node.m_Frames[i].x, want[i].x) << "frame " << i;
        EXPECT_FLOAT_EQ(node.m_Frames[i].y, want[i].y) << "frame " << i;
        EXPECT_FLOAT_EQ(node.m_Frames[i].w, want[i].w) << "frame " << i;
        EXPECT_FLOAT_EQ(node.m_Frames[i].h, want[i].h) << "frame " << i;
    }
}

TEST_F(TextureInfoTest, FramesRunRowByRowFromTheTopOfTheRectangle)
{
    cTextureInfo* info = new cTextureInfo("atlas", false);
    EXPECT_EQ(info->AddNode("burn", rectf(0, 0, 1, 1), 4, 2, 12.0f), 0);
    // Four columns and two rows give frames 1/4 wide and 1/2 high. y grows upward, so the first
    // row starts at 1 - 0.5 = 0.5 and frame 4 opens the second row at y 0.
    ExpectFrames(info->m_Nodes[0], {{0, 0.5f, 0.25f, 0.5f},
                                    {0.25f, 0.5f, 0.25f, 0.5f},
                                    {0.5f, 0.5f, 0.25f, 0.5f},
                                    {0.75f, 0.5f, 0.25f, 0.5f},
                                    {0, 0, 0.25f, 0.5f},
                                    {0.25f, 0, 0.25f, 0.5f},
                                    {0.5f, 0, 0.25f, 0.5f},
                                    {0.75f, 0, 0.25f, 0.5f}});
    EXPECT_EQ(info->m_Nodes[0].m_strName, "burn");
    EXPECT_FLOAT_EQ(info->m_Nodes[0].m_fFramesPerSecond, 12.0f);
    // An offset rectangle: rows step down from its top edge y + h.
    EXPECT_EQ(info->AddNode("part", rectf(0.5f, 0.25f, 0.5f, 0.5f), 1, 2, 30.0f), 1);
    // The top edge is 0.25 + 0.5 = 0.75 and each row is 0.25 high, so the frames start at y 0.5
    // and then 0.25.
    ExpectFrames(info->m_Nodes[1], {{0.5f, 0.5f, 0.5f, 0.25f}, {0.5f, 0.25f, 0.5f, 0.25f}});
    EXPECT_EQ(info->AddNode("third", rectf(0, 0, 1, 1), 1, 1, 30.0f), 2);
    // Materials read only the first node.
    EXPECT_EQ(&info->GetNode(), &info->m_Nodes[0]);
    EXPECT_EQ(GetTextureInfos()->GetByName("atlas"), info);
}

TEST_F(TextureInfoTest, ColumnsAndRowsAreAtLeastOneAndCapped)
{
    cTextureInfo* info = new cTextureInfo("atlas", false);
    // Zero and negative counts become one without a warning, which leaves a single frame over the
    // whole rectangle.
    info->AddNode("none", rectf(0, 0, 1, 1), 0, -3, 30.0f);
    ExpectFrames(info->m_Nodes[0], {{0, 0, 1, 1}});
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();

    // A script's runaway count would size a huge allocation.
    info->AddNode("huge", rectf(0, 0, 1, 1), 1 << 30, 2, 30.0f);
    // Only the column count is cut; the two rows stay. The frame width is divided by the capped
    // count, so the frames still span the full rectangle.
    ASSERT_EQ(info->m_Nodes[1].m_Frames.size(), static_cast<size_t>(cTextureInfo::e_MaxColumns) * 2);
    EXPECT_FLOAT_EQ(info->m_Nodes[1].m_Frames[0].w, 1.0f / cTextureInfo::e_MaxColumns);
    // The log was empty before this node, so the single entry belongs to it. rfind with position 0
    // tests for a prefix.
    ASSERT_EQ(m_Log.entries.size(), 1u);
    EXPECT_EQ(m_Log.entries[0].rfind("warning cTextureInfo: [AddNode] Too many columns", 0), 0u)
        << m_Log.All();
    info->AddNode("tall", rectf(0, 0, 1, 1), 1, 100000, 30.0f);
    EXPECT_EQ(info->m_Nodes[2].m_Frames.size(), static_cast<size_t>(cTextureInfo::e_MaxRows));
}

TEST_F(TextureInfoTest, PixelRectanglesAreMeasuredOnTheTextureOfTheSameName)
{
    orv_test::MakeTexture("atlas", 256, 128);
    cTextureInfo* info = new cTextureInfo("atlas", false);
    // The info's own name selects the texture whose size divides the pixels: 64/256 and 32/128
    // give 0.25, 128/256 and 64/128 give 0.5. The texture therefore has to exist before AddNode is
    // called.
    info->AddNode("quarter", recti(64, 32, 128, 64), 1, 1, 20.0f);
    ExpectFrames(info->m_Nodes[0], {{0.25f, 0.25f, 0.5f, 0.5f}});
    EXPECT_FLOAT_EQ(info->m_Nodes[0].m_fFramesPerSecond, 20.0f);
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();

    // Without the texture the other arguments are ignored: one whole frame at 30.
    cTextureInfo* lost = new cTextureInfo("missing", false);
    // A node is added even on this failure, so index 0 stays valid for the caller.
    lost->AddNode("n", recti(64, 32, 128, 64), 4, 4, 10.0f);
    ExpectFrames(lost->m_Nodes[0], {{0, 0, 1, 1}});
    EXPECT_FLOAT_EQ(lost->m_Nodes[0].m_fFramesPerSecond, 30.0f);
    EXPECT_EQ(m_Log.All(), "warning cTextureInfo: [AddNode] Can't find texture with this name: missing\n");
}

TEST_F(TextureInfoTest, AnInfoWithoutNodesAnswersWithTheSharedDefaultNode)
{
    const cTextureInfo* a = new cTextureInfo("a", false);
    const cTextureInfo* b = new cTextureInfo("b", false);
    const cTextureInfo::cNode& node = a->GetNode();
    // Comparing addresses proves that one node object serves both infos and that the reference
    // does not point into an empty m_Nodes.
    EXPECT_EQ(&node, &b->GetNode());
    EXPECT_EQ(node.m_strName, "unnamed");
    ExpectFrames(node, {{0, 0, 1, 1}});
    EXPECT_FLOAT_EQ(node.m_fFramesPerSecond, 30.0f);
}

TEST_F(TextureInfoTest, TheManagerHasItsDefaultAndIsMadeOnce)
{
    cTextureInfos* infos = GetTextureInfos();
    const cTextureInfo* unnamed = infos->Default();
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->m_strName, "unnamed");
    ASSERT_EQ(unnamed->m_Nodes.size(), 1u);
    EXPECT_EQ(unnamed->m_Nodes[0].m_strName, "unnamed");
    ExpectFrames(unnamed->m_Nodes[0], {{0, 0, 1, 1}});
    // An unknown name yields the default info and not null, so a test that looks up a real info
    // has to tell the two apart.
    EXPECT_EQ(infos->GetByName("nothing"), unnamed);

    CreateTextureInfos();
    EXPECT_EQ(GetTextureInfos(), infos);
    // The repeated call warns and still ends with its Ok line; the unchanged pointer shows that
    // the first manager was kept.
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning CreateTextureInfos: Already exist\n",
                                                  "text CreateTextureInfos: Ok\n"}));
}

class TextureInfoLuaTest : public orv_test::cResourceScriptTest
{
protected:
    void SetUp() override
    {
        // The base class sets up the Lua state, so it runs before the bindings use L. The value
        // types are bound because the scripts build rectf and recti.
        cResourceScriptTest::SetUp();
        orv::BindValueTypesLua(L);
        BindTextureInfoLua(L);
    }
};

TEST_F(TextureInfoLuaTest, CountsThatWouldWrapAreBelowOne)
{
    // 2^32 + 2 columns is not 2, nor 2.5 or NaN: each is one column.
    ASSERT_TRUE(
        Run("local t = cTextureInfo('wrap', false)\n"
            "for _, n in ipairs({4294967298, 2.5, 0/0, -4294967294, 1e300}) do t:AddNode('n', n, 2) end"))
        << m_Log.All();
    const cTextureInfo* info = GetTextureInfos()->GetByName("wrap");
    // One column times two rows is two frames. Cutting 4294967298 or -4294967294 down to 32 bits
    // would give 2 columns in both cases, and so 4 frames.
    ASSERT_EQ(info->m_Nodes.size(), 5u);
    for (const cTextureInfo::cNode& node : info->m_Nodes)
        EXPECT_EQ(node.m_Frames.size(), 2u);
}

TEST_F(TextureInfoLuaTest, EveryFormOfAddNodeTakesItsDefaults)
{
    orv_test::MakeTexture("fx", 256, 128);
    // The nine calls cover a rectf, no rectangle and a recti, each with counts and speed, with
    // counts alone, and with neither. Left out, the rectangle is the whole texture, the counts are
    // 1 and the speed is 30. The returned indices are joined into r to check their order.
    ASSERT_TRUE(Run("local t = cTextureInfo('fx', false)\n"
                    "r = t:AddNode('a', rectf(0, 0, 1, 1), 2, 2, 15) .. ','\n"
                    "r = r .. t:AddNode('b', rectf(0, 0, 0.5, 0.5), 2, 1) .. ','\n"
                    "r = r .. t:AddNode('c', rectf(0.5, 0.5, 0.5, 0.5)) .. ','\n"
                    "r = r .. t:AddNode('d', 4, 1, 10) .. ','\n"
                    "r = r .. t:AddNode('e', 1, 2) .. ','\n"
                    "r = r .. t:AddNode('f') .. ','\n"
                    "r = r .. t:AddNode('g', recti(0, 0, 128, 64), 2, 1, 5) .. ','\n"
                    "r = r .. t:AddNode('h', recti(128, 64, 128, 64), 1, 2) .. ','\n"
                    "r = r .. t:AddNode('i', recti(64, 32, 128, 64))\n"
                    "t = nil collectgarbage() collectgarbage()"))
        << m_Log.All();
    EXPECT_EQ(Global("r"), "0,1,2,3,4,5,6,7,8");
    // The collector deleted nothing: the manager owns the info.
    const cTextureInfo* info = GetTextureInfos()->GetByName("fx");
    // Without this check a failed lookup would go unnoticed, since it answers with the default
    // info.
    ASSERT_NE(info, GetTextureInfos()->Default());
    ASSERT_EQ(info->m_Nodes.size(), 9u);
    const struct
    {
        size_t frames;
        rectf first;
        float fps;
    } want[9] = {
        {4, {0, 0.5f, 0.5f, 0.5f}, 15},      {2, {0, 0, 0.25f, 0.5f}, 30},
        {1, {0.5f, 0.5f, 0.5f, 0.5f}, 30},   {4, {0, 0, 0.25f, 1}, 10},
        {2, {0, 0.5f, 1, 0.5f}, 30},         {1, {0, 0, 1, 1}, 30},
        {2, {0, 0, 0.25f, 0.5f}, 5},         {2, {0.5f, 0.75f, 0.5f, 0.25f}, 30},
        {1, {0.25f, 0.25f, 0.5f, 0.5f}, 30},
    };
    // Only the first frame of each node is compared. For 'h' the pixels give 0.5, 0.5, 0.5, 0.5;
    // two rows are 0.25 high, and the first one hangs from the top edge 1.0, so it starts at y
    // 0.75.
    for (size_t i = 0; i < 9; ++i)
    {
        const cTextureInfo::cNode& node = info->m_Nodes[i];
        EXPECT_EQ(node.m_strName, string(1, static_cast<char>('a' + i)));
        ASSERT_EQ(node.m_Frames.size(), want[i].frames) << "node " << i;
        EXPECT_FLOAT_EQ(node.m_Frames[0].x, want[i].first.x) << "node " << i;
        EXPECT_FLOAT_EQ(node.m_Frames[0].y, want[i].first.y) << "node " << i;
        EXPECT_FLOAT_EQ(node.m_Frames[0].w, want[i].first.w) << "node " << i;
        EXPECT_FLOAT_EQ(node.m_Frames[0].h, want[i].first.h) << "node " << i;
        EXPECT_FLOAT_EQ(node.m_fFramesPerSecond, want[i].fps) << "node " << i;
    }
    // Closing the state leaves the info to its manager too.
    Restart();
    EXPECT_EQ(GetTextureInfos()->GetByName("fx"), info);
    EXPECT_EQ(info->m_Nodes.size(), 9u);
}

} // namespace
