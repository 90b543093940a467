/*
 * Drives the log from its entry functions to its two outputs, an HTML page in the temporary home
 * and an optional console, and compares the exact text. The log, its clock, its sink and its
 * console factory are process-wide, so the fixture sets the clock and sink up front and undoes the
 * clock and factory after the log is gone. A console factory or a changed path must be in place
 * before CreateLog, which opens the file and makes the console. The page opens and closes with a
 * time stamp, so a fake clock and a fixed time zone keep it repeatable.
 */
#include "core/log.h"

#include <gtest/gtest.h>

#include <ctime>

#include "core/log_html.h"
#include "file_test_util.h"

namespace
{

using orv::cFormatArg;
using orv::string;

std::time_t g_Now = 0;
// Each reading moves the clock on by 60 seconds. The page shows 22:13:20 at its start and 22:14:20
// at its end, so an extra reading in between would change the closing stamp and fail the
// comparison.
std::time_t TestClock()
{
    const std::time_t t = g_Now;
    g_Now += 60;
    return t;
}

// A console that keeps the formatted lines it is given.
struct cFakeConsole final : public orv::cLogConsole
{
    // These are static because the log deletes the console, and the lines and the flag are read
    // after that. The pointer must be set to a living vector before anything is printed.
    static std::vector<string>* s_pLines;
    static bool s_bDeleted;
    static float s_Size[3];

    ~cFakeConsole() override { s_bDeleted = true; }
    void Print(const char* format, const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
               const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6, const cFormatArg* a7,
               const cFormatArg* a8) override
    {
        // The arguments come as pointers, so the line is formatted at once and only the finished
        // text is kept.
        string line;
        orv::FormatString(line, format, a1, a2, a3, a4, a5, a6, a7, a8);
        s_pLines->push_back(line);
    }
    static orv::cLogConsole* Make(float w, float h, float ch)
    {
        s_Size[0] = w, s_Size[1] = h, s_Size[2] = ch;
        // Ownership passes to the log, which deletes the console in DestroyLog.
        return new cFakeConsole;
    }
};
std::vector<string>* cFakeConsole::s_pLines = nullptr;
bool cFakeConsole::s_bDeleted = false;
float cFakeConsole::s_Size[3] = {};

class LogTest : public orv_test::cTempHomeTest
{
protected:
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        orv::SetLogSink(nullptr); // the real log
        m_Tz.emplace("TZ", "UTC0");
        // The C library picks up a changed TZ only when told to. Without this the expected stamps
        // would depend on the machine's own zone.
        tzset();
        g_Now = 1700000000;
        m_OldClock = orv::SetLogClock(&TestClock);
        cFakeConsole::s_pLines = &m_Console;
    }
    void TearDown() override
    {
        // This comes first, while the test clock is still installed and m_Console still exists.
        // Calling it again after a test has ended the log itself does nothing.
        orv::DestroyLog();
        orv::SetConsoleFactory(nullptr);
        orv::SetLogClock(m_OldClock);
        m_Tz.reset();
        tzset();
        cTempHomeTest::TearDown();
    }
    string LogFile() const { return ReadFile(At("Share/vantor/Kelvaro2/_log.html")); }

    std::vector<string> m_Console;
    orv::LogClock m_OldClock = nullptr;
    std::optional<orv_test::cScopedEnv> m_Tz;
};

// The last line is the first clock reading, 1700000000, written in UTC.
const char* const kHead = "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
                          "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'> \n"
                          "<html xmlns='http://www.w3.org/1999/xhtml'> \n"
                          "<head> \n"
                          "  <title>orv15 log file</title> \n"
                          "  <meta http-equiv='Content-Type' content='text/html; charset=windows-1251' /> \n"
                          "  <style type='text/css'> \n"
                          "    <!-- \n"
                          "    body { font-size:10pt; font-family:monospace; background-color: darkgray } \n"
                          "    .error { color:darkred } \n"
                          "    .warning { color:saddlebrown } \n"
                          "    .sender { font-weight:bolder; color:white } \n"
                          "    .text {} \n"
                          "    .time { color:darkgreen } \n"
                          "    --> \n"
                          "  </style> \n"
                          "</head> \n"
                          "<body><p> \n"
                          "<span class='time'>Tue Nov 14 22:13:20 2023</span><br />\n";

