// The batch on the OpenGL device: what it draws, read back from the frame. Needs a display.
#include "graphics/sprite_batch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/engine_managers.h"
#include "core/file_test_util.h"
#include "gl_window_test_util.h"
#include "graphics/image.h"
#include "graphics/render.h"
#include "graphics/texture.h"
#include "platform/d3d8_gl.h"

namespace
{

using orv::cSpriteBatch;

constexpr int c_Size = 64; // the device's own window: the virtual space maps 1:1 onto its pixels

using orv_test::cRGB;

class SpriteBatchGLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_bVideo = orv_test::InitVideo(); }

    void SetUp() override
    {
        ORV_SKIP_UNLESS(s_bVideo, "no display or video: " << SDL_GetError());
        m_bSetUp = true;
        m_pOldSink = orv::SetLogSink(&m_Log);
        m_OldFactory = d3d8gl::SetDirect3DFactory(nullptr);
        orv::CreateRender();
        ASSERT_EQ(orv::g_pRender->Init(orv::cRender::cSettings()), 0) << m_Log.All();
        orv::g_pRender->m_Viewport = recti(0, 0, c_Size, c_Size);
        ASSERT_TRUE(orv::CreateTextureManager());
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        if (!m_bSetUp) return;
        orv::TextureManagerOnDeleteContext();
        orv::DestroyTextureManager();
        if (orv::g_pRender) orv::g_pRender->Free();
        orv::DestroyRender();
        d3d8gl::SetDirect3DFactory(m_OldFactory);
        orv::SetLogSink(m_pOldSink);
    }

    // A frame cleared to black with the batch set up for the device's pixels.
    void BeginFrame()
    {
        ASSERT_EQ(orv::g_pRender->Begin(), 0);
        orv::g_pRender->SetClearColor(0, 0, 0, 1);
        orv::g_pRender->Clear(orv::cRender::e_ClearTarget);
        m_Batch.Begin(c_Size, c_Size);
        m_Batch.Reset();
    }
    // Ends the frame and reads it back.
    void EndFrame()
    {
        m_Batch.End();
        orv::g_pRender->End();
        unsigned w = 0, h = 0;
        ASSERT_TRUE(d3d8gl::ReadBackBuffer(orv::g_pRender->GetDevice(), m_Pixels, w, h));
        ASSERT_EQ(w, static_cast<unsigned>(c_Size));
        ASSERT_EQ(h, static_cast<unsigned>(c_Size));
    }
    // The pixel at (x, y) of the virtual space: y up, the read-back rows top first.
    cRGB Pixel(int x, int y) const
    {
        const size_t at = (static_cast<size_t>(c_Size - 1 - y) * c_Size + x) * 4;
        return {m_Pixels[at + 2], m_Pixels[at + 1], m_Pixels[at]};
    }
    static ::testing::AssertionResult Near(const cRGB& got, const cRGB& want)
    {
        auto close = [](int a, int b) { return std::abs(a - b) <= 3; };
        if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel (" << got.r << ", " << got.g << ", " << got.b << "), wanted (" << want.r << ", "
               << want.g << ", " << want.b << ")";
    }

    // A texture of one level whose texel at (x, y), y up, is colour(x, y); returns its index.
    template <class F> static unsigned MakeTexture(const char* name, unsigned w, unsigned h, F colour)
    {
        orv::cImage image(orv::cImage::e_RGBA, w, h, 1);
        std::uint8_t* p = image.GetLevel(0);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x, p += 4)
            {
                const cRGB c = colour(x, y);
                p[0] = static_cast<std::uint8_t>(c.r);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.b);
                p[3] = 255;
            }
        new orv::cTexture(name, image);
        return orv::g_pTextureManager->Find(name);
    }

    cSpriteBatch m_Batch;
    std::vector<d3d8gl::BYTE> m_Pixels;
    orv_test::cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
    d3d8gl::Direct3DFactory m_OldFactory = nullptr;
    bool m_bSetUp = false;
    static inline bool s_bVideo = false;
};

