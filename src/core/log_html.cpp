/*
 * Writes the log as an XHTML page that can be read while the program still runs. The constructor
 * opens the page, Write wraps one entry in its sender and level spans, and Print formats the text
 * and passes it to WriteText, which escapes it and turns colour codes into spans. A null m_pFile
 * marks a log that could not be opened, and the writing methods then return at once. The
 * formatting buffer and the open-span flag are shared by all calls without a lock.
 */
#include "core/log_html.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/file_system.h"
#include "core/filename.h"
#include "core/format.h"
#include "core/native_path.h"

namespace orv
{

namespace
{

std::time_t SystemClock()
{
    return std::time(nullptr);
}

// Not null at any time, since SetLogClock swaps null for SystemClock; WriteTime calls it
// unchecked.
LogClock g_Clock = &SystemClock;

const char kDocType[] = "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
                        "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>";

// The style classes error, warning and text must match the level strings given to Write, which
// become the class attribute unchanged.
const char* const kPageHead[] = {
    kDocType,
    "<html xmlns='http://www.w3.org/1999/xhtml'>",
    "<head>",
    "  <title>orv15 log file</title>",
    "  <meta http-equiv='Content-Type' content='text/html; charset=windows-1251' />",
    "  <style type='text/css'>",
    "    <!--",
    "    body { font-size:10pt; font-family:monospace; background-color: darkgray }",
    "    .error { color:darkred }",
    "    .warning { color:saddlebrown }",
    "    .sender { font-weight:bolder; color:white }",
    "    .text {}",
    "    .time { color:darkgreen }",
    "    -->",
    "  </style>",
    "</head>",
    "<body><p>",
};

// Null means that the character needs no escape and WriteText goes on to its other cases.
const char* Entity(char c)
{
    switch (c)
    {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&#39;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

// The span a colour code opens, or null for a code that only closes.
const char* ColorSpan(char c)
{
    switch (c)
    {
    case '0':
        return "<span style='color:black'>";
    case '1':
        return "<span style='color:blue'>";
    case '2':
        return "<span style='color:green'>";
    case '3':
        return "<span style='color:lightblue'>";
    case '4':
        return "<span style='color:red'>";
    case '5':
        return "<span style='color:purple'>";
    case '7':
        return "<span style='color:white'>";
    default:
        return nullptr;
    }
}

// Without its log the program has no other place to tell why it fails: the user hears it once.
void ReportNoLog(const string& path)
{
    // Saved first, because a later library call may change errno.
    const int error = errno;
    std::fprintf(stderr, "The log file %s cannot be written: %s\n", path.c_str(), std::strerror(error));
}

} // namespace

LogClock SetLogClock(LogClock clock)
{
    const LogClock old = g_Clock;
    g_Clock = clock ? clock : &SystemClock;
    return old;
}

cLogHTML::cLogHTML()
{
    // The log must not log about itself: cFileSystem only warns when security info fails, which
    // it never does here.
    cFileSystem().CreateFolder(filename("{AppPath}"));
    const string path = ResolvePath(filename("{AppPath}/_log.html"));
    // Mode "w" empties the log of the previous run.
    m_pFile = std::fopen(path.c_str(), "w");
    if (!m_pFile)
    {
        ReportNoLog(path);
        return;
    }
    for (const char* line : kPageHead)
    {
        std::fputs(line, m_pFile);
        std::fputs(" \n", m_pFile);
    }
    WriteTime("<span class='time'>%s</span><br />\n");
    // A full disk lets the file be made but not written.
    if (std::fflush(m_pFile) != 0 || std::ferror(m_pFile))
    {
        ReportNoLog(path);
        // With the file closed and the pointer null, later entries and the destructor do nothing.
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

cLogHTML::~cLogHTML()
{
    if (!m_pFile) return;
    WriteTime("<span class='time'>%s</span>\n");
    std::fputs("</p></body>\n</html>\n", m_pFile);
    std::fclose(m_pFile);
    m_pFile = nullptr;
}

void cLogHTML::WriteTime(const char* format)
{
    // The format must hold exactly one %s. ctime_r fills 24 characters, a newline and the
    // terminator, 26 bytes in all, so the newline at index 24 is cut. If it fails, the text is
    // empty and strcspn returns 0, which is still a valid index.
    const std::time_t now = g_Clock();
    char text[32] = "";
    if (!ctime_r(&now, text)) text[0] = '\0';
    text[std::strcspn(text, "\n")] = '\0';
    std::fprintf(m_pFile, format, text);
}

void cLogHTML::Write(const char* sender, const char* level, const char* format, const cFormatArg* a1,
                     const cFormatArg* a2, const cFormatArg* a3, const cFormatArg* a4)
{
    if (!m_pFile) return;
    std::fprintf(m_pFile, "<span class='sender'>%s: </span><span class='%s'>", sender ? sender : "",
                 level ? level : "");
    Print(format, a1, a2, a3, a4, &g_ArgNone, &g_ArgNone, &g_ArgNone, &g_ArgNone);
    std::fputs("</span>", m_pFile);
    // Print has flushed already, but the closing tag came after that.
    std::fflush(m_pFile);
}

void cLogHTML::Print(const char* format, const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
                     const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6, const cFormatArg* a7,
                     const cFormatArg* a8)
{
    if (!m_pFile) return;
    m_Buffer.clear();
    // Formatting comes before escaping, so markup characters and colour codes inside the arguments
    // are handled like those in the format.
    FormatString(m_Buffer, format ? format : "", a1, a2, a3, a4, a5, a6, a7, a8);
    WriteText(m_Buffer.c_str());
    std::fflush(m_pFile);
}

void cLogHTML::CloseSpan()
{
    // The flag makes a second call harmless and keeps WriteText from nesting one colour span in
    // another.
    if (m_bSpanOpen)
    {
        std::fputs("</span>", m_pFile);
        m_bSpanOpen = false;
    }
}

// For example, "a^4b\nc" becomes a, the red span with b in it, a line break and then c in the
// surrounding colour: a newline ends the colour.
void cLogHTML::WriteText(const char* text)
{
    if (!m_pFile || !text) return;
    for (const char* p = text; *p; ++p)
    {
        if (const char* entity = Entity(*p))
            std::fputs(entity, m_pFile);
        else if (*p == '\n')
        {
            CloseSpan();
            std::fputs("<br />\n", m_pFile);
        }
        else if (*p == ' ')
        {
            // Browsers fold runs of blanks, so every blank of a run is kept as a hard one.
            const bool hard = p == text || p[-1] == ' ' || p[1] == ' ';
            // "a b" keeps a plain blank, while both blanks of "a  b" become hard, the first
            // through p[1] and the second through p[-1]. The test for the start of the text comes
            // first, so p[-1] is not read before the buffer.
            std::fputs(hard ? "&nbsp;" : " ", m_pFile);
        }
        else if (*p == '^')
        {
            // A lone caret at the end has no code after it and is dropped; stepping on would pass
            // the terminator.
            if (p[1] == '\0') return;
            CloseSpan();
            // The code character is consumed even when ColorSpan knows no span for it, so "^6"
            // prints nothing and only returns to the surrounding colour.
            if (const char* span = ColorSpan(*++p))
            {
                std::fputs(span, m_pFile);
                m_bSpanOpen = true;
            }
        }
        else
            std::fputc(*p, m_pFile);
    }
}

} // namespace orv
