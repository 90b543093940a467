// The splash drawn on the OpenGL device in a real window (needs a display): the back colour around
// and between the pictures, the pictures at the fade's brightness.
#include <cstdlib>
#include <memory>

#include "app/kelvaro_lua.h"
#include "app/splash_widget.h"
#include "core/game.h"
#include "core/game_test_util.h"
#include "graphics/gl_window_test_util.h"
#include "graphics/image.h"
#include "graphics/render.h"
#include "graphics/texture.h"
#include "splash_test_util.h"

namespace
{

using orv_test::cRGB;

using orv_test::cSplashHost;

// Runs a splash script through whole engine frames on a real device and checks single pixels read
// back from the front buffer. Splash writes the script before it builds the widget, because the
// constructor runs it, and then gives the widget the focus. DrawFrame renders and stores the
// pixels, and At800 looks up points in that latest frame, so a frame must be drawn before any
// pixel is checked.
class SplashWidgetGLTest : public orv_test::cGameTest
{
protected:
    void SetUp() override
    {
        // Off the screen: no end-to-end test reading the screen meets this window.
        m_szVideoDriver = "offscreen";
        cGameTest::SetUp();
        ORV_SKIP_UNLESS(orv_test::HasXDisplay(), "no X display");
        ORV_SKIP_UNLESS(m_pGame->CreateWindow(true, 800, 600, 32), "no window: " << m_Log.All());
        ASSERT_NE(orv::g_pRender, nullptr);
        ASSERT_TRUE(orv::g_pRender->HasDevice()) << m_Log.All();
        MakeDirs(At("work/data/conf"));
        ASSERT_EQ(chdir(At("work").c_str()), 0);
        RegisterKelvaroLua(nullptr);
        // With every byte 255 the picture is opaque white, so a pixel's red and green show the
        // fade directly over a blue background.
        orv::cImage white(orv::cImage::e_RGBA, 4, 4, 1);
        for (unsigned i = 0; i < white.GetLevelBytes(0); ++i)
            white.GetLevel(0)[i] = 255;
        new orv::cTexture("white", white);
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir("/"), 0);
        // TearDown runs even when SetUp skipped the test, and then there may be no window to
        // destroy.
        if (orv::g_hWnd) m_pGame->DestroyWindow();
        cGameTest::TearDown();
    }
    // The splash of the script, focused.
    cSplashWidget* Splash(const std::string& script)
    {
        WriteFile(At("work/data/conf/splash.lua"), script);
        auto* splash = new cSplashWidget(&m_Host);
        m_pGame->SetFocusWidget(cSplashWidget::c_Name);
        return splash;
    }
    // One frame (its picture shows the fade as it was before the frame's tick), read back.
    float DrawFrame(const cSplashWidget* splash)
    {
        const float fade = splash->GetFade();
        // 0.04 s is longer than the fixed step of 1/30 s, so one frame is long enough for a tick.
        RunFrame(0.04);
        recti area;
        m_Pixels = orv::g_pRender->ReadFrontBuffer(&area);
        m_Area = area;
        return fade;
    }
    // A pixel of the GUI's 800 x 600 space (y upwards), read from the last frame.
    cRGB At800(int x, int y) const
    {
        // Scales to the size really read: in an area 1024 wide, x = 400 becomes column 512. Rows
        // are not flipped, as the buffer starts at the bottom. Pixels are three bytes, packed
        // without row padding; x must stay below 800 and y below 600.
        const int px = x * m_Area.w / 800, py = y * m_Area.h / 600;
        const uint8_t* p = m_Pixels.get() + (static_cast<size_t>(py) * m_Area.w + px) * 3;
        return {p[0], p[1], p[2]};
    }
    static void ExpectNear(const cRGB& seen, int r, int g, int b, const char* where)
    {
        EXPECT_NEAR(seen.r, r, 3) << where;
        EXPECT_NEAR(seen.g, g, 3) << where;
        EXPECT_NEAR(seen.b, b, 3) << where;
    }

    cSplashHost m_Host;
    std::unique_ptr<uint8_t[]> m_Pixels;
    recti m_Area;
};

TEST_F(SplashWidgetGLTest, TheBackColourFillsAroundAndBetweenThePicturesAtFullBrightness)
{
    cSplashWidget* splash = Splash("function FillSplash(w)\n"
                                   "  w:SetBackColor(0, 0, 1)\n"
                                   "  local n = w:AddNode(3)\n"
                                   "  n:AddImage('white', 100, 100, 200, 200)\n"
                                   "  n:AddImage('white', 500, 300, 200, 200)\n"
                                   "end\n");
    ASSERT_EQ(splash->GetNodeCount(), 1u) << m_Log.All();
    float fade = 0.0f;
    // The fade gains a fifteenth per tick, so 40 frames are ample, and the limit stops a stuck
    // fade from looping for ever.
    for (int frame = 0; frame < 40 && fade < 1.0f; ++frame)
        fade = DrawFrame(splash);
    ASSERT_EQ(fade, 1.0f);
    ASSERT_NE(m_Pixels, nullptr);
    ExpectNear(At800(20, 20), 0, 0, 255, "corner");
    ExpectNear(At800(400, 250), 0, 0, 255, "between the pictures");
    ExpectNear(At800(780, 580), 0, 0, 255, "far corner");
    ExpectNear(At800(200, 200), 255, 255, 255, "first picture");
    ExpectNear(At800(600, 400), 255, 255, 255, "second picture");
    // The first picture spans x from 100 to 300, so 310 is just outside it.
    ExpectNear(At800(310, 200), 0, 0, 255, "just right of the first");
    EXPECT_EQ(m_Host.ends, 0);
}

TEST_F(SplashWidgetGLTest, APictureShowsAtTheFadesBrightnessOverTheBackColour)
{
    cSplashWidget* splash = Splash("function FillSplash(w)\n"
                                   "  w:SetBackColor(0, 0, 1)\n"
                                   "  w:AddNode(3):AddImage('white', 0, 0, 800, 600)\n"
                                   "end\n");
    float fade = 0.0f;
    for (int frame = 0; frame < 40 && fade < 0.45f; ++frame)
        fade = DrawFrame(splash);
    ASSERT_GE(fade, 0.45f);
    ASSERT_LT(fade, 0.6f);
    // The first fade to reach 0.45 is 7/15, which gives about 119. Blue stays 255 because the
    // white picture and the blue behind it both have it full.
    const int lit = static_cast<int>(255.0f * fade);
    ExpectNear(At800(400, 300), lit, lit, 255, "half way in");
}

TEST_F(SplashWidgetGLTest, AfterTheLastPictureOnlyTheBackColourIsLeft)
{
    cSplashWidget* splash = Splash("function FillSplash(w)\n"
                                   "  w:SetBackColor(0, 1, 0)\n"
                                   "  w:AddNode(0.2):AddImage('white', 0, 0, 800, 600)\n"
                                   "end\n");
    for (int frame = 0; frame < 40 && m_Host.ends == 0; ++frame)
        DrawFrame(splash);
    ASSERT_EQ(m_Host.ends, 1);
    // The frame that ended the splash was drawn before its tick, so one more is needed to show the
    // state afterwards.
    DrawFrame(splash);
    ExpectNear(At800(400, 300), 0, 255, 0, "centre");
}

} // namespace
