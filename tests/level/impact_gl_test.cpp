// A scripted normal level drawn on the OpenGL device: the generated data folder loaded through the
// loading widget on a temporary home, a level of its models fed and played for a while, then drawn
// through the level's own passes and saved as a picture for a look; with the backgrounds behind the
// objects it is the picture of the backgrounds drawn first. Needs a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "fixtures/fake_game_services.h"
#include "fixtures/loaded_data_gl.h"
#include "fixtures/test_assets.h"
#include "level/brick_batches.h"
#include "level/impact.h"
#include "level/theme.h"
#include "level/theme_feed.h"
#include "objects/ball.h"
#include "objects/bat.h"

namespace
{

using orv::cRender;

class ImpactGLTest : public orv_test::cLoadedDataGLTest
{
protected:
    void FreeTestObjects() override { m_pLevel.reset(); }

    // The level of the generated models, played for two seconds: the ball launched, then three of them.
    void PlayLevel()
    {
        Load();
        m_pServices.reset(new orv_test::cFakeGameServices);
        orv_test::FillBrickResourcesFromManagers(m_pServices->bricks);
        m_pLevel.reset(new cImpact);

        cThemeLevel record;
        record.scene = "level01";
        record.wall = "-40,-40 -40,40 40,40 40,-40";
        const char* kinds[] = {"brick01", "brick02", "brick03", "stone"};
        const char* skins[] = {"red", "blue", "green", "gold"};
        for (int i = 0; i < 40; ++i)
            record.bricks.push_back(std::to_string(-24.75f + 4.5f * static_cast<float>(i % 10)) + "," +
                                    std::to_string(6.0f + 2.6f * static_cast<float>(i / 10)) + ",0," +
                                    kinds[i % 4] + "," + skins[(i / 4) % 4] + ",16777215,0,1,0");
        cLevelFeed feed;
        feed.bat = "bat01";
        feed.bats = {"bat01"};
        feed.background = "back02";
        FeedLevel(*m_pLevel, record, feed);
        EXPECT_EQ(m_pLevel->m_TargetBricks, 40);

        for (int tick = 0; tick < 60; ++tick)
        {
            if (tick == 5) m_pLevel->OnInput(orv::cInput::e_KeyDown, 57);
            if (tick == 20) m_pLevel->OnBonus(3);
            m_pLevel->Tick();
            m_pLevel->Update(1.0f / 30.0f);
        }
        EXPECT_EQ(m_pLevel->GetState(), e_lvlPlaying);
        EXPECT_GE(m_pLevel->m_Balls, 3);
    }
    // One frame of the level as in play, over a magenta clear.
    void DrawFrame(orv::cImage& picture)
    {
        cRender& render = *orv::g_pRender;
        ASSERT_EQ(render.Begin(), 0);
        // The level clears no colour: what the frame before left must not stand in for the layers.
        render.SetClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        render.Clear(cRender::e_ClearTarget);
        m_pLevel->Render();
        render.End();
        ReadFrame(picture);
    }
    static int Differing(const orv::cImage& a, const orv::cImage& b)
    {
        int differ = 0;
        for (unsigned i = 0; i < a.GetLevelBytes(0); ++i)
            differ += a.GetLevel(0)[i] != b.GetLevel(0)[i];
        return differ;
    }

