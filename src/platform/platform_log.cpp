/*
 * Formats printf-style entries and hands them to one process-wide callback, or to standard error
 * while that is null. LogError and LogWarn only collect their arguments; Report formats and
 * delivers. The pointer is atomic, so it can be swapped while other threads log.
 */
#include "platform/platform_log.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace platform
{

namespace
{

std::atomic<LogCallback> g_Callback{nullptr};

void Report(eLogLevel level, const char* sender, const char* format, va_list args)
{
    char small[512];
    // The first vsnprintf uses up args, so the second pass for long entries needs its own copy.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    std::string large;
    const char* text = small;
    if (n < 0)
        text = format;
    else if (static_cast<size_t>(n) >= sizeof small)
    {
        // n leaves out the terminator: 512 characters already overflow small and need 513 bytes
        // here.
        large.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        large.resize(static_cast<size_t>(n));
        text = large.c_str();
    }
    va_end(again);
    if (const LogCallback callback = g_Callback.load())
        callback(level, sender, text);
    else
        std::fprintf(stderr, "%s %s: %s", level == e_LogError ? "error" : "warning", sender, text);
}

} // namespace

LogCallback SetLogCallback(LogCallback callback)
{
    return g_Callback.exchange(callback);
}

void LogError(const char* sender, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Report(e_LogError, sender, format, args);
    va_end(args);
}

void LogWarn(const char* sender, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Report(e_LogWarning, sender, format, args);
    va_end(args);
}

} // namespace platform
