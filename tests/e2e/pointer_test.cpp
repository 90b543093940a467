// The real program driven through the X server's own pointer and keyboard (the XTest extension), as
// a player drives it: every button of the main menu, the Players screen and its dialogs, the level
// chooser, a level's escape menu and the message boxes, windowed at 800 x 600 and full screen at
// 1024 x 768. What each click opened is read from the log, the pointer's picture from the screen.
#include "program_test_util.h"

// After the test framework, whose names the X headers' macros would take.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

using namespace orv_e2e;

const char* const c_Title = "Kelvaro 2";

// The X server's pointer and keyboard, as the devices would move them.
class cXTest
{
public:
    cXTest() : m_pDisplay(XOpenDisplay(nullptr)) {}
    ~cXTest()
    {
        if (m_pDisplay) XCloseDisplay(m_pDisplay);
    }
    cXTest(const cXTest&) = delete;
    cXTest& operator=(const cXTest&) = delete;

    bool Valid() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return m_pDisplay && XTestQueryExtension(m_pDisplay, &event, &error, &major, &minor);
    }
    // To a point of the GUI's 800 x 600 space (origin bottom left) over the window's client area.
    void MoveTo(const std::vector<int>& geometry, int x, int y)
    {
        const int sx = geometry[0] + x * geometry[2] / 800;
        const int sy = geometry[1] + (600 - y) * geometry[3] / 600;
        // Two steps, so the motion crosses the window as a hand's would, not only lands.
        XTestFakeMotionEvent(m_pDisplay, -1, sx - 3, sy - 3, CurrentTime);
        XTestFakeMotionEvent(m_pDisplay, -1, sx, sy, CurrentTime);
        Flush(150);
    }
    void Click()
    {
        XTestFakeButtonEvent(m_pDisplay, 1, True, CurrentTime);
        Flush(60);
        XTestFakeButtonEvent(m_pDisplay, 1, False, CurrentTime);
        Flush(60);
    }
    void Key(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(m_pDisplay, sym);
        XTestFakeKeyEvent(m_pDisplay, code, True, CurrentTime);
        Flush(60);
        XTestFakeKeyEvent(m_pDisplay, code, False, CurrentTime);
        Flush(60);
    }

