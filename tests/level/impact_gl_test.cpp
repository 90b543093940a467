// A scripted normal level drawn on the OpenGL device: the generated data folder loaded through the
// loading widget on a temporary home, a level of its models fed and played for a while, then drawn
// through the level's own passes and saved as a picture for a look. Needs a display.
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

#include "core/filename.h"
#include "core/paths.h"
#include "core/script.h"
#include "fixtures/fake_game_services.h"
#include "fixtures/test_assets.h"
#include "graphics/animation.h"
#include "graphics/body_manager.h"
#include "graphics/buffer_pool.h"
#include "graphics/camera_lua.h"
#include "graphics/data_manager.h"
#include "graphics/gl_window_test_util.h"
#include "graphics/image.h"
#include "graphics/loader.h"
#include "graphics/loader_test_util.h"
#include "graphics/loading_widget.h"
#include "graphics/resource_lua.h"
#include "graphics/resource_test_util.h"
#include "graphics/scene.h"
#include "graphics/texture_info.h"
#include "level/impact.h"
#include "level/theme.h"
#include "level/theme_feed.h"
#include "objects/ball.h"
#include "objects/bat.h"
#include "platform/d3d8_gl.h"

namespace
{

using orv::cRender;

class ImpactGLTest : public orv_test::cGLWindowTest
{
protected:
    void SetUp() override
    {
        cGLWindowTest::SetUp();
        if (IsSkipped()) return;
        struct stat st;
        ORV_SKIP_UNLESS(stat(ORV_TEST_BINARY_DIR "/data/model/bonus.3ds", &st) == 0, "no generated data");
        m_Home.emplace("orv_impact");
        ASSERT_FALSE(m_Home->Root().empty());
        orv::SetPathVar(orv::e_StaticPath, ORV_TEST_BINARY_DIR "/data");
        OpenWindow("impact");
        ASSERT_EQ(orv::g_pRender->Init(cRender::cSettings()), 0);
        orv::g_pRender->m_Viewport = recti(0, 0, c_nWidth, c_nHeight);
        ASSERT_TRUE(orv::CreateBufferManager());
        m_pManagers.reset(new orv_test::cResourceManagers(m_Log));
        CreateSceneManager();
        ASSERT_TRUE(orv::CreateScript());
        lua_State* L = orv::g_pScript->GetState();
        BindLoaderLua(L);
        BindTextureInfoLua(L);
        BindAnimationLua(L);
        BindBodyLua(L);
        BindCameraLua(L);
    }
    void TearDown() override
    {
        m_pLevel.reset();
        if (m_pManagers)
        {
            delete m_pWidget;
            g_BrickMeshes.clear();
            g_BrickMaterials.clear();
            orv::DestroyScript();
            DestroySceneManager();
            m_pManagers.reset();
            orv::DestroyBufferManager();
        }
        m_Home.reset();
        cGLWindowTest::TearDown();
    }

    void Load()
    {
        m_pWidget =
            new cLoadingWidget(&m_Host, std::make_unique<orv_test::cRecordingView>(m_View, false, false));
        m_pWidget->OnActivate();
        for (int i = 0; i < 5000 && m_Host.completions == 0; ++i)
            m_pWidget->Update(1.0f / 30.0f);
        ASSERT_EQ(m_Host.completions, 1) << m_Log.All();
    }

    // Colours (3 bits a channel) of the frame read back; the frame is also saved beside the tests.
    size_t SaveFrame(const std::string& name)
    {
        cRender& render = *orv::g_pRender;
        std::vector<d3d8gl::BYTE> pixels;
        unsigned w = 0, h = 0;
        EXPECT_TRUE(d3d8gl::ReadBackBuffer(render.GetDevice(), pixels, w, h));
        render.SwapBuffers();
        orv::cImage image;
        image.Create(1, w, orv::cImage::e_RGB, h);
        uint8_t* rgb = image.GetLevel(0);
        std::map<int, int> colours;
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x)
            {
                const d3d8gl::BYTE* from = &pixels[4 * ((h - 1 - y) * w + x)];
                uint8_t* to = rgb + 3 * (y * w + x);
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                ++colours[(to[0] >> 5) << 6 | (to[1] >> 5) << 3 | to[2] >> 5];
            }
        EXPECT_EQ(orv::cDataManager::WritePNG(&image, orv::filename(ORV_TEST_BINARY_DIR "/" + name + ".png")),
                  0);
        return colours.size();
    }

    std::optional<orv_test::cTempHome> m_Home;
    std::unique_ptr<orv_test::cResourceManagers> m_pManagers;
    orv_test::cRecordingHost m_Host;
    orv_test::cViewRecord m_View;
    cLoadingWidget* m_pWidget = nullptr;
    std::unique_ptr<orv_test::cFakeGameServices> m_pServices;
    std::unique_ptr<cImpact> m_pLevel;
};

TEST_F(ImpactGLTest, AScriptedLevelOfTheGeneratedModelsIsDrawn)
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
    FeedLevel(*m_pLevel, record, feed);
    ASSERT_EQ(m_pLevel->m_TargetBricks, 40);

    // Played for two seconds: the ball launched, then three of them.
    for (int tick = 0; tick < 60; ++tick)
    {
        if (tick == 5) m_pLevel->OnInput(orv::cInput::e_KeyDown, 57);
        if (tick == 20) m_pLevel->OnBonus(3);
        m_pLevel->Tick();
        m_pLevel->Update(1.0f / 30.0f);
    }
    EXPECT_EQ(m_pLevel->GetState(), e_lvlPlaying);
    EXPECT_GE(m_pLevel->m_Balls, 3);

    cRender& render = *orv::g_pRender;
    ASSERT_EQ(render.Begin(), 0);
    m_pLevel->Render();
    render.End();
    EXPECT_GT(SaveFrame("impact_level"), 30u) << "a lit, textured level shows many colours";
    EXPECT_EQ(m_Log.All().find("not found"), std::string::npos) << m_Log.All();
}

} // namespace
