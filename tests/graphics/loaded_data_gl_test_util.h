#pragma once
// The generated data folder (the build's data/) on the OpenGL device: a window, the renderer, the
// resource managers and the script with the loading bindings over a temporary home, the data loaded
// through the loading widget and its own loading script, and frames read back and saved as pictures.
// Needs a display and the generated data; the test skips without them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/filename.h"
#include "core/paths.h"
#include "core/script.h"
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
#include "platform/d3d8_gl.h"

namespace orv_test
{

class cLoadedDataGLTest : public cGLWindowTest
{
protected:
    void SetUp() override
    {
        cGLWindowTest::SetUp();
        if (IsSkipped()) return;
        struct stat st;
        ORV_SKIP_UNLESS(stat(ORV_TEST_BINARY_DIR "/data/model/bonus.3ds", &st) == 0, "no generated data");
        m_Home.emplace("orv_loaded_data");
        ASSERT_FALSE(m_Home->Root().empty());
        orv::SetPathVar(orv::e_StaticPath, ORV_TEST_BINARY_DIR "/data");
        OpenWindow("generated data");
        ASSERT_EQ(orv::g_pRender->Init(orv::cRender::cSettings()), 0);
        orv::g_pRender->m_Viewport = recti(0, 0, c_nWidth, c_nHeight);
        ASSERT_TRUE(orv::CreateBufferManager());
        m_pManagers.reset(new cResourceManagers(m_Log));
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

    // The loading script of the data folder, run to its end as the loading screen runs it.
    void Load()
    {
        m_pWidget = new cLoadingWidget(&m_Host, std::make_unique<cRecordingView>(m_View, false, false));
        m_pWidget->OnActivate();
        for (int i = 0; i < 5000 && m_Host.completions == 0; ++i)
            m_pWidget->Update(1.0f / 30.0f);
        ASSERT_EQ(m_Host.completions, 1) << m_Log.All();
    }

    // Reads the frame back, writes it to <name>.png in the build folder and shows it; returns how many
    // colours (3 bits a channel) it has: a lit, textured scene shows many, an empty or flat frame a
    // handful.
    size_t SaveFrame(const std::string& name)
    {
        orv::cRender& render = *orv::g_pRender;
        std::vector<d3d8gl::BYTE> pixels;
        unsigned w = 0, h = 0;
        if (!d3d8gl::ReadBackBuffer(render.GetDevice(), pixels, w, h))
        {
            ADD_FAILURE() << "the frame could not be read back";
            return 0;
        }
        render.SwapBuffers();
        orv::cImage image;
        image.Create(1, w, orv::cImage::e_RGB, h);
        uint8_t* rgb = image.GetLevel(0);
        std::map<int, int> colours;
        // The back buffer comes bottom row first, BGRA; the picture is written top row first.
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
        EXPECT_EQ(orv::cDataManager::WritePNG(&image, orv::filename(ORV_TEST_BINARY_DIR "/" + name + ".png")), 0);
        return colours.size();
    }

    std::optional<cTempHome> m_Home;
    std::unique_ptr<cResourceManagers> m_pManagers;
    cRecordingHost m_Host;
    cViewRecord m_View;
    cLoadingWidget* m_pWidget = nullptr;
};

} // namespace orv_test
