// The renderer over the OpenGL device in a real window (needs a display; skipped without one).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "core/game.h"
#include "gl_window_test_util.h"
#include "graphics/render.h"
#include "platform/d3d8.h"
#include "platform/window.h"

namespace
{

using namespace d3d8gl;
using orv::cRender;

class RenderGLTest : public orv_test::cGLWindowTest
{
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // asked about here before a window is opened.
    void SetUp() override
    {
        cGLWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        OpenWindow("render");
    }
};

// Has to match the vertex format used below: three floats of position, then the diffuse colour, 16
// bytes in all.
struct cVertex
{
    float x, y, z;
    D3DCOLOR colour;
};

TEST_F(RenderGLTest, ClearAndTriangleAppearInTheFrontBuffer)
{
    cRender& render = *orv::g_pRender;
    ASSERT_EQ(render.Init(cRender::cSettings()), 0) << m_Log.All();
    ASSERT_EQ(render.m_Viewport, recti(0, 0, c_nWidth, c_nHeight));

    ASSERT_EQ(render.Begin(), 0) << m_Log.All();
    render.SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
    // The vertices bring their own colours, which lighting would replace.
    render.GetDevice()->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The triangle should appear whichever way it winds.
    render.GetDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // With identity matrices the vertex positions are already screen positions from -1 to 1, with
    // y upwards.
    render.SetTransform(cRender::e_Projection, mat4());
    render.SetTransform(cRender::e_View, mat4());
    render.SetTransform(cRender::e_World, mat4());
    orv::cVertexFormat format;
    format.bPosition = format.bDiffuse = true;
    render.SetVertexFormat(format);
    // The top left quarter of the window, in red.
    const cVertex triangle[3] = {
        {-1.0f, 1.0f, 0.5f, 0xFFFF0000u}, {0.0f, 1.0f, 0.5f, 0xFFFF0000u}, {-1.0f, 0.0f, 0.5f, 0xFFFF0000u}};
    render.DrawPrimitives(cRender::e_TriangleList, 1, 3, triangle);
    render.End();
    render.SwapBuffers();
    EXPECT_EQ(render.GetLastFrameStats().nCalls, 1);

    recti area;
    std::unique_ptr<uint8_t[]> pixels = render.ReadFrontBuffer(&area);
    ASSERT_NE(pixels, nullptr) << m_Log.All();
    ASSERT_EQ(area.w, c_nWidth);
    ASSERT_EQ(area.h, c_nHeight);
    // Rows come bottom first: picture row y (from the top) is stored at h - 1 - y.
    auto at = [&](int x, int y)
    {
        const uint8_t* p = pixels.get() + (static_cast<size_t>(c_nHeight - 1 - y) * c_nWidth + x) * 3;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    // The corners tell mistakes apart: with the rows upside down the red would turn up at the
    // bottom left, and with red and blue swapped the two colours would change places.
    EXPECT_EQ(at(10, 10), 0xFF0000) << "triangle";
    EXPECT_EQ(at(c_nWidth - 10, 10), 0x0000FF) << "top right";
    EXPECT_EQ(at(10, c_nHeight - 10), 0x0000FF) << "bottom left";
    EXPECT_EQ(at(c_nWidth - 10, c_nHeight - 10), 0x0000FF) << "bottom right";
}

} // namespace
