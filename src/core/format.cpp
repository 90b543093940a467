#include "core/format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

namespace orv
{

const cFormatArg g_ArgNone;

namespace
{

// A spec (flags, digits, letter) longer than this is copied as text, like any malformed conversion.
constexpr int kMaxSpec = 31;
// Widths and precisions are capped so that a hostile spec cannot ask for gigabytes of padding.
constexpr int kMaxWidth = 1024;
constexpr int kMaxPrecision = 64;
// Magnitudes from here on do not fit the 64-bit integer-part writer.
constexpr double kTwoPow64 = 18446744073709551616.0;

bool IsFlag(char c)
{
    return c == '#' || c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
}

bool IsConversionLetter(char c)
{
    return c != '\0' && std::strchr("ACEGPSXacdefginosux", c) != nullptr;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the digits at p, saturating at cap; p is left after the last digit.
int ReadNumber(const char*& p, int cap)
{
    int value = 0;
    for (; IsDigit(*p); ++p)
    {
        if (value < cap) value = value * 10 + (*p - '0');
        if (value > cap) value = cap;
    }
    return value;
}

// atoi of the start of the text, saturated at +-cap.
int ReadSignedNumber(const char* p, int cap)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const int value = ReadNumber(p, cap);
    return negative ? -value : value;
}

void AppendRepeated(string& out, char c, int count)
{
    if (count > 0) out.append(static_cast<size_t>(count), c);
}

// Unsigned value in the given base, into the end of buf; returns the first digit.
char* WriteDigits(char* end, uint64_t value, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = end;
    do
    {
        *--p = digits[value % base];
        value /= base;
    } while (value != 0);
    return p;
}

void AppendText(const char* spec, const char* text, size_t length, string& out)
{
    bool left = spec[0] == '-';
    int width = ReadSignedNumber(spec + (left ? 1 : 0), kMaxWidth);
    // A second minus ("--5s") still means a left-justified field of that size.
    if (width < 0)
    {
        left = true;
        width = -width;
    }
    const int pad = length < static_cast<size_t>(width) ? width - static_cast<int>(length) : 0;
    if (!left) AppendRepeated(out, ' ', pad);
    out.append(text, length);
    if (left) AppendRepeated(out, ' ', pad);
}

void AppendInt(const char* spec, int value, string& out)
{
    bool alternate = false, left = false, zero = false;
    int width = 0;
    char letter = 'd';
    for (const char* p = spec; *p;)
    {
        const char c = *p;
        if (c >= '1' && c <= '9')
        {
            width = ReadNumber(p, kMaxWidth);
            continue;
        }
        if (c == '#')
            alternate = true;
        else if (c == '-')
            left = true;
        else if (c == '0')
            zero = true;
        else if (std::strchr("diuoxX", c))
            letter = c;
        ++p;
    }

    const bool isSigned = letter == 'd' || letter == 'i';
    const unsigned bits = static_cast<unsigned>(value);
    const bool negative = isSigned && value < 0;
    // Unsigned negation gives the magnitude of the smallest int too.
    const uint64_t magnitude = negative ? (0u - bits) : bits;
    const unsigned base = letter == 'o' ? 8 : (letter == 'x' || letter == 'X') ? 16 : 10;

    char buf[32];
    char* end = buf + sizeof buf;
    const char* digits = WriteDigits(end, magnitude, base, letter == 'X');
    const int digitCount = static_cast<int>(end - digits);

    const char* prefix = "";
    if (negative)
        prefix = "-";
    else if (alternate && base == 8)
        prefix = "0";
    else if (alternate && base == 16)
        prefix = letter == 'X' ? "0X" : "0x";
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    const int pad = width - prefixLength - digitCount;

    if (left)
    {
        out.append(prefix);
        out.append(digits, static_cast<size_t>(digitCount));
        AppendRepeated(out, ' ', pad);
    }
    else if (zero)
    {
        out.append(prefix);
        AppendRepeated(out, '0', pad);
        out.append(digits, static_cast<size_t>(digitCount));
    }
    else
    {
        AppendRepeated(out, ' ', pad);
        out.append(prefix);
        out.append(digits, static_cast<size_t>(digitCount));
    }
}

// 0.1 to the power n by repeated squaring.
double PowTenth(int n)
{
    double result = 1.0, base = 0.1;
    for (; n > 0; n >>= 1)
    {
        if (n & 1) result *= base;
        base *= base;
    }
    return result;
}

// 0.1 to an integer power, negative powers through the reciprocal. Powers whose reciprocal would
// overflow (tiny values) are applied in two finite steps, so the mantissa stays finite.
double ScaleByTenth(double x, int t)
{
    if (t >= 0) return x * PowTenth(t);
    int n = -t;
    constexpr int kSafe = 300;
    if (n > kSafe)
    {
        x *= 1.0 / PowTenth(n - kSafe);
        n = kSafe;
    }
    return x * (1.0 / PowTenth(n));
}

// The text of one double conversion; the longest (2^1024 in fixed notation at the largest precision)
// stays well below its size.
struct cNumberText
{
    char data[416];
    size_t length = 0;
    void Put(char c)
    {
        if (length < sizeof data) data[length++] = c;
    }
    void Put(const char* s, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            Put(s[i]);
    }
    void Put(const char* s) { Put(s, std::strlen(s)); }
};

// The integer part of a non-negative finite value, then "." and precision truncated fraction digits.
void PutFixedDigits(cNumberText& text, double magnitude, int precision)
{
    const double whole = std::floor(magnitude);
    if (whole < kTwoPow64)
    {
        char buf[32];
        char* end = buf + sizeof buf;
        const char* digits = WriteDigits(end, static_cast<uint64_t>(whole), 10, false);
        text.Put(digits, static_cast<size_t>(end - digits));
    }
    else
    {
        // Doubles this large are whole numbers; the C library writes their exact digits.
        char buf[330];
        const int n = std::snprintf(buf, sizeof buf, "%.0f", whole);
        if (n > 0)
            text.Put(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
    }
    text.Put('.');
    double f = magnitude - whole;
    for (int i = 0; i < precision; ++i)
    {
        const double tenfold = f * 10.0;
        int digit = static_cast<int>(tenfold);
        if (digit > 9) digit = 9;
        text.Put(static_cast<char>('0' + digit));
        f = tenfold - digit;
    }
}

void AppendDouble(const char* spec, double x, string& out)
{
    bool left = false, zero = false, afterDot = false;
    int width = 0, precision = 6;
    char notation = 'f';
    for (const char* p = spec; *p;)
    {
        const char c = *p;
        if (c >= '1' && c <= '9')
        {
            const int number = ReadNumber(p, afterDot ? kMaxPrecision : kMaxWidth);
            (afterDot ? precision : width) = number;
            continue;
        }
        if (c == '-')
            left = true;
        else if (c == '.')
            afterDot = true;
        else if (c == '0')
            zero = true;
        else if (c == 'e' || c == 'E' || c == 'f')
            notation = c;
        ++p;
    }

    cNumberText text;
    const double magnitude = std::fabs(x);
    bool negative = false;
    if (std::isinf(x))
        text.Put(x < 0 ? "-INF" : "+INF");
    else if (std::isnan(x))
        text.Put("NaN");
    else
    {
        negative = x < 0;
        if (magnitude == 0.0)
        {
            text.Put("0.");
            for (int i = 0; i < precision; ++i)
                text.Put('0');
            if (notation != 'f') text.Put(notation == 'E' ? "E+000" : "e+000");
        }
        else if (notation == 'f')
            PutFixedDigits(text, magnitude, precision);
        else
        {
            const int t = static_cast<int>(std::log10(magnitude));
            double m = ScaleByTenth(magnitude, t);
            m += 0.5 * PowTenth(precision);
            PutFixedDigits(text, m, precision);
            text.Put(notation);
            text.Put(t >= 0 ? '+' : '-');
            const int e = t < 0 ? -t : t;
            text.Put(static_cast<char>('0' + (e / 100) % 10));
            text.Put(static_cast<char>('0' + (e / 10) % 10));
            text.Put(static_cast<char>('0' + e % 10));
        }
    }

    const int pad = width - (negative ? 1 : 0) - static_cast<int>(text.length);
    if (left)
    {
        if (negative) out += '-';
        out.append(text.data, text.length);
        AppendRepeated(out, ' ', pad);
    }
    else if (zero)
    {
        if (negative) out += '-';
        AppendRepeated(out, '0', pad);
        out.append(text.data, text.length);
    }
    else
    {
        AppendRepeated(out, ' ', pad);
        if (negative) out += '-';
        out.append(text.data, text.length);
    }
}

// True when the text lies inside the string's buffer, so appending to the string may move it.
bool PointsInto(const string& s, const char* p)
{
    if (!p) return false;
    const std::less_equal<const char*> le;
    return le(s.data(), p) && le(p, s.data() + s.capacity());
}

bool AnyPointsInto(const string& s, const char* format, const cFormatArg* const* args, int count)
{
    if (PointsInto(s, format)) return true;
    for (int i = 0; i < count; ++i)
        if (args[i] && args[i]->type == cFormatArg::e_argString && PointsInto(s, args[i]->value.s))
            return true;
    return false;
}

void AppendFormatArgs(string& out, const char* format, const cFormatArg* const args[8])
{
    if (!format) return;
    int next = 0;
    for (const char* p = format; *p; ++p)
    {
        if (*p != '%')
        {
            out += *p;
            continue;
        }
        const char* spec = p + 1;
        const char* q = spec;
        while (IsFlag(*q))
            ++q;
        const char c = *q;
        if (c == '\0') return; // the format ended inside a conversion: nothing of it is written
        const size_t length = static_cast<size_t>(q - spec) + 1;
        if (c == '%')
            out += '%';
        else if (IsConversionLetter(c) && length <= static_cast<size_t>(kMaxSpec))
        {
            char buf[kMaxSpec + 1];
            std::memcpy(buf, spec, length);
            buf[length] = '\0';
            const cFormatArg* arg = next < 8 ? args[next] : &g_ArgNone;
            ++next;
            AppendFormatArg(buf, arg ? arg : &g_ArgNone, out);
        }
        else
        {
            out += '%';
            out.append(spec, length);
        }
        p = q;
    }
}

// Appends, or replaces the output; a source inside the output would move under us as it grows.
void FormatInto(string& out, bool append, const char* format, const cFormatArg* const args[8])
{
    if (AnyPointsInto(out, format, args, 8))
    {
        string result;
        AppendFormatArgs(result, format, args);
        if (append)
            out += result;
        else
            out.swap(result);
        return;
    }
    if (!append) out.clear();
    AppendFormatArgs(out, format, args);
}

} // namespace

void AppendFormatArg(const char* spec, const cFormatArg* arg, string& out)
{
    if (!arg || !spec) return;
    switch (arg->type)
    {
    case cFormatArg::e_argChar:
        AppendText(spec, &arg->value.c, 1, out);
        break;
    case cFormatArg::e_argString:
        if (arg->value.s) AppendText(spec, arg->value.s, std::strlen(arg->value.s), out);
        break;
    case cFormatArg::e_argInt:
        AppendInt(spec, arg->value.i, out);
        break;
    case cFormatArg::e_argDouble:
        AppendDouble(spec, arg->value.d, out);
        break;
    default:
        break;
    }
}

void AppendFormat(string& out, const char* format, const cFormatArg* a1, const cFormatArg* a2,
                  const cFormatArg* a3, const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6,
                  const cFormatArg* a7, const cFormatArg* a8)
{
    const cFormatArg* const args[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    FormatInto(out, true, format, args);
}

void FormatString(string& out, const char* format, const cFormatArg* a1, const cFormatArg* a2,
                  const cFormatArg* a3, const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6,
                  const cFormatArg* a7, const cFormatArg* a8)
{
    const cFormatArg* const args[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    FormatInto(out, false, format, args);
}

string& FormatFromString(string& out, const string& format, const cFormatArg* a1, const cFormatArg* a2,
                         const cFormatArg* a3, const cFormatArg* a4)
{
    FormatString(out, format.c_str(), a1, a2, a3, a4);
    return out;
}

} // namespace orv