private:
    void Flush(int milliseconds)
    {
        XSync(m_pDisplay, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    Display* m_pDisplay;
};

// The eight 32 x 32 frames of the pointer's sheet, RGBA, the top row first.
struct cSheet
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// The share of a frame's solid inner pixels that the screen shows at the client pixel (left, top):
// 1 when the frame is drawn there unscaled.
double FrameMatch(const cScreenShot& shot, const cSheet& sheet, int frame, int left, int top)
{
    const int ox = (frame % 4) * 32, oy = (frame / 4) * 32;
    int solid = 0, same = 0;
    for (int y = 1; y < 31; ++y)
        for (int x = 1; x < 31; ++x)
        {
            bool inner = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    inner = inner && sheet.At(ox + x + dx, oy + y + dy)[3] == 255;
            const int sx = left + x, sy = top + y;
            if (!inner || sx < 0 || sy < 0 || sx >= shot.Width() || sy >= shot.Height()) continue;
            ++solid;
            const unsigned char* want = sheet.At(ox + x, oy + y);
            const cPixel& got = shot.Pixels()[static_cast<size_t>(sy) * shot.Width() + sx];
            same += std::abs(got.r - want[0]) < 40 && std::abs(got.g - want[1]) < 40 && std::abs(got.b - want[2]) < 40;
        }
    return solid > 20 ? static_cast<double>(same) / solid : 0.0;
}

class cPointerTest : public cProgramTest
{
protected:
    void SetUp() override
    {
        cProgramTest::SetUp();
        WithoutLeakCheck();
    }

    int Occurrences(const std::string& text) const
    {
        const std::string log = Log();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    // How often the log says the window was opened.
    int Opened(const std::string& window) const { return Occurrences("Open window &#39;" + window + "&#39;"); }
    // A click on the level chooser's Play; false when no level started. The level's tip, shown the
    // first time, is closed with its Ok.
    bool PlayStarts()
    {
        const int boxes = Opened("messagebox");
        const int before = Occurrences("Start level &#39;");
        m_Input.MoveTo(m_Geometry, 540, 66);
        m_Input.Click();
        const auto deadline = Clock::now() + c_Timeout;
        while (Occurrences("Start level &#39;") == before)
        {
            if (Clock::now() > deadline || !IsRunning(m_Pid)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if (Opened("messagebox") > boxes) Click(360, 190);
        return true;
    }
    // Waits until the window has been opened `count` times, then for its fade-in.
    bool WaitOpened(const std::string& window, int count)
    {
        const auto deadline = Clock::now() + c_Timeout;
        while (Opened(window) < count)
        {
            if (Clock::now() > deadline || !IsRunning(m_Pid)) return false;
            KeepFocus(c_Title);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        return true;
    }
    // A click on the GUI point; then the window it opens, its how-manieth time.
    void ClickOpens(int x, int y, const std::string& window, const char* what)
    {
        SCOPED_TRACE(what);
        const int before = Opened(window);
        m_Input.MoveTo(m_Geometry, x, y);
        m_Input.Click();
        ASSERT_TRUE(WaitOpened(window, before + 1)) << what << " did not open " << window << "\n" << Log();
    }
    void KeyOpens(KeySym key, const std::string& window, const char* what)
    {
        SCOPED_TRACE(what);
        const int before = Opened(window);
        KeepFocus(c_Title);
        m_Input.Key(key);
        ASSERT_TRUE(WaitOpened(window, before + 1)) << what << " did not open " << window << "\n" << Log();
    }
    // A click that opens nothing (it closes a box or resumes); some time for it to be taken.
    void Click(int x, int y)
    {
        m_Input.MoveTo(m_Geometry, x, y);
        m_Input.Click();
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
    }

    // The first start to the end of a level's escape menu, through every button on the way; the
    // caller ends the run.
    void PlayThroughTheScreens(bool windowed)
    {
        ASSERT_TRUE(m_Input.Valid()) << "the X server has no XTest extension";
        UseBundledData("");
        if (windowed) WriteWindowedSettings();
        m_Pid = Start();
        // The first start asks for the player's name, the user's own unless it is changed.
        ASSERT_TRUE(WaitOpened("profile_rename", 1)) << Log();
        m_Geometry = WindowGeometry(c_Title);
        ASSERT_EQ(m_Geometry.size(), 4u);
        EXPECT_EQ(m_Geometry[2], windowed ? 800 : 1024);
        EXPECT_EQ(m_Geometry[3], windowed ? 600 : 768);
        ClickOpens(300, 160, "main", "the name screen's Ok");

        // The pointer sits where the X server's pointer is, drawn as one frame of its sheet.
        if (windowed) ExpectPointerDrawnAt(120, 500);

        ClickOpens(400, 320, "profile_select", "Players");
        ClickOpens(270, 132, "profile_add", "Players: Add");
        ClickOpens(490, 162, "profile_select", "New player: Cancel");
        // One player cannot be deleted: the box says so, and its Ok (in the middle or left of it)
        // closes it.
        ClickOpens(400, 132, "messagebox", "Players: Delete");
        Click(360, 190);
        ClickOpens(530, 132, "main", "Players: Ok");

        ClickOpens(400, 270, "options", "Options");
        ClickOpens(400, 100, "main", "Options: Back");
        ClickOpens(400, 220, "highscores", "High scores");
        ClickOpens(605, 100, "main", "High scores: Back");
        ClickOpens(400, 170, "help", "Help");
        ClickOpens(400, 100, "main", "Help: Back");

        ClickOpens(400, 370, "startN", "Start game");
        ClickOpens(260, 66, "main", "Level chooser: Back");
        ClickOpens(400, 370, "startN", "Start game again");
        ASSERT_TRUE(PlayStarts()) << "Play started no level\n" << Log();

        // The escape menu: the pointer is where the X server's is, and each button acts on itself.
        KeyOpens(XK_Escape, "escape", "Escape in the level");
        Click(400, 360); // Resume: the level runs on, so Escape opens the menu again
        KeyOpens(XK_Escape, "escape", "Escape after Resume");
        ClickOpens(400, 310, "options", "Escape: Options");
        ClickOpens(400, 100, "escape", "Options: Back to the escape menu");
        ClickOpens(400, 260, "messagebox", "Escape: End level");
        ClickOpens(360, 190, "main", "The ended level's box: Ok");
    }

    void ExpectPointerDrawnAt(int x, int y)
    {
        cSheet sheet;
        const std::string program = ORV_PROGRAM;
        const std::string data = program.substr(0, program.find_last_of('/')) + "/data";
        ASSERT_TRUE(ReadPngPixels(data + "/texture/gui/cursor_pointer.png", PNG_FORMAT_RGBA, &sheet.width, &sheet.height,
                                  &sheet.rgba));
        ASSERT_EQ(sheet.width, 128);
        ASSERT_EQ(sheet.height, 64);
        m_Input.MoveTo(m_Geometry, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const cScreenShot shot(m_Geometry);
        ASSERT_TRUE(shot.Valid());
        // The hot spot is the sprite's top-left corner; the conversion may round by a pixel.
        double best = 0.0;
        for (int frame = 0; frame < 8; ++frame)
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    best = std::max(best, FrameMatch(shot, sheet, frame, x + dx, 600 - y + dy));
        EXPECT_GT(best, 0.9) << "the pointer at (" << x << ", " << y << ") is not one frame of its sheet";
    }

    cXTest m_Input;
    std::vector<int> m_Geometry;
    pid_t m_Pid = 0;
};

TEST_F(cPointerTest, WindowedEveryButtonActsOnTheControlUnderThePointer)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    PlayThroughTheScreens(true);
    if (HasFailure()) return;
    ClickOpens(400, 370, "startN", "Start game after the level");
    ClickOpens(260, 66, "main", "Level chooser: Back");
    m_Input.MoveTo(m_Geometry, 400, 120);
    m_Input.Click();
    EXPECT_EQ(Wait(m_Pid), 0) << "Exit did not end the program\n" << Log();
    EXPECT_EQ(Log().find("not understood"), std::string::npos);
}

TEST_F(cPointerTest, FullScreenEveryButtonActsOnTheControlUnderThePointer)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    PlayThroughTheScreens(false);
    if (HasFailure()) return;
    ClickOpens(400, 370, "startN", "Start game after the level");
    ASSERT_TRUE(PlayStarts()) << "Play started no level\n" << Log();
    KeyOpens(XK_Escape, "escape", "Escape in the second level");
    m_Input.MoveTo(m_Geometry, 400, 190);
    m_Input.Click();
    EXPECT_EQ(Wait(m_Pid), 0) << "Exit game did not end the program\n" << Log();
}

} // namespace
