#include "core/log.h"

#include <cstdio>

#include "core/format.h"

namespace orv
{

namespace
{

// Provisional sink: the formatted entry on standard error.
class cStderrSink final : public cLogSink
{
public:
    void Message(const char* color, const char* format, const char* level, const char* sender,
                 const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
                 const cFormatArg* a4) override
    {
        (void)color;
        string line;
        FormatString(line, format, a1, a2, a3, a4);
        std::fprintf(stderr, "%s %s: %s", level, sender, line.c_str());
    }
    void Print(const char* format, const cFormatArg* const a[8]) override
    {
        string line;
        FormatString(line, format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        std::fputs(line.c_str(), stderr);
    }
};

cStderrSink g_StderrSink;
cLogSink* g_pSink = &g_StderrSink;

} // namespace

cLogSink* SetLogSink(cLogSink* sink)
{
    cLogSink* old = g_pSink;
    g_pSink = sink ? sink : &g_StderrSink;
    return old;
}

void LogMessage(const char* color, const char* format, const char* level, const char* sender,
                const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3, const cFormatArg* a4)
{
    g_pSink->Message(color, format, level, sender, a1, a2, a3, a4);
}

void LogWarning(const char* sender, const char* format, const cFormatArg* a1, const cFormatArg* a2)
{
    LogMessage("^5", format, "warning", sender, a1, a2, &g_ArgNone, &g_ArgNone);
}

void LogPrint(const char* format, const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
              const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6, const cFormatArg* a7,
              const cFormatArg* a8)
{
    const cFormatArg* const a[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    g_pSink->Print(format, a);
}

} // namespace orv
