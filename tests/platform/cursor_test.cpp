// The cursor of relative mouse mode and warps, on a real window (needs an X display).
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <vector>

#include "platform/window.h"
#include "scoped_env.h"
#include "skip_or_fail.h"

namespace
{

std::vector<SDL_Event> g_Seen;
void Hook(const SDL_Event& e)
{
    if (e.type == SDL_MOUSEMOTION) g_Seen.push_back(e);
}

wnd::LRESULT Proc(wnd::HWND hwnd, unsigned message, wnd::WPARAM wParam, wnd::LPARAM lParam)
{
    return wnd::DefWindowProc(hwnd, message, wParam, lParam);
}

class cCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ORV_SKIP_UNLESS(orv_test::HasXDisplay(), "no X display");
        m_Driver.emplace("SDL_VIDEODRIVER", nullptr);
        wnd::ResetMessageQueue();
        wnd::cWindowClass wc;
        wc.proc = Proc;
        wc.className = "CursorTest";
        ASSERT_NE(wnd::RegisterClass(wc), 0u) << SDL_GetError();
        m_hWnd = wnd::CreateWindowEx(0, "CursorTest", "cursor", 0, 10, 10, 200, 100);
        ASSERT_NE(m_hWnd, nullptr);
        wnd::SetInputHook(Hook);
        g_Seen.clear();
    }
    void TearDown() override
    {
        wnd::SetInputHook(nullptr);
        wnd::SetRelativeMouseMode(false);
        if (m_hWnd) wnd::DestroyWindow(m_hWnd);
        wnd::UnregisterClass("CursorTest");
        wnd::ResetMessageQueue();
        m_Driver.reset();
    }
    static void Pump(const std::vector<SDL_Event>& events)
    {
        for (const SDL_Event& e : events)
            wnd::InjectEvent(e);
        wnd::cMessage msg;
        while (wnd::PeekMessage(&msg, true))
        {
        }
    }
    SDL_Event Motion(int x, int y, int dx, int dy) const
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(wnd::GetSdlWindow(m_hWnd));
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }
    std::pair<int, int> Cursor() const
    {
        int x = -1, y = -1;
        EXPECT_TRUE(wnd::GetCursorClientPos(m_hWnd, &x, &y));
        return {x, y};
    }
    wnd::HWND m_hWnd = nullptr;
    std::optional<orv_test::cScopedEnv> m_Driver;
};

TEST_F(cCursorTest, ClientOriginOnTheOnlyDisplayIsItsScreenPosition)
{
    int sx = 0, sy = 0, dx = -1, dy = -1;
    ASSERT_TRUE(wnd::ClientToScreen(m_hWnd, &sx, &sy));
    ASSERT_TRUE(wnd::GetClientOriginOnDisplay(m_hWnd, &dx, &dy));
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(sx, sy));
    EXPECT_FALSE(wnd::GetClientOriginOnDisplay(nullptr, &dx, &dy));
}

TEST_F(cCursorTest, RelativeModeTracksDeltasInsideTheClientAreaAndWarpsMakeNoMotion)
{
    ORV_SKIP_UNLESS(wnd::SetRelativeMouseMode(true), "the display has no relative mode");
    EXPECT_TRUE(wnd::IsRelativeMouseMode());
    int sx = 100, sy = 50;
    ASSERT_TRUE(wnd::ClientToScreen(m_hWnd, &sx, &sy));
    ASSERT_TRUE(wnd::SetCursorPos(sx, sy));
    EXPECT_EQ(Cursor(), std::make_pair(100, 50));
    Pump({Motion(0, 0, 7, -3)});
    EXPECT_EQ(Cursor(), std::make_pair(107, 47));
    // The deltas go on past the edges; the cursor stays inside.
    Pump({Motion(0, 0, 500, 500)});
    EXPECT_EQ(Cursor(), std::make_pair(199, 99));
    Pump({Motion(0, 0, -1000, -1000)});
    EXPECT_EQ(Cursor(), std::make_pair(0, 0));
    // A warp to the centre: the next motion starts from there, and the devices see only real motion.
    g_Seen.clear();
    ASSERT_TRUE(wnd::SetCursorPos(sx, sy));
    Pump({Motion(0, 0, 2, 2)});
    EXPECT_EQ(Cursor(), std::make_pair(102, 52));
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].motion.xrel, 2);
}

TEST_F(cCursorTest, WithoutRelativeModeTheMotionOfOurOwnWarpIsDropped)
{
    ASSERT_TRUE(wnd::SetRelativeMouseMode(false));
    int sx = 40, sy = 30;
    ASSERT_TRUE(wnd::ClientToScreen(m_hWnd, &sx, &sy));
    ASSERT_TRUE(wnd::SetCursorPos(sx, sy));
    g_Seen.clear();
    // The warp's own motion arrives first (injected events come before SDL's queue) and goes no further.
    Pump({Motion(40, 30, -60, -70), Motion(45, 30, 5, 0)});
    ASSERT_FALSE(g_Seen.empty());
    EXPECT_EQ(g_Seen[0].motion.xrel, 5);
}

} // namespace
