#pragma once
// Shared pieces of the benchmarks.
#include "core/log.h"

namespace orv_bench
{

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
