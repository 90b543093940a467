/*
 * Checks the formatter's own rules, which differ from printf in many places. An argument travels
 * as a record that knows its type; the conversion letter only chooses among the styles of that
 * type. Tests of one conversion list format, record and expected text in tables that go through
 * Check and Format. The others call the formatter directly, to see how several records are
 * consumed in order, how appending differs from replacing, and what happens when source and
 * destination are the same string.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace
{

using orv::cFormatArg;
using orv::string;

// Passes a single record, so a format with a second conversion would find nothing for it.
string Format(const char* format, const cFormatArg& a)
{
    string out;
    orv::FormatString(out, format, &a);
    return out;
}

struct cCase
{
    const char* format;
    cFormatArg arg;
    const char* expected;
};

// The format is added to the message because all cases fail at the same line.
void Check(const std::vector<cCase>& cases)
{
    for (const cCase& c : cases)
        EXPECT_EQ(Format(c.format, c.arg), c.expected) << "format \"" << c.format << "\"";
}

TEST(Format, Texts)
{
    const string longText(25, 'x');
    // Width is a minimum: the 25 characters pass through "%3s" uncut. The zero flag pads texts
    // with blanks, and with "#" the width has no effect on them.
    Check({
        {"%20s", cFormatArg("abc"), "                 abc"},
        {"%-5s|", cFormatArg("ab"), "ab   |"},
        {"%3s", cFormatArg(longText), "xxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"%.2s", cFormatArg("abcdef"), "abcdef"}, // no precision for texts
        {"%05s", cFormatArg("a"), "    a"},
        {"%+5s", cFormatArg("a"), "    a"},
        {"%#5s", cFormatArg("a"), "a"},
        {"%--5s|", cFormatArg("a"), "a    |"},
        {"[%c]", cFormatArg('z'), "[z]"},
        {"%3c", cFormatArg('z'), "  z"},
        {"%d", cFormatArg("text"), "text"}, // the record's type decides
        {"%s", cFormatArg(nullptr), ""},
    });
}

TEST(Format, Integers)
{
    // A sign or prefix counts towards the width: -5 in "%05d" gives "-0005", and 255 in "%#06x"
    // gives "0x00ff". The minus flag wins over zero padding. Unsigned and hexadecimal styles show
    // a negative number as its 32-bit pattern, so -255 becomes ffffff01. INT_MIN is listed because
    // its positive counterpart does not fit an int.
    Check({
        {"%d", cFormatArg(42), "42"},
        {"%3d", cFormatArg(-42), "-42"},
        {"%02d", cFormatArg(5), "05"},
        {"%02d", cFormatArg(-5), "-5"},
        {"%05d", cFormatArg(-5), "-0005"},
        {"%-3d|", cFormatArg(7), "7  |"},
        {"%-03d|", cFormatArg(7), "7  |"},
        {"%5d", cFormatArg(-7), "   -7"},
        {"%X", cFormatArg(255), "FF"},
        {"%x", cFormatArg(255), "ff"},
        {"%08X", cFormatArg(-1), "FFFFFFFF"},
        {"%u", cFormatArg(-1), "4294967295"},
        {"%d", cFormatArg(INT_MIN), "-2147483648"},
        {"%i", cFormatArg(INT_MAX), "2147483647"},
        {"%o", cFormatArg(8), "10"},
        {"%#o", cFormatArg(8), "010"},
        {"%#x", cFormatArg(255), "0xff"},
        {"%#X", cFormatArg(255), "0XFF"},
        {"%#06x", cFormatArg(255), "0x00ff"},
        {"%#u", cFormatArg(5), "5"},
        {"%x", cFormatArg(-255), "ffffff01"},
        {"%5.2d", cFormatArg(1), " 1"}, // a later number replaces the width
        {"%+d", cFormatArg(3), "3"},
        {"%s", cFormatArg(12), "12"},
        {"%f", cFormatArg(3), "3"},
    });
}

TEST(Format, Doubles)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Fixed notation cuts digits off while the exponent form rounds: 12345.678 is stored slightly
    // too low and gives 12345.677999, but 1.234568e+004. The exponent has at least three digits,
    // and 0.05 is written with a leading zero as 0.500000e-001. Negative zero loses its sign.
    // Infinity is padded to the width like a number.
    Check({
        {"%f", cFormatArg(0.0), "0.000000"},
        {"%f", cFormatArg(-0.0), "0.000000"},
        {"%.2f", cFormatArg(3.14159), "3.14"},
        {"%.2f", cFormatArg(2.999), "2.99"}, // truncated, not rounded
        {"%f", cFormatArg(12345.678), "12345.677999"},
        {"%8.1f", cFormatArg(-1.5), "    -1.5"},
        {"%-8.1f|", cFormatArg(-1.5), "-1.5    |"},
        {"%08.1f", cFormatArg(-1.5), "-00001.5"},
        {"%8.1f", cFormatArg(1.5), "     1.5"},
        {"%.0f", cFormatArg(1.5), "1.500000"}, // precision 0 cannot be written
        {"%.10f", cFormatArg(0.5), "0.5000000000"},
        {"%f", cFormatArg(-inf), "-INF"},
        {"%f", cFormatArg(inf), "+INF"},
        {"%6f", cFormatArg(-inf), "  -INF"},
        {"%f", cFormatArg(std::nan("")), "NaN"},
        {"%e", cFormatArg(0.0), "0.000000e+000"},
        {"%E", cFormatArg(0.0), "0.000000E+000"},
        {"%e", cFormatArg(12345.678), "1.234568e+004"},
        {"%E", cFormatArg(12345.678), "1.234568E+004"},
        {"%e", cFormatArg(0.05), "0.500000e-001"},
        {"%e", cFormatArg(-2.0), "-2.000000e+000"},
        {"%.2e", cFormatArg(1e100), "1.00e+100"},
        {"%g", cFormatArg(0.25), "0.250000"}, // g is fixed notation
        {"%i", cFormatArg(2.5), "2.500000"},
        {"%d", cFormatArg(1.5f), "1.500000"},
    });
}

// 18446744073709551616 is 2 to the power of 64, the first value an unsigned 64-bit integer cannot
// hold; 18446744073709549568 is the largest double below it. Together they test both sides of that
// limit. The tiny values are subnormal, where scaling by powers of ten easily loses digits.
TEST(Format, ExtremeDoublesHaveDefinedTexts)
{
    // Beyond the 64-bit integer part the exact whole digits are written.
    Check({
        {"%.1f", cFormatArg(18446744073709551616.0), "18446744073709551616.0"},
        {"%.1f", cFormatArg(1e20), "100000000000000000000.0"},
        {"%.1f", cFormatArg(-1e20), "-100000000000000000000.0"},
        {"%.2f", cFormatArg(18446744073709549568.0), "18446744073709549568.00"},
        {"%e", cFormatArg(5e-324), "0.494066e-323"},
        {"%e", cFormatArg(1e-310), "1.000000e-310"},
        {"%e", cFormatArg(std::numeric_limits<double>::max()), "1.797693e+308"},
    });
    const string huge = Format("%f", cFormatArg(std::numeric_limits<double>::max()));
    // The largest double has 309 whole digits; the point and six decimals add 7.
    EXPECT_EQ(huge.size(), 309u + 7u);
    EXPECT_EQ(huge.substr(0, 6), "179769");
    EXPECT_EQ(huge.substr(huge.size() - 7), ".000000");
}

TEST(Format, WidthAndPrecisionAreCapped)
{
    // Only upper bounds are checked, so the caps may change within them. The numbers lie at or
    // beyond the int range, one even beyond 64 bits, so reading the digits must not overflow.
    EXPECT_LE(Format("%.2000000000f", cFormatArg(1.0)).size(), 200u);
    EXPECT_LE(Format("%99999999999999999999d", cFormatArg(1)).size(), 4096u);
    EXPECT_LE(Format("%2147483648s", cFormatArg("a")).size(), 4096u);
    EXPECT_LE(Format("%-2147483647.2147483647e", cFormatArg(1.0)).size(), 4096u);
    // An ordinary width must still be met exactly, which keeps the caps from being set too low.
    EXPECT_EQ(Format("%40d", cFormatArg(1)).size(), 40u);
}

TEST(Format, Grammar)
{
    // Every case gets the same three records, so the digits in a result show which ones were
    // consumed. In "%d%%%d" the doubled percent sign takes none, and the last conversion gets 2.
    const cFormatArg one(1), two(2), three(3);
    struct cGrammar
    {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%%", "%"},
        {"a%-5%b", "a%b"}, // flags before %% are dropped
        {"%k", "%k"},      // not a conversion: copied
        {"%5k", "%5k"},
        {"%ld", "%ld"},  // "%l" copied, then "d" as text
        {"% d", "% d"},  // blank is not a flag
        {"end%", "end"}, // a format ending inside a conversion drops it
        {"end%-05", "end"},
        {"%d-%d-%d", "1-2-3"},
        {"%d%%%d", "1%2"},
        {"%n|%P|%p", "1|2|%p"}, // every conversion letter takes the next record; p is none
    };
    for (const cGrammar& c : cases)
    {
        string out;
        orv::FormatString(out, c.format, &one, &two, &three);
        EXPECT_EQ(out, c.expected) << "format \"" << c.format << "\"";
    }
}

TEST(Format, LongSpecIsCopiedLiterally)
{
    // The leading zeros are all read as flags, leaving width 5: 7 becomes "00007" and the next
    // conversion gets 8. One more zero reaches 32 characters and passes the limit.
    const string spec31 = string(29, '0') + "5d"; // 31 characters with the letter: still a conversion
    const string spec32 = string(30, '0') + "5d";
    const cFormatArg seven(7), eight(8);
    string out;
    orv::FormatString(out, ("%" + spec31 + "|%d").c_str(), &seven, &eight);
    EXPECT_EQ(out, "00007|8");
    orv::FormatString(out, ("%" + spec32 + "|%d").c_str(), &seven, &eight);
    EXPECT_EQ(out, "%" + spec32 + "|7"); // no record consumed by the copied spec
}

TEST(Format, NinthConversionIsEmpty)
{
    const cFormatArg a[8] = {cFormatArg(1), cFormatArg(2), cFormatArg(3), cFormatArg(4),
                             cFormatArg(5), cFormatArg(6), cFormatArg(7), cFormatArg(8)};
    string out;
    // The eight records are used up by the first eight conversions. Those after them vanish, while
    // the brackets around them stay.
    orv::FormatString(out, "%d%d%d%d%d%d%d%d[%5d][%s]", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6],
                      &a[7]);
    EXPECT_EQ(out, "12345678[][]");
    orv::FormatString(out, "[%5d]");
    EXPECT_EQ(out, "[]"); // an empty record appends nothing, not even padding
}

TEST(Format, AppendFormatStringAndFromString)
{
    const cFormatArg n(5);
    string out = "x=";
    orv::AppendFormat(out, "%d;", &n);
    orv::AppendFormat(out, "%d", &n);
    // Appending keeps what was there, including the "x=" from before the first call; FormatString
    // below replaces it.
    EXPECT_EQ(out, "x=5;5");
    orv::FormatString(out, "%d", &n);
    EXPECT_EQ(out, "5");
    const string format = "[%s|%d]";
    const cFormatArg s("a");
    EXPECT_EQ(orv::FormatFromString(out, format, &s, &n), "[a|5]");
    out.clear();
    // This takes the specification without its percent sign and, unlike the other calls, the
    // destination last. It appends too, hence the clear before it.
    orv::AppendFormatArg("04x", &n, out);
    EXPECT_EQ(out, "0005");
    // A null format counts as an empty one: the old "0005" must be gone.
    orv::FormatString(out, nullptr);
    EXPECT_EQ(out, "");
}

TEST(Format, OutputMayBeItsOwnSource)
{
    string out = "abc";
    out.reserve(4); // room enough that a naive append would read a moved buffer only sometimes
    // The record is made from the very string that grows. Each of the five conversions must give
    // the text as it was before the call, so 3 characters become 3 + 5 * 3 = 18. Reading the
    // growing string instead would give a longer result.
    const cFormatArg self(out);
    orv::AppendFormat(out, "%s%s%s%s%s", &self, &self, &self, &self, &self);
    EXPECT_EQ(out, "abcabcabcabcabcabc");
    string text = "v=%d";
    const cFormatArg n(3);
    // Here the format itself is the destination, so it must be read to its end before the result
    // replaces it.
    EXPECT_EQ(orv::FormatFromString(text, text, &n), "v=3");
    string line = "hello";
    const cFormatArg lineArg(line);
    // The same holds for an argument when the destination is replaced: clearing it first would
    // leave "<>".
    orv::FormatString(line, "<%s>", &lineArg);
    EXPECT_EQ(line, "<hello>");
}

} // namespace
