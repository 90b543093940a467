// Internet shortcuts: only an http or https address of the URL= line is opened, and nothing at all
// while the opener is switched off; the exit actions open "play.url" after everything is gone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <thread>

#include "app/exit_actions.h"
#include "app/internet_shortcut.h"
#include "core/file_test_util.h"
#include "platform/window.h"

namespace
{

using orv::string;

TEST(ShortcutURLTest, OnlyAWebAddressOfTheURLLineIsTaken)
{
    struct cCase
    {
        string text;
        string url;
    };
    const cCase cases[] = {
        {"[InternetShortcut]\r\nURL=https://example.org/game\r\n", "https://example.org/game"},
        {"[InternetShortcut]\nIconIndex=0\nurl=HTTP://example.org\n", "HTTP://example.org"},
        {"  URL=http://example.org/a?b=c  \n", "http://example.org/a?b=c"},
        {"URL=file:///etc/passwd\n", ""},
        {"URL=javascript:alert(1)\n", ""},
        {"URL=http://\n", ""},
        {"URL=http://example.org/a b\n", ""},
        {"URL=https://example.org/\x01x\n", ""},
        {"URL=--help\n", ""},
        {"[InternetShortcut]\n", ""},
        {"", ""},
        // The first URL= line decides; a later one cannot slip past a refused one.
        {"URL=ftp://example.org\nURL=https://example.org\n", ""},
        {"[InternetShortcut]\r\nIconFile=x.ico\r\nURL=https://example.org/\r\nHotKey=0\r\n", "https://example.org/"},
        {"URL=\r\n", ""},
        {"URL=https://" + string(c_nMaxShortcutURL - 8, 'a') + "\r\n", "https://" + string(c_nMaxShortcutURL - 8, 'a')},
        {"URL=https://" + string(c_nMaxShortcutURL - 7, 'a') + "\n", ""},
        {"Comment=" + string(100000, 'x') + "\nURL=http://example.org\n", "http://example.org"},
    };
    for (const cCase& c : cases)
        EXPECT_EQ(ReadShortcutURL(c.text), c.url) << c.text;
}

class OpenWebsiteTest : public orv_test::cTempHomeTest
{
protected:
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        m_NoOpenURL.emplace(wnd::kNoOpenURLVariable, std::getenv(wnd::kNoOpenURLVariable));
    }
    void TearDown() override
    {
        m_NoOpenURL.reset();
        cTempHomeTest::TearDown();
    }
    string Shortcut(const string& text)
    {
        const string path = m_Root + "/website.url";
        std::ofstream(path) << text;
        return path;
    }

    std::optional<orv_test::cScopedEnv> m_NoOpenURL;
};

TEST_F(OpenWebsiteTest, TheSwitchStopsTheOpenerAndBadShortcutsAreReported)
{
    for (const char* value : {"1", "yes"})
    {
        m_NoOpenURL->Set(value);
        EXPECT_TRUE(wnd::IsOpenURLDisabled()) << value;
        EXPECT_FALSE(wnd::OpenURL("https://example.org"));
    }
    for (const char* value : {"", "0"})
    {
        m_NoOpenURL->Set(value);
        EXPECT_FALSE(wnd::IsOpenURLDisabled()) << value;
    }
    EXPECT_FALSE(wnd::OpenURL(nullptr));
    EXPECT_FALSE(wnd::OpenURL(""));

    m_NoOpenURL->Set("1");
    m_Log.entries.clear();
    EXPECT_FALSE(OpenWebsite(m_Root + "/missing.url"));
    EXPECT_TRUE(m_Log.entries.empty()) << "no shortcut, nothing to say";

    EXPECT_FALSE(OpenWebsite(Shortcut("URL=https://example.org/kv2\n")));
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{"text OpenWebsite: not opening https://example.org/kv2: ORV_NO_OPEN_URL is set\n"}));

    m_Log.entries.clear();
    const string bad = Shortcut("URL=file:///bin/sh\n");
    EXPECT_FALSE(OpenWebsite(bad));
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning OpenWebsite: " + bad + " holds no http or https address\n"}));

    // A file far bigger than a shortcut is not read as one, whatever it holds.
    m_Log.entries.clear();
    const string big = Shortcut("URL=https://example.org/\n" + string(70000, '\n'));
    EXPECT_FALSE(OpenShortcut(big, "Exit"));
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning Exit: " + big + " holds no http or https address\n"}));
}

// On the way out the window and the video system are gone: the opener needs neither. It runs the
// desktop's opener by name, here one of the test's that writes down what it was given.
TEST_F(OpenWebsiteTest, TheExitOpensPlayUrlWithoutTheVideoSystemAndStartsNoProgram)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    const string bin = m_Root + "/bin", opened = m_Root + "/opened";
    MakeDirs(bin);
    WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + ".part' && mv '" + opened + ".part' '" +
                                     opened + "'\n");
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
    const char* path = std::getenv("PATH");
    orv_test::cScopedEnv searched("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str());
    MakeDirs(m_Root + "/work/fscommand");
    WriteFile(m_Root + "/work/fscommand/veroz.exe", "#!/bin/sh\ntouch '" + m_Root + "/started'\n");
    ASSERT_EQ(chmod((m_Root + "/work/fscommand/veroz.exe").c_str(), 0755), 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir((m_Root + "/work").c_str()), 0);

    // Without play.url nothing is opened; the program is never started, which is said.
    m_NoOpenURL->Set("0");
    RunExitActions();
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{"text Exit: Not starting fscommand/veroz.exe: no program is run on exit on this platform\n"}));

    WriteFile(m_Root + "/work/play.url", "[InternetShortcut]\r\nURL=https://example.org/play?a=1&b=2\r\n");
    m_NoOpenURL->Set("1");
    m_Log.entries.clear();
    RunExitActions();
    EXPECT_EQ(m_Log.entries[0], "text Exit: not opening https://example.org/play?a=1&b=2: ORV_NO_OPEN_URL is set\n");

    m_NoOpenURL->Set("0");
    m_Log.entries.clear();
    RunExitActions();
    ASSERT_EQ(m_Log.entries.size(), 1u) << m_Log.All();
    // The opener runs on its own; it is given a minute.
    for (int i = 0; i < 600 && !PathExists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReadFile(opened), "https://example.org/play?a=1&b=2");
    EXPECT_FALSE(PathExists(m_Root + "/started"));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(chdir(cwd), 0);
}

} // namespace
