// The menu background on the OpenGL device in a real window (needs a display): the backdrop seen
// through its scene's camera, and the level preview drawn inside "rt_menu" only.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "fixtures/fake_game_services.h"
#include "graphics/camera.h"
#include "graphics/gl_window_test_util.h"
#include "graphics/resource_test_util.h"
#include "graphics/scene.h"
#include "level/level.h"
#include "level/menu_widget.h"
#include "objects/object.h"

namespace
{

using orv::cRender;

// An object of the previewed level that notes how the device stands when it is drawn with a material.
class cProbe : public cObject
{
public:
    explicit cProbe(cLevel* level) : cObject(level) {}
    void Render() override
    {
        // The material goes on before any state is read, so the cull mode noted below is the one
        // in force while a material is set, not one left over from an earlier draw.
        GetMaterials()->Get(0)->Apply(0);
        ++draws;
        inTarget = orv::g_pRender->IsRenderTargetBound();
        d3d8gl::DWORD mode = 0;
        orv::g_pRender->GetDevice()->GetRenderState(d3d8gl::D3DRS_CULLMODE, &mode);
        cullMode = mode;
    }
    // Zero means the probe was not drawn, and then the two fields below still hold their defaults
    // and tell nothing. They are overwritten on each draw.
    int draws = 0;
    bool inTarget = false;
    unsigned cullMode = 0;
};

class MenuWidgetGLTest : public orv_test::cGLWindowTest
{
protected:
    void SetUp() override
    {
        cGLWindowTest::SetUp();
        // A skip or an ASSERT in the base returns only from the base's SetUp, so it has to be
        // checked here before a window is opened. TearDown still runs afterwards, with m_pManagers
        // null.
        if (IsSkipped() || HasFatalFailure()) return;
        OpenWindow("menu");
        ASSERT_EQ(orv::g_pRender->Init(cRender::cSettings()), 0) << m_Log.All();
        m_pManagers.reset(new orv_test::cResourceManagers(m_Log));
        CreateSceneManager();
        m_pTarget = new orv::cTexture("rt_menu");
        cScene* scene = new cScene("gui00", false);
        cCamera camera;
        camera.m_strName = "camera";
        camera.LookAt(vec3(0, 20, 80), vec3(0, 0, 0), vec3(0, 1, 0));
        scene->AddCamera(camera);
        // The expected view comes from the same camera the scene was given, at time 0, and is
        // compared element by element in the backdrop test.
        m_View = camera.GetView(0.0f);
        m_pLevel.reset(new cLevel("impact"));
        m_Services.impact = m_pLevel.get();
        m_pProbe = new cProbe(m_pLevel.get());
        m_pMenu.reset(new cMenuWidget);
    }
    void TearDown() override
    {
        // Taken down in the reverse of SetUp: the menu before the level it shows, both before the
        // managers, and the window's base last. The scene manager is destroyed only if SetUp got
        // as far as making the managers.
        m_pMenu.reset();
        m_pLevel.reset();
        if (m_pManagers) DestroySceneManager();
        m_pManagers.reset();
        cGLWindowTest::TearDown();
    }
    void DrawFrame()
    {
        cRender& render = *orv::g_pRender;
        // This ASSERT leaves only DrawFrame, so after a failed Begin the calling test goes on with
        // nothing drawn.
        ASSERT_EQ(render.Begin(), 0);
        render.SetClearColor(0, 0, 0, 1);
        render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
        m_pMenu->Render();
        // OpenGL keeps an error until it is read, so one raised before this frame would be
        // reported here as well.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        render.End();
        render.SwapBuffers();
    }
    // The level previewed, as the menu's ShowLevel leaves the services.
    void PreviewLevel()
    {
        m_Services.levelPreview = true;
        m_Services.currentLevel = m_pLevel.get();
    }

    orv_test::cFakeGameServices m_Services;
    std::unique_ptr<orv_test::cResourceManagers> m_pManagers;
    orv::cTexture* m_pTarget = nullptr;
    mat4 m_View;
    std::unique_ptr<cLevel> m_pLevel;
    cProbe* m_pProbe = nullptr;
    std::unique_ptr<cMenuWidget> m_pMenu;
};

TEST_F(MenuWidgetGLTest, BackdropIsSeenThroughItsSceneCamera)
{
    m_Services.levelPreview = false;
    DrawFrame();
    // Read after the frame has ended, so this is the last view that was set in it.
    const mat4& view = orv::g_pRender->GetTransform(cRender::e_View);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view.m[i], m_View.m[i], 1e-4f) << i;
    EXPECT_EQ(m_pProbe->draws, 0) << "no preview, no level drawn";
    EXPECT_FALSE(orv::g_pRender->IsRenderTargetBound());
}

TEST_F(MenuWidgetGLTest, LevelPreviewDrawsInsideTheTargetWithItsBackFacesCulled)
{
    // Checked first because a target without its device texture gets no preview, and the draw
    // count below would then fail without telling why.
    ASSERT_NE(m_pTarget->GetDeviceTexture(), nullptr) << m_Log.All();
    PreviewLevel();
    DrawFrame();
    ASSERT_EQ(m_pProbe->draws, 1);
    EXPECT_TRUE(m_pProbe->inTarget);
    // The target's picture is upside down, which turns the winding: counter-clockwise faces are the
    // back faces there.
    EXPECT_EQ(m_pProbe->cullMode, static_cast<unsigned>(d3d8gl::D3DCULL_CCW));
    EXPECT_FALSE(orv::g_pRender->IsRenderTargetBound()) << "back on the screen afterwards";
    d3d8gl::DWORD mode = 0;
    orv::g_pRender->GetDevice()->GetRenderState(d3d8gl::D3DRS_CULLMODE, &mode);
    EXPECT_EQ(mode, static_cast<d3d8gl::DWORD>(d3d8gl::D3DCULL_CW)) << "the screen's winding";
}

TEST_F(MenuWidgetGLTest, NoPreviewDrawsOntoTheScreenWithoutTheTargetsDeviceTexture)
{
    // Drops only the device texture. The object stays a render target, so the two checks below pin
    // down exactly that state.
    m_pTarget->OnDeleteContext();
    ASSERT_EQ(m_pTarget->GetDeviceTexture(), nullptr);
    ASSERT_TRUE(m_pTarget->IsRenderTarget());
    PreviewLevel();
    m_pMenu->ShowBat("bat");
    DrawFrame();
    EXPECT_EQ(m_pProbe->draws, 0);
    m_pMenu->ShowBat("");
}

} // namespace
