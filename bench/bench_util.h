#pragma once
// Shared pieces of the benchmarks.
#include "core/log.h"
#include "platform/heap.h"

namespace orv_bench
{

// The heap behaves as in the program, which raises the trim threshold first thing in main.
inline const bool g_bHeapTrimThreshold = platform::SetHeapTrimThreshold();

// Drops every log entry, so that the log costs nothing and keeps the report readable.
class cSilentSink final : public orv::cLogSink
{
public:
    void Message(const char*, const char*, const char*, const char*, const orv::cFormatArg*,
                 const orv::cFormatArg*, const orv::cFormatArg*, const orv::cFormatArg*) override
    {
    }
    void Print(const char*, const orv::cFormatArg* const[8]) override {}
};

} // namespace orv_bench
