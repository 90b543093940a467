// The web-page shortcut: only an http or https address of its URL= line is opened, and nothing at
// all while the opener is switched off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/website.h"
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
        // The saved state has to exist before a test calls Set, so the guard is built here, after
        // the base fixture.
        m_NoOpenURL.emplace(wnd::kNoOpenURLVariable, std::getenv(wnd::kNoOpenURLVariable));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture is still up.
        m_NoOpenURL.reset();
        cTempHomeTest::TearDown();
    }
    string Shortcut(const string& text)
    {
        const string path = m_Root + "/website.url";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller opens the path.
        std::ofstream(path) << text;
        return path;
    }

    // Optional, so that its lifetime runs from SetUp to TearDown and not with the fixture object.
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
    // The variable is still "0" here, so these two refusals come from the address and not from the
    // switch.
    EXPECT_FALSE(wnd::OpenURL(nullptr));
    EXPECT_FALSE(wnd::OpenURL(""));

    // Switched off again before a valid address is used, so that running the test opens no
    // browser.
    m_NoOpenURL->Set("1");
    m_Log.entries.clear();
    EXPECT_FALSE(OpenWebsite(m_Root + "/missing.url"));
    EXPECT_TRUE(m_Log.entries.empty()) << "no shortcut, nothing to say";

    EXPECT_FALSE(OpenWebsite(Shortcut("URL=https://example.org/kv2\n")));
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{"text OpenWebsite: not opening https://example.org/kv2: ORV_NO_OPEN_URL is set\n"}));

    m_Log.entries.clear();
    const string bad = Shortcut("URL=file:///bin/sh\n");
    // The switch is still set, yet the log speaks of the address: a bad address is reported ahead
    // of the switch.
    EXPECT_FALSE(OpenWebsite(bad));
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning OpenWebsite: " + bad + " holds no http or https address\n"}));
}

} // namespace
