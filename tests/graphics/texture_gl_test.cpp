// Textures on the OpenGL device in a real window: what is drawn with them before and after the window
// is made again (needs a display; skipped without one).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "core/engine_managers.h"
#include "core/game.h"
#include "gl_window_test_util.h"
#include "graphics/image.h"
#include "graphics/render.h"
#include "graphics/texture.h"
#include "platform/d3d8.h"
#include "platform/window.h"

namespace
{

using namespace d3d8gl;
using orv::cImage;
using orv::cRender;
using orv::cTexture;

struct cVertex
{
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

// Colours as 0xRRGGBB.
const unsigned c_Quadrants[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

class TextureGLTest : public orv_test::cGLWindowTest
{
protected:
    void SetUp() override
    {
        cGLWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        orv::CreateTextureManager();
    }
    void TearDown() override
    {
        if (orv::g_pTextureManager && orv::g_pRender && orv::g_pRender->HasDevice())
            orv::g_pTextureManager->OnDeleteContext();
        if (orv::g_pTextureManager) orv::DestroyTextureManager();
        cGLWindowTest::TearDown();
    }

    // The window's own order: window, device, then the device side of every texture.
    void CreateWindow()
    {
        OpenWindow("textures");
        if (HasFatalFailure()) return;
        ASSERT_EQ(orv::g_pRender->Init(cRender::cSettings()), 0) << m_Log.All();
        orv::g_pTextureManager->OnCreateContext();
    }
    void DestroyWindow()
    {
        orv::g_pTextureManager->OnDeleteContext();
        orv::g_pRender->Free();
        wnd::DestroyWindow(orv::g_hWnd);
        orv::g_hWnd = nullptr;
    }

    // Draws the texture over the rectangle (clip space, top left x0, y0) with u, v 0..1 from the top
    // left, presents, and returns the window's pixels, bottom row first, RGB.
    std::unique_ptr<uint8_t[]> Draw(cTexture* texture, float x0, float y0, float x1, float y1)
    {
        cRender& render = *orv::g_pRender;
        EXPECT_EQ(render.Begin(), 0) << m_Log.All();
        render.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        render.Clear(cRender::e_ClearTarget | cRender::e_ClearZBuffer);
        render.GetDevice()->SetRenderState(D3DRS_LIGHTING, FALSE);
        render.GetDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        render.SetTransform(cRender::e_Projection, mat4());
        render.SetTransform(cRender::e_View, mat4());
        render.SetTransform(cRender::e_World, mat4());
        orv::cVertexFormat format;
        format.bPosition = format.bDiffuse = true;
        format.nTexCoords = 2;
        render.SetVertexFormat(format);
        render.SetTexture(texture->GetDeviceTexture());
        const D3DCOLOR white = 0xFFFFFFFFu;
        const cVertex a{x0, y0, 0.5f, white, 0, 0}, b{x1, y0, 0.5f, white, 1, 0},
            c{x0, y1, 0.5f, white, 0, 1}, d{x1, y1, 0.5f, white, 1, 1};
        const cVertex quad[6] = {a, b, c, c, b, d};
        render.DrawPrimitives(cRender::e_TriangleList, 2, 6, quad);
        render.SetTexture(nullptr);
        render.End();
        render.SwapBuffers();
        recti area;
        std::unique_ptr<uint8_t[]> pixels = render.ReadFrontBuffer(&area);
        EXPECT_EQ(area.w, c_nWidth);
        EXPECT_EQ(area.h, c_nHeight);
        return pixels;
    }
    // The colour at (x, y) from the top left.
    static unsigned At(const std::unique_ptr<uint8_t[]>& pixels, int x, int y)
    {
        const uint8_t* p = pixels.get() + (static_cast<size_t>(c_nHeight - 1 - y) * c_nWidth + x) * 3;
        return static_cast<unsigned>(p[0] << 16 | p[1] << 8 | p[2]);
    }
    // Each quarter of the window, at its centre, in the order of c_Quadrants (rows of the texture
    // from v = 0 at the top).
    void ExpectQuadrants(cTexture* texture)
    {
        SCOPED_TRACE(texture->GetName());
        ASSERT_NE(texture->GetDeviceTexture(), nullptr);
        const std::unique_ptr<uint8_t[]> pixels = Draw(texture, -1, 1, 1, -1);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(At(pixels, c_nWidth / 4, c_nHeight / 4), c_Quadrants[0]);
        EXPECT_EQ(At(pixels, 3 * c_nWidth / 4, c_nHeight / 4), c_Quadrants[1]);
        EXPECT_EQ(At(pixels, c_nWidth / 4, 3 * c_nHeight / 4), c_Quadrants[2]);
        EXPECT_EQ(At(pixels, 3 * c_nWidth / 4, 3 * c_nHeight / 4), c_Quadrants[3]);
    }
};

// 8 x 8 RGB, a colour in each 4 x 4 quarter; buffer row 0 is the top of the drawn quad.
cImage QuadrantsRGB()
{
    cImage image(cImage::e_RGB, 8, 8, 1);
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x)
        {
            const unsigned c = c_Quadrants[(y / 4) * 2 + x / 4];
            uint8_t* p = image.GetLevel(0) + (y * 8 + x) * 3;
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    return image;
}

// A DXT1 block of one colour: both endpoints the colour, every index 0.
void SolidBlock(uint8_t* block, unsigned rgb)
{
    const unsigned c565 = ((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F);
    block[0] = block[2] = static_cast<uint8_t>(c565);
    block[1] = block[3] = static_cast<uint8_t>(c565 >> 8);
    block[4] = block[5] = block[6] = block[7] = 0;
}

// 8 x 8 DXT1: 2 x 2 blocks, one per quarter.
cImage QuadrantsDXT1()
{
    cImage image(cImage::e_DXT1, 8, 8, 1);
    for (unsigned b = 0; b < 4; ++b)
        SolidBlock(image.GetLevel(0) + b * 8, c_Quadrants[b]);
    return image;
}

TEST_F(TextureGLTest, WindowRecreationKeepsEveryTexturesPixels)
{
    // Made before the window exists: they wait for the device.
    cTexture* rgb = new cTexture("rgb", QuadrantsRGB());
    cTexture* dxt = new cTexture("dxt", QuadrantsDXT1());
    CreateWindow();
    ExpectQuadrants(rgb);
    ExpectQuadrants(dxt);
    // The missing texture draws the checkerboard: red square right of the white top left one.
    {
        cTexture* fallback = orv::g_pTextureManager->GetByName("missing");
        const std::unique_ptr<uint8_t[]> pixels = Draw(fallback, -1, 1, 1, -1);
        EXPECT_EQ(At(pixels, c_nWidth / 16, c_nHeight / 16), 0xFFFFFFu);
        EXPECT_EQ(At(pixels, 3 * c_nWidth / 16, c_nHeight / 16), 0xFF0000u);
        EXPECT_EQ(At(pixels, 3 * c_nWidth / 16, 3 * c_nHeight / 16), 0xFFFFFFu);
    }

    for (int again = 0; again < 2; ++again)
    {
        SCOPED_TRACE(again);
        DestroyWindow();
        EXPECT_NE(rgb->GetImage(), nullptr);
        EXPECT_NE(dxt->GetImage(), nullptr);
        CreateWindow();
        ExpectQuadrants(rgb);
        ExpectQuadrants(dxt);
    }
    EXPECT_EQ(m_Log.All().find("warning cTexture"), std::string::npos) << m_Log.All();
}

TEST_F(TextureGLTest, ADdsWithPartOfTheChainSamplesOnlyItsLevels)
{
    // Two of the five levels of 16 x 16: level 0 red, level 1 green.
    cImage image(cImage::e_DXT1, 16, 16, 2);
    for (unsigned b = 0; b < 16; ++b)
        SolidBlock(image.GetLevel(0) + b * 8, 0xFF0000);
    for (unsigned b = 0; b < 4; ++b)
        SolidBlock(image.GetLevel(1) + b * 8, 0x00FF00);
    CreateWindow();
    cTexture* mips = new cTexture("mips", image);
    ASSERT_NE(mips->GetDeviceTexture(), nullptr);
    EXPECT_EQ(mips->GetDeviceTexture()->m_nLevels, 2u);
    // Drawn 4 x 4 pixels large the sampler wants level 2, which the file lacked: level 1 stands in.
    const float w = 2.0f * 4 / c_nWidth, h = 2.0f * 4 / c_nHeight;
    const std::unique_ptr<uint8_t[]> small = Draw(mips, -1, 1, -1 + w, 1 - h);
    EXPECT_EQ(At(small, 1, 1), 0x00FF00u);
    EXPECT_EQ(At(small, 2, 2), 0x00FF00u);
    const std::unique_ptr<uint8_t[]> large = Draw(mips, -1, 1, 1, -1);
    EXPECT_EQ(At(large, c_nWidth / 2, c_nHeight / 2), 0xFF0000u);
}

} // namespace
