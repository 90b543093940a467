// The level's drawing on the recording device: backgrounds or the plain clear, their place among the
// passes, and the depth test around the 3D passes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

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
    void Render() override
    {
        depthOnInRender = State(d3d8gl::D3DRS_ZENABLE) == d3d8gl::D3DZB_TRUE;
        lightingInRender = State(d3d8gl::D3DRS_LIGHTING) != 0;
        fansBeforeRender = d3d8gl::RecordLog().Count("DrawPrimitiveUP(6, 4, ");
    }
    void RenderEffects() override
    {
        depthWritesInEffects = State(d3d8gl::D3DRS_ZWRITEENABLE) != 0;
        cullingInEffects = State(d3d8gl::D3DRS_CULLMODE) != d3d8gl::D3DCULL_NONE;
        depthCompareInEffects = State(d3d8gl::D3DRS_ZFUNC);
        fansBeforeEffects = d3d8gl::RecordLog().Count("DrawPrimitiveUP(6, 4, ");
        d3d8gl::LastRecordDevice()->GetTransform(d3d8gl::D3DTS_PROJECTION, &projectionInEffects);
    }
    static d3d8gl::DWORD State(d3d8gl::D3DRENDERSTATETYPE state)
    {
        d3d8gl::DWORD value = 0xDEAD;
        d3d8gl::LastRecordDevice()->GetRenderState(state, &value);
        return value;
    }
    bool depthOnInRender = false;
    bool lightingInRender = false;
    bool depthWritesInEffects = true;
    bool cullingInEffects = true;
    d3d8gl::DWORD depthCompareInEffects = 0;
    size_t fansBeforeRender = 0, fansBeforeEffects = 0;
    d3d8gl::D3DMATRIX projectionInEffects{};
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
        // The overlay's own pass, unless a test asks for the fold.
        m_pLevel->m_bFoldOverlay = false;
        Clear();
    }
    void TearDown() override
    {
        delete m_pLevel;
        orv::DestroyTextureManager();
        cRecordRenderTest::TearDown();
    }
    size_t Fans() const { return Calls().Count("DrawPrimitiveUP(6, 4, "); }
    // The overlay's pieces: the cells of its texture that can show, as one triangle list.
    size_t OverlayPieces() const { return Calls().Count("DrawPrimitiveUP(4, "); }

    orv_test::cFakeGameServices m_Services;
    cLevel* m_pLevel = nullptr;
    cDepthProbe* m_pProbe = nullptr;
};

TEST_F(LevelRenderTest, BackgroundsThenObjectsWithTheDepthTestOnlyAroundThem)
{
    m_Services.levelPreview = false;
    ASSERT_NE(m_pLevel->m_pBackground, nullptr);
    m_pLevel->Render();
    EXPECT_EQ(Fans(), 1u) << "the base layer\n" << Calls().Dump();
    EXPECT_EQ(OverlayPieces(), 1u) << "the overlay, half clear everywhere: all its cells\n" << Calls().Dump();
    EXPECT_EQ(Calls().Count("Clear(0, 2, "), 1u) << "only the depth buffer is cleared\n" << Calls().Dump();
    EXPECT_EQ(Calls().Count("Clear(0, 3, "), 0u);
    EXPECT_TRUE(m_pProbe->depthOnInRender);
    // The pictures are drawn unlit, whatever the pass before left; the objects lit again.
    const int unlit = Calls().Find("SetRenderState(137, 0)");
    const int firstFan = Calls().Find("DrawPrimitiveUP(6, 4, ");
    ASSERT_GE(unlit, 0) << Calls().Dump();
    EXPECT_LT(unlit, firstFan);
    EXPECT_GT(Calls().Find("SetRenderState(137, 1)", static_cast<size_t>(firstFan)), firstFan);
    EXPECT_TRUE(m_pProbe->lightingInRender);
    EXPECT_FALSE(m_pProbe->depthWritesInEffects);
    EXPECT_FALSE(m_pProbe->cullingInEffects);
    EXPECT_EQ(RenderState(d3d8gl::D3DRS_ZENABLE), static_cast<d3d8gl::DWORD>(d3d8gl::D3DZB_FALSE))
        << "the renderer leaves the depth test off";

    Clear();
    m_Services.levelPreview = true;
    m_pLevel->Render();
    EXPECT_EQ(Fans(), 1u) << "a preview draws no overlay";
    EXPECT_EQ(OverlayPieces(), 0u);
}

