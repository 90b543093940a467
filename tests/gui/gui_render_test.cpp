// The GUI drawn through the real sprite batch over a renderer whose device records every call.
#include "graphics/render_test_util.h"
#include "graphics/sprite_batch.h"
#include "gui/gui_test_util.h"

namespace orv_test
{
namespace
{

class GUIRenderTest : public cRecordRenderTest
{
protected:
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        ASSERT_EQ(Init(), 0);
        ASSERT_EQ(Render().Begin(), 0); // draws count only inside a scene
        gui.m_nViewportWidth = 800;
        gui.m_nViewportHeight = 600;
        gui.SetBatch(&batch);
        Clear();
    }
    void TearDown() override
    {
        if (Render().HasDevice()) Render().End();
        cRecordRenderTest::TearDown();
    }
    static d3d8gl::DWORD RenderState(d3d8gl::D3DRENDERSTATETYPE state)
    {
        d3d8gl::DWORD value = 0xDEAD;
        d3d8gl::LastRecordDevice()->GetRenderState(state, &value);
        return value;
    }
    cWindow* MakeWindow(const orv::string& name, bool active)
    {
        cWindow* w = new cWindow(nullptr, &gui);
        w->SetName(name);
        w->SetActive(active);
        return w;
    }

    orv::cSpriteBatch batch;
    cGUI gui{800.0f, 600.0f};
};

TEST_F(GUIRenderTest, EachShownWindowIsOneDrawPerTextureRunAndTheCursorComesLast)
{
    cWindow* lower = MakeWindow("lower", true);
    for (const char* name : {"a", "b", "c"})
        new cProbeCtrl(lower, name, rectf(0, 0, 10, 10), nullptr);
    cWindow* upper = MakeWindow("upper", false);
    new cProbeCtrl(upper, "d", rectf(0, 0, 10, 10), nullptr);
    cProbeCtrl* hidden = new cProbeCtrl(upper, "hidden", rectf(0, 0, 10, 10), nullptr);
    hidden->DisableState(cCtrl::e_Visibility);
    gui.ShowWindow("lower");
    gui.ShowWindow("upper");

    gui.Render();
    // Three quads of the lower window, one of the upper, one for the cursor: two triangles a quad.
    EXPECT_EQ(Calls().Matching("DrawPrimitiveUP"),
              (std::vector<std::string>{"DrawPrimitiveUP(4, 6, mem, 24)", "DrawPrimitiveUP(4, 2, mem, 24)",
                                        "DrawPrimitiveUP(4, 2, mem, 24)"}))
        << Calls().Dump();
    // Blending and the alpha test are off again, and the 3D states are back.
    EXPECT_EQ(RenderState(d3d8gl::D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(RenderState(d3d8gl::D3DRS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(RenderState(d3d8gl::D3DRS_LIGHTING), 1u);

    // With no active window shown the cursor is not drawn.
    gui.HideWindow("lower");
    Clear();
    gui.Render();
    EXPECT_EQ(Calls().Matching("DrawPrimitiveUP"),
              (std::vector<std::string>{"DrawPrimitiveUP(4, 2, mem, 24)"}));
}

TEST_F(GUIRenderTest, WindowsArePaintedWithAlphaBlendingAndTheAlphaTest)
{
    struct cStateProbe : cCtrl
    {
        using cCtrl::cCtrl;
        void Draw() override
        {
            blend = RenderState(d3d8gl::D3DRS_ALPHABLENDENABLE);
            test = RenderState(d3d8gl::D3DRS_ALPHATESTENABLE);
            ref = RenderState(d3d8gl::D3DRS_ALPHAREF);
        }
        d3d8gl::DWORD blend = 0, test = 0, ref = 0;
    };
    cWindow* w = MakeWindow("w", true);
    cStateProbe* probe = new cStateProbe(w, "probe");
    gui.ShowWindow("w");
    gui.Render();
    EXPECT_EQ(probe->blend, 1u);
    EXPECT_EQ(probe->test, 1u);
    EXPECT_EQ(probe->ref, 12u); // 0.05 of 255
}

} // namespace
} // namespace orv_test
