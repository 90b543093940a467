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
inline cFormatArg MakeArg(const cFormatArg& a) { return a; }
template <class T> cFormatArg MakeArg(const T& v) { return cFormatArg(v); }
inline cFormatArg MakeArg(long v) { return cFormatArg(static_cast<int>(v)); }
inline cFormatArg MakeArg(unsigned long v) { return cFormatArg(static_cast<int>(v)); }
inline cFormatArg MakeArg(bool v) { return cFormatArg(v ? 1 : 0); }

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

// Where entries go. Until the HTML log and the console exist, entries go to standard error;
// the log object installs its own sink when it is created and removes it when destroyed.
class cLogSink
{
public:
    virtual ~cLogSink() = default;
    virtual void Message(const char* color, const char* format, const char* level, const char* sender,
                         const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
                         const cFormatArg* a4) = 0;
    virtual void Print(const char* format, const cFormatArg* const args[8]) = 0;
};
// Returns the previous sink; null restores the provisional standard-error sink.
cLogSink* SetLogSink(cLogSink* sink);

} // namespace orv