// On the screen the layers go behind the objects: drawn after them where the depth buffer still holds
// its clear value, and the scene's transforms and the usual depth state come back for the effects.
// Drawn first without depth writes they would show through nothing; on a texture target (the menu's
// preview, whose depth buffer may be missing) and with the order switched off they come first.
TEST_F(LevelRenderTest, BackgroundsGoBehindTheObjectsOnlyOnTheScreen)
{
    m_Services.levelPreview = false;
    const mat4 projection = mat4().SetTranslation(vec3(0.25f, 0.5f, 0.75f));
    std::unique_ptr<orv::cDeviceTexture> target = orv::g_pRender->CreateRenderTarget(64, 64);
    ASSERT_NE(target, nullptr);
    struct cCase
    {
        bool behind, onTarget;
    };
    for (const cCase& c : {cCase{true, false}, cCase{false, false}, cCase{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "behind " << c.behind << ", on a target " << c.onTarget);
        m_pLevel->m_bBackgroundsBehind = c.behind;
        if (c.onTarget) orv::g_pRender->SetRenderTarget(target.get());
        orv::g_pRender->SetTransform(orv::cRender::e_Projection, projection);
        d3d8gl::D3DMATRIX deviceProjection{};
        d3d8gl::LastRecordDevice()->GetTransform(d3d8gl::D3DTS_PROJECTION, &deviceProjection);
        Clear();
        m_pLevel->Render();
        if (c.onTarget) orv::g_pRender->SetRenderTarget(nullptr);
        const bool late = c.behind && !c.onTarget;
        EXPECT_EQ(m_pProbe->fansBeforeRender, late ? 0u : 1u) << Calls().Dump();
        EXPECT_EQ(m_pProbe->fansBeforeEffects, 1u);
        EXPECT_EQ(Fans(), 1u);
        EXPECT_EQ(OverlayPieces(), 1u);
        const int fan = Calls().Find("DrawPrimitiveUP(6, 4, ");
        const int lessEqual = Calls().Find("SetRenderState(23, 4)");
        if (late)
        {
            EXPECT_TRUE(lessEqual >= 0 && lessEqual < fan) << "the far plane passes against the clear value";
            const int noWrites = Calls().Find("SetRenderState(14, 0)");
            EXPECT_TRUE(noWrites >= 0 && noWrites < fan);
        }
        else
        {
            EXPECT_LT(lessEqual, 0) << Calls().Dump();
        }
        EXPECT_EQ(m_pProbe->depthCompareInEffects, static_cast<d3d8gl::DWORD>(d3d8gl::D3DCMP_LESS));
        EXPECT_FALSE(m_pProbe->depthWritesInEffects);
        if (late)
        {
            EXPECT_EQ(0, std::memcmp(&m_pProbe->projectionInEffects, &deviceProjection, sizeof deviceProjection))
                << "the scene's projection is back for the effects";
        }
    }
}

// Folded, the overlay rides on the base layer's one fan as texture stage 1, its coordinates mapped
// from stage 0's onto its own scroll range; stage 1 is off again after it. A texture target and the
// preview keep the plain passes.
TEST_F(LevelRenderTest, TheOverlayFoldsIntoTheBaseLayersFanOnlyOnTheScreen)
{
    m_pLevel->m_bFoldOverlay = true;
    m_pLevel->m_BackOffset[0] = 0.25f;
    m_pLevel->m_BackOffset[1] = 0.5f;
    std::unique_ptr<orv::cDeviceTexture> target = orv::g_pRender->CreateRenderTarget(64, 64);
    ASSERT_NE(target, nullptr);
    struct cCase
    {
        bool behind, onTarget, preview, folded;
    };
    const cCase cases[] = {{true, false, false, true},
                           {false, false, false, true},
                           {true, true, false, false},
                           {true, false, true, false}};
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "behind " << c.behind << ", on a target " << c.onTarget << ", preview "
                                        << c.preview);
        m_pLevel->m_bBackgroundsBehind = c.behind;
        m_Services.levelPreview = c.preview;
        if (c.onTarget) orv::g_pRender->SetRenderTarget(target.get());
        Clear();
        m_pLevel->Render();
        if (c.onTarget) orv::g_pRender->SetRenderTarget(nullptr);
        EXPECT_EQ(Fans(), 1u) << Calls().Dump();
        EXPECT_EQ(OverlayPieces(), c.folded || c.preview ? 0u : 1u) << Calls().Dump();
        const int fan = Calls().Find("DrawPrimitiveUP(6, 4, ");
        const int blend = Calls().Find("SetTextureStageState(1, 1, 13)");
        if (!c.folded)
        {
            EXPECT_LT(blend, 0) << Calls().Dump();
            continue;
        }
        EXPECT_TRUE(blend >= 0 && blend < fan) << Calls().Dump();
        EXPECT_EQ(Calls().Count("SetTexture(1, tex#"), 1u) << "the overlay on stage 1\n" << Calls().Dump();
        const int alphaTest = Calls().Find("SetRenderState(15, 1)");
        EXPECT_TRUE(alphaTest < 0 || alphaTest > fan) << "no alpha test";
        EXPECT_GT(Calls().Find("SetTextureStageState(1, 1, 1)", static_cast<size_t>(fan)), fan) << "stage 1 off";
        EXPECT_GT(Calls().Find("SetTexture(1, null)", static_cast<size_t>(fan)), fan);
        // t' = 0.5 + (t - 0.25) * 0.8 / 0.7: the overlay's range over the base layer's, in the device's
        // 3 x 3 form for two coordinates (translation in row 2).
        const std::vector<std::string> matrices = Calls().Matching("SetTransform(17, ");
        ASSERT_FALSE(matrices.empty()) << Calls().Dump();
        EXPECT_EQ(matrices.front(), "SetTransform(17, [1 0 0 0 0 1.14286 0 0 0 0.214286 0 0 0 0 0 1])");
    }
}

