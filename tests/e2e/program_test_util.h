#pragma once
// The real program under the X display, for end-to-end tests: each test gives it a temporary home,
// run folder and data folder, starts it, waits for it and reads its log and its picture.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <png.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "skip_or_fail.h"

extern char** environ;

namespace orv_e2e
{

using Clock = std::chrono::steady_clock;
constexpr auto c_Timeout = std::chrono::seconds(90);

// The autoexec.lua of a driven game: the developer keys stand in for the player's skill (Delete wins
// a level); one upgrade point comes with a first level's bricks and no second one after it; the
// console clicks the buttons that have no key (e2e.click(window, control)).
inline const char* const c_DrivenAutoexec =
    "theEngine:EnableConsole(true)\n"
    "theGame.m_Settings.iCheatMode = 1\n"
    "for d = 0, 2 do theGame:GetBalance(d).arrNextRPG = {50, 1000000} end\n"
    "e2e = {}\n"
    "function e2e.click(w, c)\n"
    "  theGUI:SendMessage(theGUI:FindWindow(w), 48, 0, theGUI:GetWindow(w):FindControl(c))\n"
    "end\n";

// A PNG file's pixels in the libpng format asked for (PNG_FORMAT_RGB, PNG_FORMAT_RGBA), top row first.
inline bool ReadPngPixels(const std::string& path, unsigned format, int* width, int* height,
                          std::vector<unsigned char>* pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = format;
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    pixels->resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr) != 0;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct cPixel
{
    int r, g, b;
};

// The client area of the program's window (WindowGeometry), read off the X screen once.
class cScreenShot
{
public:
    explicit cScreenShot(const std::vector<int>& geometry)
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display || geometry.size() != 4) return;
        m_Width = geometry[2];
        m_Height = geometry[3];
        if (XImage* image = XGetImage(display, DefaultRootWindow(display), geometry[0], geometry[1],
                                      static_cast<unsigned>(m_Width), static_cast<unsigned>(m_Height),
                                      AllPlanes, ZPixmap))
        {
            for (int y = 0; y < m_Height; ++y)
                for (int x = 0; x < m_Width; ++x)
                {
                    const unsigned long p = XGetPixel(image, x, y);
                    m_Pixels.push_back({static_cast<int>((p & image->red_mask) >> 16),
                                        static_cast<int>((p & image->green_mask) >> 8),
                                        static_cast<int>(p & image->blue_mask)});
                }
            XDestroyImage(image);
        }
        XCloseDisplay(display);
    }
    bool Valid() const { return !m_Pixels.empty(); }
    bool SamePicture(const cScreenShot& other) const
    {
        return m_Width == other.m_Width && m_Height == other.m_Height &&
               std::equal(m_Pixels.begin(), m_Pixels.end(), other.m_Pixels.begin(), other.m_Pixels.end(),
                          [](const cPixel& a, const cPixel& b) { return a.r == b.r && a.g == b.g && a.b == b.b; });
    }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Rows from the top.
    const std::vector<cPixel>& Pixels() const { return m_Pixels; }
    // At a point of the GUI's 800 x 600 space (origin bottom left).
    cPixel At(int x, int y) const
    {
        const int px = x * m_Width / 800, py = (600 - 1 - y) * m_Height / 600;
        return m_Pixels[static_cast<size_t>(py * m_Width + px)];
    }
    // How many pixels of the GUI rectangle pass the test.
    template <class F> int Count(int x0, int y0, int x1, int y1, F test) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    int m_Width = 0, m_Height = 0;
    std::vector<cPixel> m_Pixels;
};

// The mapped top-level window with the title; 0 when none.
inline Window FindWindow(Display* display, const char* title)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(display, children[i], &name) && name && std::string(name) == title &&
            XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
            found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// A press and a release of the key, sent to the window as the keyboard's would come.
inline void SendKeyPress(Display* display, Window window, KeySym key)
{
    XKeyEvent e{};
    e.display = display;
    e.window = window;
    e.root = DefaultRootWindow(display);
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(display, key);
    e.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&e));
    e.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
    XFlush(display);
}

