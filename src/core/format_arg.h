#pragma once
// Typed argument records of the engine formatter and logger.
#include "core/string.h"

namespace orv
{

struct cFormatArg
{
    enum eType
    {
        e_argNone = 0,
        e_argChar = 1,
        e_argInt = 2,
        e_argDouble = 3,
        e_argString = 4,
    };

    int type = e_argNone;
    union
    {
        char c;
        int i;
        double d;
        const char* s;
    } value{};

    cFormatArg() { value.d = 0.0; }
    explicit cFormatArg(char c) : type(e_argChar) { value.c = c; }
    explicit cFormatArg(int i) : type(e_argInt) { value.i = i; }
    explicit cFormatArg(unsigned i) : type(e_argInt) { value.i = static_cast<int>(i); }
    explicit cFormatArg(double d) : type(e_argDouble) { value.d = d; }
    explicit cFormatArg(float d) : type(e_argDouble) { value.d = d; }
    // A null text is the empty record, so it writes nothing.
    explicit cFormatArg(const char* s) : type(s ? e_argString : e_argNone) { value.s = s; }
    // The string must outlive the call that uses the record.
    explicit cFormatArg(const string& s) : type(e_argString) { value.s = s.c_str(); }
};

// The one empty record that fills every unused argument position.
extern const cFormatArg g_ArgNone;

} // namespace orv
