#include "core/log.h"

#include <cstdio>

#include "core/format.h"
#include "core/log_html.h"

namespace orv
{

cLog* g_pLog = nullptr;

namespace
{

ConsoleFactory g_ConsoleFactory = nullptr;

// The console and the HTML log of the log object; standard error while there is none.
class cDefaultSink final : public cLogSink
{
public:
    void Message(const char* color, const char* format, const char* level, const char* sender,
                 const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
                 const cFormatArg* a4) override
    {
        if (!g_pLog)
        {
            m_Line.clear();
            FormatString(m_Line, format, a1, a2, a3, a4);
            std::fprintf(stderr, "%s %s: %s", level, sender, m_Line.c_str());
            return;
        }
        if (g_pLog->m_pConsole)
        {
            // The sender in white, ": " in yellow and the message in the level's colour.
            const cFormatArg argSender(sender), argColor(color), argFormat(format);
            m_Line.clear();
            FormatString(m_Line, "^7%s^6: %s%s", &argSender, &argColor, &argFormat);
            g_pLog->m_pConsole->Print(m_Line.c_str(), a1, a2, a3, a4, &g_ArgNone, &g_ArgNone, &g_ArgNone,
                                      &g_ArgNone);
        }
        if (g_pLog->m_pHTML) g_pLog->m_pHTML->Write(sender, level, format, a1, a2, a3, a4);
    }

    void Print(const char* format, const cFormatArg* const a[8]) override
    {
        if (!g_pLog)
        {
            m_Line.clear();
            FormatString(m_Line, format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            std::fputs(m_Line.c_str(), stderr);
            return;
        }
        if (g_pLog->m_pConsole)
            g_pLog->m_pConsole->Print(format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        if (g_pLog->m_pHTML) g_pLog->m_pHTML->Print(format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    }

private:
    string m_Line; // shared line buffer: logging is not reentrant
};

cDefaultSink g_DefaultSink;
cLogSink* g_pSink = &g_DefaultSink;
thread_local cLogHold* t_pHold = nullptr;

// True when the thread holds its entries back; the hold notes that one came.
bool HeldBack()
{
    if (!t_pHold) return false;
    t_pHold->Note();
    return true;
}

// Null texts reach the formatter and the HTML writer as empty texts.
const char* Text(const char* s)
{
    return s ? s : "";
}
const cFormatArg* Arg(const cFormatArg* a)
{
    return a ? a : &g_ArgNone;
}

} // namespace

cLogSink* SetLogSink(cLogSink* sink)
{
    cLogSink* old = g_pSink;
    g_pSink = sink ? sink : &g_DefaultSink;
    return old;
}

ConsoleFactory SetConsoleFactory(ConsoleFactory factory)
{
    const ConsoleFactory old = g_ConsoleFactory;
    g_ConsoleFactory = factory;
    return old;
}

cLog::cLog() = default;

cLog::~cLog()
{
    delete m_pConsole;
    m_pConsole = nullptr;
    delete m_pHTML;
    m_pHTML = nullptr;
}

void CreateLog()
{
    if (g_pLog) return;
    cLog* log = new cLog;
    log->m_pHTML = new cLogHTML;
    if (g_ConsoleFactory) log->m_pConsole = g_ConsoleFactory(800.0f, 600.0f, 300.0f);
    g_pLog = log;
}

void DestroyLog()
{
    cLog* log = g_pLog;
    if (!log) return;
    // Entries written while the parts go away still reach what is left of the log.
    delete log->m_pConsole;
    log->m_pConsole = nullptr;
    delete log->m_pHTML;
    log->m_pHTML = nullptr;
    g_pLog = nullptr;
    delete log;
}

cLogHold::cLogHold() : m_pOuter(t_pHold)
{
    t_pHold = this;
}

cLogHold::~cLogHold()
{
    t_pHold = m_pOuter;
}

void LogMessage(const char* color, const char* format, const char* level, const char* sender,
                const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3, const cFormatArg* a4)
{
    if (HeldBack()) return;
    g_pSink->Message(Text(color), Text(format), Text(level), Text(sender), Arg(a1), Arg(a2), Arg(a3),
                     Arg(a4));
}

void LogWarning(const char* sender, const char* format, const cFormatArg* a1, const cFormatArg* a2)
{
    LogMessage("^5", format, "warning", sender, a1, a2, &g_ArgNone, &g_ArgNone);
}

void LogPrint(const char* format, const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
              const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6, const cFormatArg* a7,
              const cFormatArg* a8)
{
    if (HeldBack()) return;
    const cFormatArg* const a[8] = {Arg(a1), Arg(a2), Arg(a3), Arg(a4), Arg(a5), Arg(a6), Arg(a7), Arg(a8)};
    g_pSink->Print(Text(format), a);
}

} // namespace orv