// The key pressed and released in the mapped window of that title; false when there is none.
inline bool SendKeyToWindow(const char* title, KeySym key)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window window = FindWindow(display, title);
    if (window) SendKeyPress(display, window, key);
    XCloseDisplay(display);
    return window != 0;
}

// The key sent to the game's window; false when the window is not found.
inline bool SendKey(KeySym sym)
{
    return SendKeyToWindow("Kelvaro 2", sym);
}

// Moves the X pointer to a point of the GUI's 800 x 600 space (origin bottom left) in the window with
// the title: an earlier test may have left it over the very place a test reads, and the game draws its
// pointer where the X pointer is. False when the window is not found.
inline bool MovePointerTo(int x, int y, const char* title = "Kelvaro 2")
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window window = FindWindow(display, title);
    XWindowAttributes a;
    const bool found = window && XGetWindowAttributes(display, window, &a);
    if (found)
        XWarpPointer(display, None, window, 0, 0, 0, 0, x * a.width / 800, (600 - 1 - y) * a.height / 600);
    XFlush(display);
    XCloseDisplay(display);
    return found;
}

// A name as the HTML log writes it in quotes.
inline std::string Quoted(const std::string& name)
{
    return "&#39;" + name + "&#39;";
}

class cProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/orv_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        m_Root = templ;
        for (const char* dir : {"/home", "/share", "/run", "/work", "/work/data", "/work/data/conf"})
            ASSERT_EQ(mkdir((m_Root + dir).c_str(), 0700), 0) << dir;
    }
    void TearDown() override
    {
        for (pid_t pid : m_Running)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        // The failure messages carry the log and the output; ORV_KEEP_TEST_FILES keeps the rest.
        const char* keep = std::getenv("ORV_KEEP_TEST_FILES");
        if (HasFailure() && keep && *keep && std::string(keep) != "0")
            std::printf("kept %s\n", m_Root.c_str());
        else
            EXPECT_EQ(std::system(("rm -rf '" + m_Root + "'").c_str()), 0) << m_Root;
    }

    static bool HasDisplay() { return orv_test::HasXDisplay(); }

    // The program's exit goes unchecked for leaks: the drawing driver's own small blocks stay then.
    void WithoutLeakCheck()
    {
        m_Env["LSAN_OPTIONS"] = "suppressions=" ORV_TEST_SOURCE_DIR "/tests/lsan.supp:detect_leaks=0";
    }

    void WriteSystemLua(const std::string& text)
    {
        std::ofstream out(m_Root + "/work/data/conf/system.lua");
        out << text;
    }

    // A settings file that keeps the window as start-up made it (800 x 600, windowed); without one
    // the program goes full screen.
    void WriteWindowedSettings()
    {
        for (const char* dir : {"/share/vantor", "/share/vantor/Kelvaro2", "/share/vantor/Kelvaro2/conf"})
            mkdir((m_Root + dir).c_str(), 0700);
        std::ofstream(m_Root + "/share/vantor/Kelvaro2/conf/settings.lua")
            << "function LoadHardwareSettings() end\nfunction LoadSettings() end\n";
    }

    // The data and fsdata folders assembled next to the program, with a test autoexec.lua.
    void UseBundledData(const std::string& autoexec)
    {
        const std::string program = ORV_PROGRAM;
        const std::string folder = program.substr(0, program.find_last_of('/'));
        ASSERT_EQ(std::system(("cp -r '" + folder + "/data/.' '" + m_Root + "/work/data/' && cp -r '" + folder +
                               "/fsdata' '" + m_Root + "/work/'")
                                  .c_str()),
                  0);
        std::ofstream(m_Root + "/work/data/conf/autoexec.lua") << autoexec;
    }

    // The log without the lines of the screens whose GUI files are not bundled yet: their windows
    // are made empty, and the file layer reports each missing file.
    static std::string WithoutMissingScreens(const std::string& log)
    {
        static const char* const screens[] = {"main", "profile_select", "options", "highscores", "help",
                                              "profile_add", "profile_rename", "statistics", "rpg", "start1",
                                              "startn", "impact", "scroller", "escape"};
        std::string out = log;
        for (const char* screen : screens)
        {
            const std::string line = std::string("data/gui/game_") + screen + ".lua not found on disk";
            for (size_t at = out.find(line); at != std::string::npos; at = out.find(line))
                out.erase(at, line.size());
        }
        return out;
    }

    // {AppPath}: under XDG_DATA_HOME, or under HOME when a test removes that variable.
    std::string AppPath() const
    {
        const bool xdg = std::find(m_Unset.begin(), m_Unset.end(), "XDG_DATA_HOME") == m_Unset.end();
        return m_Root + (xdg ? "/share" : "/home/.local/share") + "/vantor/Kelvaro2";
    }
    std::string LogPath() const { return AppPath() + "/_log.html"; }
    std::string Log() const { return ReadFile(LogPath()); }

    // Starts the program in the work folder; `withDisplay` false takes the display away.
    pid_t Start(bool withDisplay = true, const std::string& output = "out")
    {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e)
        {
            const std::string entry = *e;
            const size_t eq = entry.find('=');
            if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        env["HOME"] = m_Root + "/home";
        env["XDG_DATA_HOME"] = m_Root + "/share";
        env["XDG_RUNTIME_DIR"] = m_Root + "/run";
        env["SDL_AUDIODRIVER"] = "dummy";
        // A test never opens the desktop's browser.
        env["ORV_NO_OPEN_URL"] = "1";
        if (!env.count("LSAN_OPTIONS"))
            env["LSAN_OPTIONS"] = "suppressions=" ORV_TEST_SOURCE_DIR "/tests/lsan.supp";
        if (!withDisplay)
        {
            env.erase("DISPLAY");
            env.erase("WAYLAND_DISPLAY");
            env.erase("SDL_VIDEODRIVER");
        }
        for (const auto& kv : m_Env)
            env[kv.first] = kv.second;
        for (const std::string& name : m_Unset)
            env.erase(name);
        std::vector<std::string> entries;
        for (const auto& kv : env)
            entries.push_back(kv.first + "=" + kv.second);
        std::vector<char*> envp;
        for (std::string& s : entries)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        const std::string work = m_Root + "/work";
        const std::string out = m_Root + "/" + output + ".txt";

        std::vector<char*> argv = {const_cast<char*>(m_Program.c_str())};
        for (std::string& arg : m_Args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        const pid_t pid = fork();
        if (pid == 0)
        {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0)
            {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            if (chdir(work.c_str()) != 0) _exit(126);
            if (m_nAddressSpace)
            {
                const rlimit limit{m_nAddressSpace, m_nAddressSpace};
                setrlimit(RLIMIT_AS, &limit);
            }
            execve(m_Program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        if (pid > 0) m_Running.push_back(pid);
        return pid;
    }

    // The exit code, or -1 (with a failure) when the program did not end in time or crashed.
    int Wait(pid_t pid, std::chrono::seconds timeout = c_Timeout)
    {
        const auto deadline = Clock::now() + timeout;
        int status = 0;
        int polls = 0;
        for (;;)
        {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (Clock::now() > deadline)
            {
                ADD_FAILURE() << "the program did not end in time\n" << Output();
                return -1;
            }
            if (++polls % 10 == 0) KeepFocus();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_Running.erase(std::find(m_Running.begin(), m_Running.end(), pid));
        if (!WIFEXITED(status))
        {
            ADD_FAILURE() << "the program ended by signal " << WTERMSIG(status) << "\n" << Output();
            return -1;
        }
        return WEXITSTATUS(status);
    }

    // Still running; an ended program is left for Wait to collect.
    static bool IsRunning(pid_t pid)
    {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }

    std::string Output(const std::string& name = "out") const
    {
        return ReadFile(m_Root + "/" + name + ".txt");
    }

    // Waits until the log holds the text (while the program runs).
    bool WaitForLog(const std::string& text)
    {
        const auto deadline = Clock::now() + c_Timeout;
        while (Clock::now() < deadline)
        {
            if (Log().find(text) != std::string::npos) return true;
            KeepFocus();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Waits until the pixel at the middle of the screen has the colour (each channel within 1).
    bool WaitForColour(int r, int g, int b, std::string* seen)
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false;
        const int screen = DefaultScreen(display);
        const Window root = RootWindow(display, screen);
        const int x = DisplayWidth(display, screen) / 2;
        const int y = DisplayHeight(display, screen) / 2;
        const auto deadline = Clock::now() + c_Timeout;
        bool found = false;
        while (!found && Clock::now() < deadline)
        {
            if (XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap))
            {
                const unsigned long p = XGetPixel(image, 0, 0);
                const int pr = static_cast<int>((p & image->red_mask) >> 16);
                const int pg = static_cast<int>((p & image->green_mask) >> 8);
                const int pb = static_cast<int>(p & image->blue_mask);
                XDestroyImage(image);
                *seen = std::to_string(pr) + "," + std::to_string(pg) + "," + std::to_string(pb);
                found = std::abs(pr - r) <= 1 && std::abs(pg - g) <= 1 && std::abs(pb - b) <= 1;
            }
            if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        XCloseDisplay(display);
        return found;
    }

    // A shot of the window once `ready` holds for it, looked at every tenth of a second (a fade, zoom
    // or slide has got where the test needs it); invalid when it did not in time.
    cScreenShot ShotWhen(const std::function<bool(const cScreenShot&)>& ready, const char* title = "Kelvaro 2")
    {
        const auto deadline = Clock::now() + c_Timeout;
        while (Clock::now() < deadline)
        {
            KeepFocus(title);
            auto shot = std::make_unique<cScreenShot>(WindowGeometry(title));
            if (shot->Valid() && ready(*shot)) return std::move(*shot);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return cScreenShot({});
    }

    // The placement of the top-level window with this title: x, y, width, height; empty when none.
    static std::vector<int> WindowGeometry(const char* title)
    {
        std::vector<int> geometry;
        Display* display = XOpenDisplay(nullptr);
        if (!display) return geometry;
        XWindowAttributes a;
        if (const Window window = FindWindow(display, title); window && XGetWindowAttributes(display, window, &a))
            geometry = {a.x, a.y, a.width, a.height};
        XCloseDisplay(display);
        return geometry;
    }

    // After loading the game draws no frames while its window is inactive, and the test programs
    // that run beside this one open windows of their own, which take the keyboard focus: it is
    // given back, as a player would click the game's window again.
    static void KeepFocus(const char* title = "Kelvaro 2")
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        // The window may go between the query and the call: its error must not end the test.
        const auto old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (const Window window = FindWindow(display, title); window && focus != window)
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        XSetErrorHandler(old);
        XCloseDisplay(display);
    }

    // The window's row of a GUI table that dump_orv15('gui') wrote to the log shows it shown.
    static bool IsShownInDump(std::string log, const std::string& window)
    {
        for (size_t at = log.find("&nbsp;"); at != std::string::npos; at = log.find("&nbsp;", at))
            log.replace(at, 6, " ");
        const size_t row = log.find(" " + window + " | ");
        if (row == std::string::npos) return false;
        const std::string line = log.substr(row, log.find('\n', row) - row);
        return line.find("| + |") != std::string::npos;
    }

    // Every text appears in the log, in this order.
    void ExpectInOrder(const std::string& log, const std::vector<std::string>& texts)
    {
        size_t at = 0;
        for (const std::string& text : texts)
        {
            const size_t found = log.find(text, at);
            ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << text << "\n"
                                                << log;
            at = found + text.size();
        }
    }

    std::string m_Root;
    std::vector<pid_t> m_Running;
    // What Start runs with which arguments, the variables it sets over the defaults, those it
    // removes, and an address-space limit (0: none).
    std::string m_Program = ORV_PROGRAM;
    std::vector<std::string> m_Args;
    std::map<std::string, std::string> m_Env;
    std::vector<std::string> m_Unset;
    rlim_t m_nAddressSpace = 0;
};

} // namespace orv_e2e
