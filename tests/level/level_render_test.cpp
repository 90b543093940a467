// The level's drawing on the recording device: backgrounds or the plain clear, and the depth test
// around the 3D passes.
#include <gtest/gtest.h>

#include "fixtures/scripted_objects.h"
#include "graphics/render_test_util.h"
#include "graphics/resource_test_util.h"
#include "graphics/texture.h"
#include "level/level.h"

namespace
{

using orv_test::cScriptedObject;

// Notes whether the depth test was on when it was drawn.
class cDepthProbe : public cScriptedObject
{
public:
    explicit cDepthProbe(cLevel* level) : cScriptedObject(level, cObject::e_Brick, cObject::e_ListStatic) {}
    void Render() override { depthOnInRender = State(d3d8gl::D3DRS_ZENABLE) == d3d8gl::D3DZB_TRUE; }
    void RenderEffects() override
    {
        depthWritesInEffects = State(d3d8gl::D3DRS_ZWRITEENABLE) != 0;
        cullingInEffects = State(d3d8gl::D3DRS_CULLMODE) != d3d8gl::D3DCULL_NONE;
    }
    static d3d8gl::DWORD State(d3d8gl::D3DRENDERSTATETYPE state)
    {
        d3d8gl::DWORD value = 0xDEAD;
        d3d8gl::LastRecordDevice()->GetRenderState(state, &value);
        return value;
    }
    bool depthOnInRender = false;
    bool depthWritesInEffects = true;
    bool cullingInEffects = true;
};

class LevelRenderTest : public orv_test::cRecordRenderTest
{
protected:
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        ASSERT_EQ(Init(), 0);
        orv::CreateTextureManager();
        orv_test::MakeTexture("back00", 4, 4, true);
        orv_test::MakeTexture("back01", 4, 4);
        m_pLevel = new cLevel("impact");
        m_pProbe = new cDepthProbe(m_pLevel);
        Clear();
    }
    void TearDown() override
    {
        delete m_pLevel;
        orv::DestroyTextureManager();
        cRecordRenderTest::TearDown();
    }
    size_t Fans() const { return Calls().Count("DrawPrimitiveUP(6, 4, "); }

    orv_test::cFakeGameServices m_Services;
    cLevel* m_pLevel = nullptr;
    cDepthProbe* m_pProbe = nullptr;
};

TEST_F(LevelRenderTest, BackgroundsThenObjectsWithTheDepthTestOnlyAroundThem)
{
    m_Services.levelPreview = false;
    ASSERT_NE(m_pLevel->m_pBackground, nullptr);
    m_pLevel->Render();
    EXPECT_EQ(Fans(), 2u) << "the base layer and the overlay\n" << Calls().Dump();
    EXPECT_EQ(Calls().Count("Clear(0, 2, "), 1u) << "only the depth buffer is cleared\n" << Calls().Dump();
    EXPECT_EQ(Calls().Count("Clear(0, 3, "), 0u);
    EXPECT_TRUE(m_pProbe->depthOnInRender);
    EXPECT_FALSE(m_pProbe->depthWritesInEffects);
    EXPECT_FALSE(m_pProbe->cullingInEffects);
    EXPECT_EQ(RenderState(d3d8gl::D3DRS_ZENABLE), static_cast<d3d8gl::DWORD>(d3d8gl::D3DZB_FALSE))
        << "the renderer leaves the depth test off";

    Clear();
    m_Services.levelPreview = true;
    m_pLevel->Render();
    EXPECT_EQ(Fans(), 1u) << "a preview draws no overlay";
}

TEST_F(LevelRenderTest, AnUnknownBackgroundClearsToThePlainColour)
{
    EXPECT_EQ(m_pLevel->SetBackground("no such picture"), 0);
    EXPECT_EQ(m_pLevel->m_pBackground, nullptr);
    m_pLevel->Render();
    EXPECT_EQ(Fans(), 0u);
    EXPECT_EQ(Calls().Count("Clear(0, 3, "), 1u) << Calls().Dump();
    EXPECT_TRUE(m_pProbe->depthOnInRender);

    EXPECT_EQ(m_pLevel->SetBackground("back01"), 2);
    EXPECT_NE(m_pLevel->m_pBackground, nullptr);
}

} // namespace
