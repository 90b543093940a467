#pragma once
// The HTML log {AppPath}/_log.html: an XHTML page with one span per entry, flushed after each.
#include <cstdio>
#include <ctime>

#include "core/format_arg.h"

namespace orv
{

class cLogHTML
{
public:
    // Creates {AppPath} when missing, replaces the log file and writes the page head.
    cLogHTML();
    // Writes the end time and the closing tags.
    ~cLogHTML();
    cLogHTML(const cLogHTML&) = delete;
    cLogHTML& operator=(const cLogHTML&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }

    void Write(const char* sender, const char* level, const char* format, const cFormatArg* a1,
               const cFormatArg* a2, const cFormatArg* a3, const cFormatArg* a4);
    void Print(const char* format, const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
               const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6, const cFormatArg* a7,
               const cFormatArg* a8);
    // The text escaped, colour codes ("^4") turned into spans.
    void WriteText(const char* text);

private:
    void WriteTime(const char* format);
    void CloseSpan();

    std::FILE* m_pFile = nullptr;
    bool m_bSpanOpen = false;
    string m_Buffer; // formatting buffer; no formatting step may log
};

// The clock of the start and end times; tests fix it. Returns the previous clock; null restores
// the system clock.
using LogClock = std::time_t (*)();
LogClock SetLogClock(LogClock clock);

} // namespace orv
