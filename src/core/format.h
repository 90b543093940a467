/*
 * Expands percent conversions from up to eight typed records; the record's type, not the
 * conversion letter, selects the writer, and an unused position writes nothing.
 */
#pragma once
// The engine's printf-like formatter over typed argument records.
#include "core/format_arg.h"

namespace orv
{

void AppendFormat(string& out, const char* format, const cFormatArg* a1 = &g_ArgNone,
                  const cFormatArg* a2 = &g_ArgNone, const cFormatArg* a3 = &g_ArgNone,
                  const cFormatArg* a4 = &g_ArgNone, const cFormatArg* a5 = &g_ArgNone,
                  const cFormatArg* a6 = &g_ArgNone, const cFormatArg* a7 = &g_ArgNone,
                  const cFormatArg* a8 = &g_ArgNone);
// Replaces out, yet the format and string records may point into it: the result is then built
// separately and swapped in.
void FormatString(string& out, const char* format, const cFormatArg* a1 = &g_ArgNone,
                  const cFormatArg* a2 = &g_ArgNone, const cFormatArg* a3 = &g_ArgNone,
                  const cFormatArg* a4 = &g_ArgNone, const cFormatArg* a5 = &g_ArgNone,
                  const cFormatArg* a6 = &g_ArgNone, const cFormatArg* a7 = &g_ArgNone,
                  const cFormatArg* a8 = &g_ArgNone);
string& FormatFromString(string& out, const string& format, const cFormatArg* a1 = &g_ArgNone,
                         const cFormatArg* a2 = &g_ArgNone, const cFormatArg* a3 = &g_ArgNone,
                         const cFormatArg* a4 = &g_ArgNone);
// The spec is null-terminated and starts after the percent sign, as in "-5d"; a null spec or
// record writes nothing.
void AppendFormatArg(const char* spec, const cFormatArg* arg, string& out);

} // namespace orv
