// The program's entry and exit: "-format" shows the dialog "Buffer Format" before the window, which
// keys answer; on the way out "play.url" is opened after everything is gone, and no program started.
#include <X11/keysym.h>
#include <cstdio>
#include <sys/stat.h>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

// The player's side of the message boxes, on a connection of its own that sees top-level windows
// come and go. Each box is a new window, possibly with the number of the one before, so a box is
// followed from its mapping to its end in the order the server reports them.
class cBoxAnswerer
{
public:
    cBoxAnswerer() : m_pDisplay(XOpenDisplay(nullptr))
    {
        if (m_pDisplay) XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
    }
    ~cBoxAnswerer()
    {
        if (m_pDisplay) XCloseDisplay(m_pDisplay);
    }
    bool IsOpen() const { return m_pDisplay != nullptr; }

    // Waits for the next box with the title to show.
    bool WaitForBox(const char* title)
    {
        const auto deadline = Clock::now() + c_Timeout;
        XEvent e;
        m_Box = 0;
        while (!m_Box && Next(&e, deadline))
            if (e.type == MapNotify && Named(e.xmap.window, title)) m_Box = e.xmap.window;
        return m_Box != 0;
    }
    // Presses the key on the box shown and waits for it to go. The box listens to keys from its
    // creation on, so the key is not lost.
    bool Answer(KeySym key)
    {
        if (!m_Box) return false;
        Press(m_Box, key);
        const auto deadline = Clock::now() + c_Timeout;
        XEvent e;
        while (Next(&e, deadline))
            if ((e.type == UnmapNotify && e.xunmap.window == m_Box) ||
                (e.type == DestroyNotify && e.xdestroywindow.window == m_Box))
            {
                m_Box = 0;
                return true;
            }
        return false;
    }

private:
    bool Next(XEvent* e, Clock::time_point deadline)
    {
        while (!XPending(m_pDisplay))
        {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XNextEvent(m_pDisplay, e);
        return true;
    }
    // The boxes name themselves in UTF-8, which XFetchName does not give.
    bool Named(Window window, const char* title)
    {
        XTextProperty name{};
        const bool same = XGetWMName(m_pDisplay, window, &name) && name.value &&
                          std::string(reinterpret_cast<char*>(name.value), name.nitems) == title;
        if (name.value) XFree(name.value);
        return same;
    }
    void Press(Window window, KeySym key) { SendKeyPress(m_pDisplay, window, key); }

    Display* m_pDisplay;
    Window m_Box = 0;
};

TEST_F(cProgramTest, TheFormatSwitchShowsTheDialogBeforeTheWindow)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    WriteSystemLua("theEngine:Exit(7)\n");
    WriteWindowedSettings();
    struct cCase
    {
        const char* what;
        const char* argument;
        std::vector<KeySym> keys;
    };
    // Escape cancels on the first box; Enter takes what each box shows checked and ends with OK.
    const cCase cases[] = {
        {"cancelled", "-format", {XK_Escape}},
        {"OK throughout", "x-formaty", {XK_Return, XK_Return, XK_Return}},
    };
    for (const cCase& c : cases)
    {
        m_Args = {c.argument};
        std::remove(LogPath().c_str());
        cBoxAnswerer player;
        ASSERT_TRUE(player.IsOpen());
        const pid_t pid = Start();
        for (KeySym key : c.keys)
        {
            ASSERT_TRUE(player.WaitForBox("Buffer Format")) << c.what << "\n" << Output();
            // Asked before the engine starts: there is no log yet.
            EXPECT_FALSE(std::ifstream(LogPath()).good()) << c.what;
            ASSERT_TRUE(player.Answer(key)) << c.what << "\n" << Output();
        }
        EXPECT_EQ(Wait(pid), 7) << c.what << "\n" << Output();
        EXPECT_NE(Log().find("CreateWindowEx... Ok"), std::string::npos) << c.what;
    }
}

// The exit actions run after the log is closed, so they report on standard error.
TEST_F(cProgramTest, TheExitOpensPlayUrlAndStartsNoProgram)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    WriteSystemLua("theEngine:Exit(3)\n");
    WriteWindowedSettings();
    const std::string bin = m_Root + "/bin", opened = m_Root + "/opened";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << ".part' && mv '" << opened
                                     << ".part' '" << opened << "'\n";
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
    const char* path = std::getenv("PATH");
    m_Env["PATH"] = bin + ":" + (path ? path : "/usr/bin:/bin");
    m_Env["ORV_NO_OPEN_URL"] = "0";
    std::ofstream(m_Root + "/work/play.url") << "[InternetShortcut]\r\nURL=https://example.org/play\r\n";
    ASSERT_EQ(mkdir((m_Root + "/work/fscommand").c_str(), 0700), 0);
    std::ofstream(m_Root + "/work/fscommand/veroz.exe") << "#!/bin/sh\ntouch '" << m_Root << "/started'\n";
    ASSERT_EQ(chmod((m_Root + "/work/fscommand/veroz.exe").c_str(), 0755), 0);

    EXPECT_EQ(Wait(Start()), 3) << Output();
    const std::string out = Output();
    EXPECT_NE(out.find("text Exit: Not starting fscommand/veroz.exe"), std::string::npos) << out;
    const auto deadline = Clock::now() + c_Timeout;
    while (ReadFile(opened).empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadFile(opened), "https://example.org/play");
    EXPECT_EQ(ReadFile(m_Root + "/started"), "");
    struct stat st;
    EXPECT_NE(stat((m_Root + "/started").c_str(), &st), 0);
    // Nothing of it is in the log, which was complete before.
    EXPECT_EQ(Log().find("veroz.exe"), std::string::npos);
}

} // namespace
