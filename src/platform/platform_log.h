#pragma once
// Where the platform layers report problems: a callback the layer above installs (the engine routes
// it into its log), standard error while none is installed. Keeps the layers free of engine headers.
#include <cstdarg>

namespace platform
{

enum eLogLevel
{
    e_LogError,
    e_LogWarning,
};

// Called with one formatted entry (usually ending in a newline) on the thread that hit the problem;
// `sender` names the layer. Both texts are valid only during the call.
using LogCallback = void (*)(eLogLevel level, const char* sender, const char* text);
// Returns the previous callback; null goes back to standard error.
LogCallback SetLogCallback(LogCallback callback);

// printf-style entries.
void LogError(const char* sender, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogWarn(const char* sender, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace platform
