// The cursor of relative mouse mode and warps, on a real window (needs an X display).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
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

// Other test programs share the display and move its one pointer; while this is held, the server
// serves only the connection of our window, so a check of where the pointer went sees our moves alone.
class cServerHold
{
public:
    explicit cServerHold(SDL_Window* window)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) m_pDisplay = info.info.x11.display;
        if (!m_pDisplay) return;
        XGrabServer(m_pDisplay);
        // What the others did before the hold is in our queue now, for the next pump to drain.
        XSync(m_pDisplay, False);
    }
    ~cServerHold()
    {
        if (!m_pDisplay) return;
        XUngrabServer(m_pDisplay);
        XSync(m_pDisplay, False);
    }
    cServerHold(const cServerHold&) = delete;
    cServerHold& operator=(const cServerHold&) = delete;
    bool Held() const { return m_pDisplay != nullptr; }

private:
    Display* m_pDisplay = nullptr;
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

TEST_F(cCursorTest, RelativeModeReportsThePointersMoveWhenNoDeviceMotionCame)
{
    // The pointer is followed only over a shown window that has the focus.
    int sx = 100, sy = 50;
    ASSERT_TRUE(wnd::ClientToScreen(m_hWnd, &sx, &sy));
    wnd::ShowWindow(m_hWnd, wnd::SW_SHOWNORMAL);
    SDL_Window* window = wnd::GetSdlWindow(m_hWnd);
    const Uint32 focus = SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS;
    const auto takeFocus = [&] {
        for (int i = 0; i < 200 && !(SDL_GetWindowFlags(window) & focus); ++i)
        {
            SDL_RaiseWindow(window);
            SDL_WarpMouseGlobal(sx, sy);
            Pump({});
            SDL_Delay(10);
        }
    };
    // The focus is taken first, while a window manager (served only outside the hold) can still act.
    takeFocus();
    const cServerHold hold(window);
    ASSERT_TRUE(hold.Held());
    takeFocus();
    ASSERT_TRUE(SDL_GetWindowFlags(window) & focus) << "the shown window got no focus";
    ORV_SKIP_UNLESS(wnd::SetRelativeMouseMode(true), "the display has no relative mode");
    // In relative mode our cursor moves without the system's pointer: both are put at the start.
    ASSERT_TRUE(wnd::SetCursorPos(sx, sy));
    ASSERT_EQ(SDL_WarpMouseGlobal(sx, sy), 0);
    Pump({});
    // An absolute pointer moves the system's pointer and brings no motion of its own (a warp is
    // such a move): the move reaches the devices and the cursor as motion.
    g_Seen.clear();
    ASSERT_EQ(SDL_WarpMouseGlobal(sx - 30, sy + 4), 0);
    Pump({});
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(std::make_pair(g_Seen[0].motion.xrel, g_Seen[0].motion.yrel), std::make_pair(-30, 4));
    EXPECT_EQ(Cursor(), std::make_pair(70, 54));
    // A pump that brought a device's motion is not reported twice.
    g_Seen.clear();
    SDL_Event device = Motion(0, 0, 5, 0);
    ASSERT_EQ(SDL_WarpMouseGlobal(sx - 25, sy + 4), 0);
    ASSERT_EQ(SDL_PushEvent(&device), 1);
    Pump({});
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].motion.xrel, 5);
    EXPECT_EQ(Cursor(), std::make_pair(75, 54));
    // Nothing moved: nothing reported.
    g_Seen.clear();
    Pump({});
    EXPECT_TRUE(g_Seen.empty());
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