TEST_F(SpriteBatchGLTest, AnIndexBeyondTheTexturesDrawsTheCheckerboardAndIndexZeroUnbinds)
{
    BeginFrame();
    m_Batch.SetBlendMode(0, 0.0f);
    const unsigned beyond = orv::g_pTextureManager->Count() + 5;
    m_Batch.AddQuad(beyond, rectf(0, 0, c_Size, c_Size), 0xFFFFFFFFu, rectf(0, 0, 1, 1));
    // An untextured green cell over the top right one.
    m_Batch.AddQuad(0, rectf(56, 56, 8, 8), 0xFF00FF00u, rectf(0, 0, 1, 1));
    ASSERT_EQ(m_Batch.GetRunCount(), 2u);
    m_Batch.Flush();
    EndFrame();
    // White where the 8 x 8 cell's column and row add up even, counted from the bottom left, else red.
    int wrong = 0;
    for (int y = 0; y < c_Size; ++y)
        for (int x = 0; x < c_Size; ++x)
        {
            const bool green = x >= 56 && y >= 56;
            const bool white = (x / 8 + y / 8) % 2 == 0;
            const cRGB want = green ? cRGB{0, 255, 0} : white ? cRGB{255, 255, 255} : cRGB{255, 0, 0};
            if (!Near(Pixel(x, y), want) && wrong++ < 5)
                ADD_FAILURE() << "at (" << x << ", " << y << "): " << Near(Pixel(x, y), want).message();
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(SpriteBatchGLTest, ColourCodesColourTheGlyphsOfTheFontTexture)
{
    // A font texture whose glyph g is a cell of grey g: glyph 0 at the top left, rows stored bottom-up.
    const unsigned font = MakeTexture("font", 128, 128,
                                      [](unsigned x, unsigned y)
                                      {
                                          const int g = static_cast<int>((15 - y / 8) * 16 + x / 8);
                                          return cRGB{g, g, g};
                                      });
    BeginFrame();
    m_Batch.SetBlendMode(1, 0.0f);
    // Glyphs of 8 x 8 pixels from x 0 on the row y 8..15.
    m_Batch.AddText(0, vec2(0, 8), font, "^FF0000FFA\xC8^^d^00FF0080d", 8, 8, 0);
    m_Batch.Flush();
    EndFrame();
    const struct
    {
        int x;
        cRGB colour;
    } cells[] = {
        {4, {65, 0, 0}},       // "A" in red
        {12, {200, 0, 0}},     // byte 200 is glyph 200, not a negative index
        {20, {100, 100, 100}}, // "d" in the starting white
        {28, {0, 50, 0}},      // "d" in half-transparent green over black
        {36, {0, 0, 0}},
    };
    for (const auto& c : cells)
    {
        for (int dx : {-3, 0, 3})
            for (int y : {9, 12, 14})
                EXPECT_TRUE(Near(Pixel(c.x + dx, y), c.colour)) << "x " << c.x + dx << " y " << y;
        // Nothing above or below the line; the code bytes draw nothing.
        EXPECT_TRUE(Near(Pixel(c.x, 4), {0, 0, 0})) << "x " << c.x;
        EXPECT_TRUE(Near(Pixel(c.x, 20), {0, 0, 0})) << "x " << c.x;
    }
    EXPECT_TRUE(Near(Pixel(1, 1), {0, 0, 0}));
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(SpriteBatchGLTest, SetColorTintsInItsThreeWays)
{
    const unsigned tan = MakeTexture("tan", 8, 8, [](unsigned, unsigned) { return cRGB{200, 160, 120}; });
    const struct
    {
        std::uint32_t tint;
        cRGB colour;
    } cases[] = {
        {0xFF00FF80u, {0, 160, 60}},  // opaque: texture x tint, alpha of the quad
        {0x80FFFFFFu, {100, 0, 60}},  // white, translucent: texture x quad colour at the tint's alpha
        {0x800000FFu, {0, 0, 60}},    // coloured, translucent: texture x tint, tint's alpha
        {0xFFFFFFFFu, {200, 0, 120}}, // plain again: texture x quad colour
    };
    BeginFrame();
    m_Batch.SetBlendMode(1, 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        m_Batch.Reset();
        m_Batch.AddQuad(tan, rectf(16.0f * i, 0, 16, 16), 0xFFFF00FFu, rectf(0, 0, 1, 1));
        m_Batch.SetColor(cases[i].tint);
        m_Batch.Flush();
    }
    EndFrame();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(Pixel(16 * i + 8, 8), cases[i].colour)) << std::hex << cases[i].tint;
    EXPECT_TRUE(Near(Pixel(8, 40), {0, 0, 0}));
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

} // namespace