TEST_F(LogTest, WritesTheHtmlPage)
{
    orv::CreateLog();
    ASSERT_NE(orv::g_pLog, nullptr);
    // No factory has been set, so the log runs with the file alone.
    EXPECT_EQ(orv::g_pLog->m_pConsole, nullptr);
    orv::LogWarn("cGame", "Widget with name '%s' not found.\n", "x");
    orv::LogText("cRender", "  two  blanks, one & <b> \"q\"\n");
    orv::LogError("cLevel", "Init: ^4red %d\n", 7);
    // A caret and the character after it are removed even where they choose no colour, and so is a
    // lone caret at the end, which leaves "abcd". By contrast ^4 and ^7 open a coloured span.
    orv::LogText("t", "a^6b^9c^xd^");
    orv::LogText("s", "^7white");
    // LogPrint and LogWarning take pointers to their arguments, so these must be named objects
    // that outlive the calls; LogWarn and its relatives take plain values.
    const cFormatArg s("arg"), n(3);
    orv::LogPrint("plain\n");
    orv::LogPrint("%s and %d\n", &s, &n);
    orv::LogWarning("cFile", "%s %d\n", &s, &n);
    orv::DestroyLog();
    EXPECT_EQ(orv::g_pLog, nullptr);

    // Markup characters and quotes are escaped, a newline becomes a break, and a run of two blanks
    // becomes two non-breaking ones while a single blank stays as it is.
    const string expected =
        string(kHead) +
        "<span class='sender'>cGame: </span><span class='warning'>Widget with name &#39;x&#39; not "
        "found.<br />\n</span>"
        "<span class='sender'>cRender: </span><span class='text'>&nbsp;&nbsp;two&nbsp;&nbsp;blanks, one "
        "&amp; "
        "&lt;b&gt; &quot;q&quot;<br />\n</span>"
        "<span class='sender'>cLevel: </span><span class='error'>Init: <span style='color:red'>red "
        "7</span><br />\n</span>"
        "<span class='sender'>t: </span><span class='text'>abcd</span>"
        "<span class='sender'>s: </span><span class='text'><span style='color:white'>white</span>"
        "plain</span><br />\n"
        "arg and 3<br />\n"
        "<span class='sender'>cFile: </span><span class='warning'>arg 3<br />\n</span>"
        "<span class='time'>Tue Nov 14 22:14:20 2023</span>\n"
        "</p></body>\n</html>\n";
    EXPECT_EQ(LogFile(), expected);
}

TEST_F(LogTest, EntriesWithoutALogReachNoFileAndARestartReplacesIt)
{
    orv::CreateLog();
    orv::CreateLog(); // a second one changes nothing
    orv::LogText("cGame", "first run\n");
    orv::DestroyLog();
    orv::LogText("cGame", "after the end\n");
    orv::DestroyLog();
    const string first = LogFile();
    EXPECT_NE(first.find("first run"), string::npos);
    EXPECT_EQ(first.find("after the end"), string::npos);
    // The closing tags are exactly 20 characters. Their being last shows that neither the late
    // entry nor the second DestroyLog added to the page.
    EXPECT_EQ(first.substr(first.size() - 20), "</p></body>\n</html>\n");

    // A new log starts the file afresh, so the text of the first run has to be read before this
    // point.
    orv::CreateLog();
    orv::LogText("cGame", "second run\n");
    const string second = LogFile(); // flushed after every entry, complete without the end
    EXPECT_EQ(second.find("first run"), string::npos);
    EXPECT_NE(second.find("second run<br />\n</span>"), string::npos);
    EXPECT_EQ(second.find("</html>"), string::npos);
}

TEST_F(LogTest, TheConsoleGetsColouredLines)
{
    orv::SetConsoleFactory(&cFakeConsole::Make);
    // The flag is static and may still be set by an earlier console, which would make the last
    // check pass for the wrong reason.
    cFakeConsole::s_bDeleted = false;
    orv::CreateLog();
    EXPECT_EQ(cFakeConsole::s_Size[0], 800.0f);
    EXPECT_EQ(cFakeConsole::s_Size[1], 600.0f);
    EXPECT_EQ(cFakeConsole::s_Size[2], 300.0f);
    orv::LogWarn("cGame", "Widget with name '%s' not found.\n", "x");
    const cFormatArg a("x"), b(2);
    orv::LogPrint("plain %s %d\n", &a, &b);
    // The console gets the caret codes as they are, not HTML: ^7 before the sender, ^6 before the
    // colon and ^5 before a warning. LogPrint adds none.
    EXPECT_EQ(m_Console,
              (std::vector<string>{"^7cGame^6: ^5Widget with name 'x' not found.\n", "plain x 2\n"}));
    EXPECT_NE(LogFile().find("plain x 2<br />"), string::npos);
    orv::DestroyLog();
    EXPECT_TRUE(cFakeConsole::s_bDeleted);
}

TEST_F(LogTest, ALogFileThatCannotBeOpenedIsSkipped)
{
    // {AppPath} lies below a plain file, so neither the folder nor the file can be made.
    WriteFile(At("blocker"), "x");
    orv::SetPathVar(orv::e_AppPath, At("blocker/app"));
    orv::SetConsoleFactory(&cFakeConsole::Make);
    // Capturing covers CreateLog alone, and the whole text is compared below, so a repeated or
    // additional message would fail.
    testing::internal::CaptureStderr();
    orv::CreateLog();
    // The user hears of it once, on the terminal, with the path and the reason.
    const string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "The log file " + At("blocker/app") + "/_log.html cannot be written: Not a directory\n");
    ASSERT_NE(orv::g_pLog, nullptr);
    // The page object exists even though its file never opened, so code using it must ask IsOpen
    // and not just test the pointer.
    ASSERT_NE(orv::g_pLog->m_pHTML, nullptr);
    EXPECT_FALSE(orv::g_pLog->m_pHTML->IsOpen());
    // Losing the file must not cost the console its entries; the error arrives there with its ^4
    // colour.
    orv::LogError("cGame", "still %s\n", "here");
    EXPECT_EQ(m_Console, std::vector<string>{"^7cGame^6: ^4still here\n"});
    orv::DestroyLog();
}

} // namespace
