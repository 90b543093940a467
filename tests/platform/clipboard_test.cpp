// The text clipboard: nothing without the video system; text in and out on the dummy display and on
// the X display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdio>
#include <unistd.h>
#include <string>

#include "platform/clipboard.h"
#include "scoped_env.h"
#include "skip_or_fail.h"

namespace
{

// The video system of the driver for the test's length.
class cVideo
{
public:
    explicit cVideo(const char* driver) : m_Driver("SDL_VIDEODRIVER", driver)
    {
        m_bUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~cVideo()
    {
        if (m_bUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool IsUp() const { return m_bUp; }

private:
    orv_test::cScopedEnv m_Driver;
    bool m_bUp = false;
};

void ExpectRoundTrips()
{
    std::string text = "stale";
    for (const std::string& sent : {std::string("edit"), std::string("grass_land-2\n"), std::string(600, 'a')})
    {
        ASSERT_TRUE(wnd::SetClipboardText(sent)) << wnd::GetClipboardError();
        EXPECT_TRUE(wnd::HasClipboardText());
        EXPECT_TRUE(wnd::GetClipboardText(&text)) << wnd::GetClipboardError();
        EXPECT_EQ(text, sent);
    }
    ASSERT_TRUE(wnd::SetClipboardText(""));
    EXPECT_FALSE(wnd::HasClipboardText());
    EXPECT_FALSE(wnd::GetClipboardText(&text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(wnd::GetClipboardText(nullptr));
}

// Run in a fresh process: other tests of this program leave the video system up on purpose.
TEST(ClipboardTest, WithoutTheVideoSystemThereIsNone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string text = "stale";
            const bool ok = SDL_WasInit(SDL_INIT_VIDEO) == 0 && !wnd::HasClipboardText() &&
                            !wnd::GetClipboardText(&text) && text.empty() && !wnd::SetClipboardText("edit") &&
                            wnd::GetClipboardError() == "the video system is not running";
            if (!ok) std::fprintf(stderr, "clipboard without video: '%s'\n", wnd::GetClipboardError().c_str());
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ClipboardTest, TextGoesInAndOutOnTheDummyDisplay)
{
    const cVideo video("dummy");
    ASSERT_TRUE(video.IsUp()) << SDL_GetError();
    ExpectRoundTrips();
}

TEST(ClipboardTest, TextGoesInAndOutOnTheXDisplay)
{
    ORV_SKIP_UNLESS(orv_test::HasXDisplay(), "no X display");
    const cVideo video("x11");
    ASSERT_TRUE(video.IsUp()) << SDL_GetError();
    ExpectRoundTrips();
}

} // namespace
