#pragma once
// The one logging entry of the program and its front-ends.
#include "core/format_arg.h"

namespace orv
{

void LogMessage(const char* color, const char* format, const char* level, const char* sender,
                const cFormatArg* a1 = &g_ArgNone, const cFormatArg* a2 = &g_ArgNone,
                const cFormatArg* a3 = &g_ArgNone, const cFormatArg* a4 = &g_ArgNone);
void LogWarning(const char* sender, const char* format, const cFormatArg* a1 = &g_ArgNone,
                const cFormatArg* a2 = &g_ArgNone);
void LogPrint(const char* format, const cFormatArg* a1 = &g_ArgNone, const cFormatArg* a2 = &g_ArgNone,
              const cFormatArg* a3 = &g_ArgNone, const cFormatArg* a4 = &g_ArgNone,
              const cFormatArg* a5 = &g_ArgNone, const cFormatArg* a6 = &g_ArgNone,
              const cFormatArg* a7 = &g_ArgNone, const cFormatArg* a8 = &g_ArgNone);

// Shorthands that build the argument records in place: LogError("cRender", "Init: %s\n", name).
namespace detail
{
inline cFormatArg MakeArg(const cFormatArg& a)
{
    return a;
}
template <class T> cFormatArg MakeArg(const T& v)
{
    return cFormatArg(v);
}
inline cFormatArg MakeArg(long v)
{
    return cFormatArg(static_cast<int>(v));
}
inline cFormatArg MakeArg(unsigned long v)
{
    return cFormatArg(static_cast<int>(v));
}
inline cFormatArg MakeArg(bool v)
{
    return cFormatArg(v ? 1 : 0);
}

template <class... T>
void LogLevel(const char* color, const char* level, const char* sender, const char* format, const T&... args)
{
    static_assert(sizeof...(T) <= 4, "at most four arguments");
    const cFormatArg a[4 + 1] = {MakeArg(args)...};
    const cFormatArg* p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = i < static_cast<int>(sizeof...(T)) ? &a[i] : &g_ArgNone;
    LogMessage(color, format, level, sender, p[0], p[1], p[2], p[3]);
}
} // namespace detail

template <class... T> void LogError(const char* sender, const char* format, const T&... args)
{
    detail::LogLevel("^4", "error", sender, format, args...);
}
template <class... T> void LogWarn(const char* sender, const char* format, const T&... args)
{
    detail::LogLevel("^5", "warning", sender, format, args...);
}
template <class... T> void LogText(const char* sender, const char* format, const T&... args)
{
    detail::LogLevel("^6", "text", sender, format, args...);
}

// While one lives on a thread, that thread's entries are not written but noted: work done ahead on
// a worker thread that would have logged is dropped and done again where its entries belong.
class cLogHold
{
public:
    cLogHold();
    ~cLogHold();
    cLogHold(const cLogHold&) = delete;
    cLogHold& operator=(const cLogHold&) = delete;
    // Whether an entry was held back since construction.
    bool Held() const { return m_bHeld; }
    void Note() { m_bHeld = true; }

private:
    bool m_bHeld = false;
    cLogHold* m_pOuter;
};

// Where entries go. The default sink writes each entry to the log object (console and HTML log)
// and, while no log object exists, to standard error so that tools and tests still show problems.
// Tests install their own sink to see the entries.
class cLogSink
{
public:
    virtual ~cLogSink() = default;
    virtual void Message(const char* color, const char* format, const char* level, const char* sender,
                         const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
                         const cFormatArg* a4) = 0;
    virtual void Print(const char* format, const cFormatArg* const args[8]) = 0;
};
// Returns the previous sink; null restores the default sink.
cLogSink* SetLogSink(cLogSink* sink);

// What the log needs of the console: its print. The console derives from this.
class cLogConsole
{
public:
    virtual ~cLogConsole() = default;
    virtual void Print(const char* format, const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
                       const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6, const cFormatArg* a7,
                       const cFormatArg* a8) = 0;
};
// Makes the console for CreateLog (width, height, console height); none is made while unset.
using ConsoleFactory = cLogConsole* (*)(float width, float height, float consoleHeight);
ConsoleFactory SetConsoleFactory(ConsoleFactory factory);

class cLogHTML;

// The log object: the HTML log, the console and the textures the console is drawn with.
class cLog
{
public:
    cLog();
    ~cLog();
    cLog(const cLog&) = delete;
    cLog& operator=(const cLog&) = delete;

    // Texture indices of the console's two background layers and its font; 0 until set.
    int m_iConsoleBack0 = 0;
    int m_iConsoleBack1 = 0;
    int m_iConsoleFont = 0;
    cLogHTML* m_pHTML = nullptr;       // owned
    cLogConsole* m_pConsole = nullptr; // owned; may be null
};

extern cLog* g_pLog;

// Creates g_pLog with the HTML log {AppPath}/_log.html and the console (800 x 600, height 300).
void CreateLog();
// Deletes the console, then the HTML log (which writes its end), then the log object.
void DestroyLog();

} // namespace orv