TEST_F(LevelRenderTest, AClearOverlayIsNotDrawn)
{
    m_Services.levelPreview = false;
    orv::cTexture* clear = orv_test::MakeTexture("clear", 4, 4, true);
    d3d8gl::D3DLOCKED_RECT locked{};
    ASSERT_EQ(clear->GetDeviceTexture()->m_pTexture->LockRect(0, &locked, nullptr, 0), d3d8gl::D3D_OK);
    std::memset(locked.pBits, 0, static_cast<size_t>(locked.Pitch) * 4);
    clear->GetDeviceTexture()->m_pTexture->UnlockRect(0);
    m_pLevel->m_pBackOverlay = clear;
    m_pLevel->Render();
    EXPECT_EQ(Fans(), 1u) << Calls().Dump();
    EXPECT_EQ(OverlayPieces(), 0u) << Calls().Dump();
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

namespace
{

// The derived levels' overlay lines, drawn through the base.
class cOverlayLevel : public cLevel
{
public:
    cOverlayLevel() : cLevel("impact") {}
    using cLevel::cDebugLine;
    using cLevel::RenderDebugLines;
};

TEST_F(LevelRenderTest, DebugLinesUseTheVirtualScreenAndLeaveTheMaterialWhite)
{
    cOverlayLevel level;
    orv::g_pRender->SetMaterialColor(1.0f, 0.0f, 0.0f, 1.0f);
    orv::g_pRender->SetTransform(orv::cRender::e_View, mat4().SetTranslation(vec3(3, 4, 5)));
    const cOverlayLevel::cDebugLine lines[] = {{585.0f, 15.0f, "Balls: 1, Bricks: 2"}, {555.0f, 13.0f, "State: Playing"}};
    Clear();
    level.RenderDebugLines(orv::g_pRender, lines, 2);
    const mat4 projection = orv::g_pRender->GetTransform(orv::cRender::e_Projection);
    // 800 x 600 with y up: (800, 600) lands on the top right corner of clip space.
    const vec3 corner = TransformCoord(vec3(800, 600, 0), projection);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    EXPECT_EQ(orv::g_pRender->GetTransform(orv::cRender::e_View), mat4());
    EXPECT_EQ(Calls().Count("DrawIndexedPrimitiveUP("), 2u);
    d3d8gl::D3DMATERIAL8 material{};
    d3d8gl::LastRecordDevice()->GetMaterial(&material);
    EXPECT_EQ(material.Emissive.g, 1.0f) << "unlit: the colour is emissive";
    EXPECT_EQ(orv::string(GetLevelStateWord(e_lvlLostLife)), "Lost life");
    EXPECT_EQ(orv::string(GetLevelStateWord(7)), "Unknown");
}

} // namespace
