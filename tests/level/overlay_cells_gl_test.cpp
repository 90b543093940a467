// The overlay cut to the cells where its picture shows, against the whole fan: the same pixels on the
// OpenGL device (needs a display; skipped without), and which cells count.
#include "level/overlay_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/engine_managers.h"
#include "effects/effect_formats.h"
#include "graphics/gl_window_test_util.h"
#include "graphics/image.h"
#include "graphics/texture.h"

namespace
{

using orv::cRender;

TEST(OverlayCells, ACellCountsWhereTheFilterCanReachAlphaAboveTheTest)
{
    // Cells of 4 x 4 texels on this 256-texel picture; the filter's reach is two texels each way.
    static_assert(cOverlayCells::e_Grid == 64, "the cells below are for cells of 4 texels");
    std::vector<uint8_t> alpha(256 * 256, 0);
    alpha[40 * 256 + 88] = 200;  // texels 86..90 and 38..42: two columns and two rows of cells
    alpha[0 * 256 + 255] = 40;   // the corner: its reach wraps to the other three corners
    alpha[168 * 256 + 168] = 11; // below 0.05 even after rounding: no cell
    cOverlayCells cells;
    cells.Read(alpha.data(), 256, 256, 256, 0.05f);
    ASSERT_TRUE(cells.IsRead());
    int shown = 0;
    for (int row = 0; row < cOverlayCells::e_Grid; ++row)
        for (int col = 0; col < cOverlayCells::e_Grid; ++col)
            shown += cells.IsCellShown(col, row);
    for (int col : {21, 22})
        for (int row : {9, 10})
            EXPECT_TRUE(cells.IsCellShown(col, row)) << col << ", " << row;
    for (int col : {0, 63})
        for (int row : {0, 63})
            EXPECT_TRUE(cells.IsCellShown(col, row)) << col << ", " << row;
    EXPECT_FALSE(cells.IsCellShown(42, 42));
    EXPECT_EQ(shown, 8);

    // Nothing shown: nothing to draw; everything shown: the pieces cover the fan's area.
    std::fill(alpha.begin(), alpha.end(), 0);
    cells.Read(alpha.data(), 256, 256, 256, 0.05f);
    const cOverlayCells::cVertex fan[6] = {{0, 0, 0, 0.5f, 0.8f},  {-1.5f, -1, 0, 0, 0.4f}, {1.5f, -1, 0, 1, 0.4f},
                                           {1, 1, 0, 1, 1.2f},     {-1, 1, 0, 0, 1.2f},     {-1.5f, -1, 0, 0, 0.4f}};
    EXPECT_TRUE(cells.Cut(fan).empty());
    std::fill(alpha.begin(), alpha.end(), 255);
    cells.Read(alpha.data(), 256, 256, 256, 0.05f);
    const std::vector<cOverlayCells::cVertex>& all = cells.Cut(fan);
    double area = 0;
    for (size_t i = 0; i + 2 < all.size(); i += 3)
        area += 0.5 * ((all[i + 1].x - all[i].x) * (all[i + 2].y - all[i].y) -
                       (all[i + 2].x - all[i].x) * (all[i + 1].y - all[i].y));
    EXPECT_NEAR(area, 5.0, 1e-4) << "the trapezoid of 3 and 2 across, 2 high";
    // Pieces keep the fan's winding, so culling treats them as it treats the fan.
    for (size_t i = 0; i + 2 < all.size(); i += 3)
        EXPECT_GE((all[i + 1].x - all[i].x) * (all[i + 2].y - all[i].y) -
                      (all[i + 2].x - all[i].x) * (all[i + 1].y - all[i].y),
                  -1e-9)
            << i;
}

class OverlayCellsGLTest : public orv_test::cGLWindowTest
{
protected:
    void SetUp() override
    {
        cGLWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        OpenWindow("overlay", 400, 300);
        ASSERT_EQ(orv::g_pRender->Init(cRender::cSettings()), 0) << m_Log.All();
        ASSERT_TRUE(orv::CreateTextureManager());
        m_bReady = true;
    }
    void TearDown() override
    {
        if (m_bReady)
        {
            orv::TextureManagerOnDeleteContext();
            orv::DestroyTextureManager();
        }
        cGLWindowTest::TearDown();
    }

