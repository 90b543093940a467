#pragma once
// Fuzz targets read damaged input by the million: the warnings it causes are expected and dropped.
#include "core/format_arg.h"
#include "core/log.h"

namespace orv_fuzz
{

class cQuietSink final : public orv::cLogSink
{
public:
    void Message(const char*, const char*, const char*, const char*, const orv::cFormatArg*,
                 const orv::cFormatArg*, const orv::cFormatArg*, const orv::cFormatArg*) override
    {
    }
    void Print(const char*, const orv::cFormatArg* const[8]) override {}
};

// Installs the quiet sink once; call at the start of every input.
inline void QuietLog()
{
    static cQuietSink sink;
    static const bool installed = (orv::SetLogSink(&sink), true);
    (void)installed;
}

} // namespace orv_fuzz