    std::unique_ptr<orv_test::cFakeGameServices> m_pServices;
    std::unique_ptr<cImpact> m_pLevel;
};

TEST_F(ImpactGLTest, AScriptedLevelOfTheGeneratedModelsIsDrawn)
{
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    // The overlay as in play, not as in the menu's preview.
    m_pServices->levelPreview = false;
    cRender& render = *orv::g_pRender;
    ASSERT_TRUE(render.HasDepthBuffer());
    ASSERT_TRUE(m_pLevel->m_pBackground && m_pLevel->m_pBackOverlay);
    orv::cImage pictures[2];
    for (bool behind : {false, true})
    {
        m_pLevel->m_bBackgroundsBehind = behind;
        DrawFrame(pictures[behind]);
    }
    EXPECT_EQ(orv::cDataManager::WritePNG(&pictures[1], orv::filename(ORV_TEST_BINARY_DIR "/impact_level.png")), 0);
    EXPECT_GT(CountColours(pictures[1]), 30u) << "a lit, textured level shows many colours";
    ASSERT_EQ(pictures[0].GetLevelBytes(0), pictures[1].GetLevelBytes(0));
    EXPECT_EQ(Differing(pictures[0], pictures[1]), 0) << "the backgrounds behind the objects show exactly where they did";
    EXPECT_EQ(m_Log.All().find("not found"), std::string::npos) << m_Log.All();
}

// The overlay folded into the base layer's fan against its own alpha-tested pass: the same picture,
// except where the overlay's alpha is above 0 but not above the test, which the own pass leaves out
// and the fold blends in by at most that much.
TEST_F(ImpactGLTest, TheOverlayFoldedIntoTheBaseLayerShowsAsItsOwnPassDoes)
{
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(orv::g_pRender->GetCaps().MaxSimultaneousTextures, 2u);
    const int faint = static_cast<int>(std::ceil(0.05 * 255));
    // Scroll offsets of both layers, the last ones across the pictures' repeat.
    const float offsets[][2] = {{0.0f, 0.0f}, {0.31f, 0.77f}, {0.93f, 0.45f}, {3.5f, 12.25f}};
    for (const auto& offset : offsets)
    {
        SCOPED_TRACE(testing::Message() << "offsets " << offset[0] << ", " << offset[1]);
        m_pLevel->m_BackOffset[0] = offset[0];
        m_pLevel->m_BackOffset[1] = offset[1];
        // The base layer alone (as the preview draws it), its own overlay pass, the fold.
        orv::cImage base, own, folded;
        m_pServices->levelPreview = true;
        DrawFrame(base);
        m_pServices->levelPreview = false;
        m_pLevel->m_bFoldOverlay = false;
        DrawFrame(own);
        m_pLevel->m_bFoldOverlay = true;
        DrawFrame(folded);
        ASSERT_EQ(own.GetLevelBytes(0), folded.GetLevelBytes(0));
        const uint8_t* b = base.GetLevel(0);
        const uint8_t* o = own.GetLevel(0);
        const uint8_t* f = folded.GetLevel(0);
        int overlaid = 0, beyondStep = 0, beyondFaint = 0;
        for (unsigned i = 0; i + 2 < own.GetLevelBytes(0); i += 3)
        {
            const bool drawn = b[i] != o[i] || b[i + 1] != o[i + 1] || b[i + 2] != o[i + 2];
            overlaid += drawn;
            int worst = 0;
            for (unsigned k = i; k < i + 3; ++k)
                worst = std::max(worst, std::abs(int(o[k]) - int(f[k])));
            beyondStep += drawn && worst > 1;
            beyondFaint += worst > faint;
        }
        EXPECT_GT(overlaid, 1000) << "the overlay shows";
        EXPECT_EQ(beyondStep, 0) << "pixels the own pass drew differ by more than a step";
        EXPECT_EQ(beyondFaint, 0) << "pixels differ by more than the test's reference";
    }
}

TEST_F(ImpactGLTest, TheBricksFarSidesLeftOutChangeNoPixel)
{
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    m_pServices->levelPreview = false;
    cBrickBatches& batches = m_pLevel->GetBrickBatches();
    // Settled: the bricks drawn from their buffers.
    orv::cImage pictures[2];
    for (unsigned i = 0; i <= cBrickBatches::e_SettleFrames; ++i)
        DrawFrame(pictures[1]);
    ASSERT_GT(batches.GetSentTriangles(), 0u);
    const unsigned trimmed = batches.GetTrimmedTriangles();
    EXPECT_GT(trimmed * 4, batches.GetSentTriangles()) << "a good share of a brick faces away";
    batches.SetTrimming(false);
    DrawFrame(pictures[0]);
    EXPECT_EQ(batches.GetTrimmedTriangles(), 0u);
    batches.SetTrimming(true);
    DrawFrame(pictures[1]);
    EXPECT_EQ(batches.GetTrimmedTriangles(), trimmed);
    ASSERT_EQ(pictures[0].GetLevelBytes(0), pictures[1].GetLevelBytes(0));
    EXPECT_GT(CountColours(pictures[1]), 30u);
    EXPECT_EQ(Differing(pictures[0], pictures[1]), 0) << "the far sides are culled anyway";
}

} // namespace