    // The overlay's pass as the level draws it, over a grey clear; the frame's pixels.
    std::unique_ptr<uint8_t[]> Draw(orv::cTexture* texture, const cOverlayCells::cVertex* vertices, int kind,
                                    unsigned primitives, unsigned count, recti& area)
    {
        cRender& render = *orv::g_pRender;
        EXPECT_EQ(render.Begin(), 0);
        render.SetClearColor(0.3f, 0.4f, 0.5f, 1);
        render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
        for (cRender::eTransform t : {cRender::e_Projection, cRender::e_View, cRender::e_World})
            render.SetTransform(t, mat4());
        render.SetVertexFormat(orv::SpriteVertexFormat());
        render.SetLighting(false);
        render.SetAlphaTest(d3d8gl::D3DCMP_GREATER, 0.05f);
        render.SetBlend(d3d8gl::D3DBLEND_SRCALPHA, d3d8gl::D3DBLEND_INVSRCALPHA);
        render.SetTexture(texture->GetDeviceTexture());
        if (count) render.DrawPrimitives(kind, primitives, count, vertices);
        render.SetBlend(0, 0);
        render.SetAlphaTest(0, 0.0f);
        render.SetTexture(nullptr);
        render.End();
        render.SwapBuffers();
        return render.ReadFrontBuffer(&area);
    }

    bool m_bReady = false;
};

TEST_F(OverlayCellsGLTest, TheCutFanShowsTheSamePixelsAsTheWholeOne)
{
    // A dark frame with soft inner edges, as the overlay is, and a few specks inside.
    orv::cImage picture(orv::cImage::e_RGBA, 128, 128, 1);
    uint8_t* p = picture.GetLevel(0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const int d = std::max(std::abs(x - 64), std::abs(y - 64));
            uint8_t* texel = p + (y * 128 + x) * 4;
            texel[0] = static_cast<uint8_t>(x * 2);
            texel[1] = static_cast<uint8_t>(y * 2);
            texel[2] = 90;
            texel[3] = static_cast<uint8_t>(std::clamp((d - 44) * 12, 0, 230));
            if ((x == 50 && y == 70) || (x == 77 && y == 31)) texel[3] = 255;
        }
    orv::cTexture* texture = new orv::cTexture("overlay", picture);
    cOverlayCells cells;
    ASSERT_TRUE(cells.Read(texture, 0.05f));
    int hidden = 0;
    for (int row = 0; row < cOverlayCells::e_Grid; ++row)
        for (int col = 0; col < cOverlayCells::e_Grid; ++col)
            hidden += !cells.IsCellShown(col, row);
    EXPECT_GT(hidden, 40) << "the clear middle is left out";

    // Offsets as the drift gives them, the last across the texture's repeat.
    for (float t0 : {0.0f, 0.37f, 0.93f})
    {
        const cOverlayCells::cVertex fan[6] = {
            {0, 0, 0, 0.5f, t0 + 0.4f}, {-1.5f, -1, 0, 0, t0},       {1.5f, -1, 0, 1, t0},
            {1, 1, 0, 1, t0 + 0.8f},    {-1, 1, 0, 0, t0 + 0.8f},    {-1.5f, -1, 0, 0, t0}};
        recti whole, cut, none;
        std::unique_ptr<uint8_t[]> clear = Draw(texture, fan, cRender::e_TriangleFan, 4, 0, none);
        std::unique_ptr<uint8_t[]> a = Draw(texture, fan, cRender::e_TriangleFan, 4, 6, whole);
        const std::vector<cOverlayCells::cVertex>& pieces = cells.Cut(fan);
        ASSERT_FALSE(pieces.empty());
        std::unique_ptr<uint8_t[]> b = Draw(texture, pieces.data(), cRender::e_TriangleList,
                                            static_cast<unsigned>(pieces.size() / 3),
                                            static_cast<unsigned>(pieces.size()), cut);
        ASSERT_TRUE(a && b && clear);
        ASSERT_EQ(whole.w, cut.w);
        ASSERT_EQ(whole.h, cut.h);
        int differ = 0, shown = 0;
        for (int i = 0; i < whole.w * whole.h * 3; i += 3)
        {
            differ += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
            shown += a[i] != clear[i] || a[i + 1] != clear[i + 1] || a[i + 2] != clear[i + 2];
        }
        EXPECT_EQ(differ, 0) << "offset " << t0;
        EXPECT_GT(shown, whole.w * whole.h / 10) << "the frame shows, offset " << t0;
    }
}

} // namespace
