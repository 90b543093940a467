// Bounded random inputs for the formatter and the byte-stream readers; the sanitizer build turns any
// undefined behaviour they reach into a failure.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/bit_stream.h"
#include "core/format.h"

namespace
{

using orv::cBitStream;
using orv::cFormatArg;
using orv::string;

// Draws all come from one seeded engine, so a failing round can be repeated. Adding or removing a
// draw shifts every later value of that test.
class cRandom
{
public:
    explicit cRandom(unsigned seed) : m_Engine(seed) {}
    // Both bounds are included, so callers pass the last valid index and not the count.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Engine); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    // The set must not be empty. A character listed several times is picked that much more often,
    // which is how callers weight their choice.
    char Pick(const char* set) { return set[Int(0, static_cast<int>(std::strlen(set)) - 1)]; }
    uint64_t Bits() { return (static_cast<uint64_t>(m_Engine()) << 32) | m_Engine(); }

    // The extremes and the small range get one draw in five each; the default takes 3 and 4, so
    // two in five are arbitrary 32-bit patterns.
    int AnyInt()
    {
        switch (Int(0, 4))
        {
        case 0:
            return INT_MIN;
        case 1:
            return INT_MAX;
        case 2:
            return Int(-1000, 1000);
        default:
            return static_cast<int>(static_cast<uint32_t>(m_Engine()));
        }
    }
    double AnyDouble()
    {
        // Values where formatting tends to break: both zeros, subnormals, magnitudes near the
        // limit or beyond 64-bit integers, numbers just below a rounding carry, infinities and
        // NaN.
        static const double specials[] = {0.0,      -0.0,      1.0,     -1.5,         0.05,        1e-320,
                                          5e-324,   1e300,     1.7e308, -1e19,        1.8e19,      9.99999999,
                                          INFINITY, -INFINITY, NAN,     4294967296.0, 0.9999999999};
        if (Chance(30)) return specials[Int(0, sizeof specials / sizeof specials[0] - 1)];
        const uint64_t bits = Bits();
        double d;
        // Copying raw bits reaches every kind of double, NaN and subnormals included, without
        // breaking aliasing rules.
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

private:
    std::mt19937 m_Engine;
};

// Eight records of random types; string records point into texts that outlive them.
struct cArgs
{
    string texts[8];
    cFormatArg records[8];
    // These addresses point into this same object. A copied cArgs would still point at the records
    // of its source, so build it in place.
    const cFormatArg* p[8];

    explicit cArgs(cRandom& r)
    {
        for (int i = 0; i < 8; ++i)
        {
            switch (r.Int(0, 4))
            {
            case 0:
                records[i] = cFormatArg();
                break;
            case 1:
                records[i] = cFormatArg(static_cast<char>(r.Int(-128, 127)));
                break;
            case 2:
                records[i] = cFormatArg(r.AnyInt());
                break;
            case 3:
                records[i] = cFormatArg(r.AnyDouble());
                break;
            default:
                for (int n = r.Int(0, 40); n > 0; --n)
                    texts[i] += static_cast<char>(r.Int(1, 255));
                // Made only after the text is complete, since appending can move the characters
                // the record points to.
                records[i] = cFormatArg(texts[i]);
                break;
            }
            p[i] = &records[i];
        }
    }
};

TEST(Fuzz, FormatterStaysBoundedAndDeterministic)
{
    cRandom r(20240601);
    for (int round = 0; round < 20000; ++round)
    {
        string format;
        // Zero bytes are left out because the format is passed through c_str() and would end
        // there. 48 characters can hold 24 conversions such as "%d", more than the eight records
        // supplied.
        for (int n = r.Int(0, 48); n > 0; --n)
            format += r.Chance(5) ? static_cast<char>(r.Int(1, 255))
                                  : r.Pick("%%%%%#+-.0123456789999ACEGPSXacdefginosuxlkz ");
        const cArgs a(r);
        string out;
        orv::FormatString(out, format.c_str(), a.p[0], a.p[1], a.p[2], a.p[3], a.p[4], a.p[5], a.p[6],
                          a.p[7]);
        // Every conversion is at most a capped field around a bounded text.
        EXPECT_LE(out.size(), format.size() + 8 * (1024 + 400 + 41)) << format;
        // Starting from a filled string shows that the output is replaced and not appended to, and
        // that nothing carries over from the first call.
        string again = "previous text";
        orv::FormatString(again, format.c_str(), a.p[0], a.p[1], a.p[2], a.p[3], a.p[4], a.p[5], a.p[6],
                          a.p[7]);
        ASSERT_EQ(out, again) << format;
        if (format.find('%') == string::npos)
        {
            ASSERT_EQ(out, format);
        }
    }
}

// Where the engine's rules agree with the C library (no "+", blank or "#"), the results must match.
TEST(Fuzz, IntegersAndTextsMatchTheCLibrary)
{
    cRandom r(77);
    char spec[16], cspec[16], expected[128];
    for (int round = 0; round < 5000; ++round)
    {
        string flags;
        if (r.Chance(30)) flags += '-';
        if (r.Chance(30)) flags += '0';
        if (r.Chance(70)) flags += std::to_string(r.Int(1, 40));
        const bool text = r.Chance(25);
        const char letter = text ? 's' : r.Pick("diuoxX");
        std::snprintf(spec, sizeof spec, "%%%s%c", flags.c_str(), letter);
        string out;
        if (text)
        {
            if (flags.find('0') != string::npos) continue; // zero padding of texts is not defined in C
            // Lengths up to 45 against widths up to 40 cover both padded texts and texts wider
            // than their field.
            const string s(static_cast<size_t>(r.Int(0, 45)), r.Pick("abc"));
            const cFormatArg arg(s);
            orv::FormatString(out, spec, &arg);
            std::snprintf(expected, sizeof expected, spec, s.c_str());
        }
        else
        {
            const int value = r.AnyInt();
            const cFormatArg arg(value);
            orv::FormatString(out, spec, &arg);
            std::snprintf(cspec, sizeof cspec, "%s", spec);
            // The C library needs the argument type to match the conversion, so the unsigned
            // letters get a cast: -1 with "%x" is expected as ffffffff. The engine's record holds
            // the int either way.
            if (letter == 'd' || letter == 'i')
                std::snprintf(expected, sizeof expected, cspec, value);
            else
                std::snprintf(expected, sizeof expected, cspec, static_cast<unsigned>(value));
        }
        ASSERT_EQ(out, expected) << spec;
    }
}

// Doubles have the engine's own notation; check its shape and, in fixed notation, the whole digits.
TEST(Fuzz, DoubleTextsHaveTheirShape)
{
    cRandom r(4242);
    for (int round = 0; round < 20000; ++round)
    {
        const double x = r.AnyDouble();
        // Digits are capped at 64, so 65 to 70 exercise the cap.
        const int precision = r.Int(1, 70);
        const char notation = r.Pick("feE");
        char spec[32];
        // Precision 5 with 'e' gives "%.5e".
        std::snprintf(spec, sizeof spec, "%%.%d%c", precision, notation);
        const cFormatArg arg(x);
        string out;
        orv::FormatString(out, spec, &arg);
        if (std::isnan(x))
        {
            ASSERT_EQ(out, "NaN");
            continue;
        }
        if (std::isinf(x))
        {
            ASSERT_EQ(out, x < 0 ? "-INF" : "+INF");
            continue;
        }
        const int shown = precision < 64 ? precision : 64;
        size_t i = 0;
        // -0.0 is not below zero, so no sign is skipped for it and a leading '-' would fail the
        // digit check.
        if (x < 0)
        {
            ASSERT_EQ(out[i++], '-') << spec << " " << out;
        }
        const size_t dot = out.find('.', i);
        ASSERT_NE(dot, string::npos) << out;
        for (size_t k = i; k < dot; ++k)
            ASSERT_TRUE(out[k] >= '0' && out[k] <= '9') << out;
        // One past the last fraction digit. For "-12.345" with precision 3, i is 1, dot is 3 and
        // end is 7.
        size_t end = dot + 1 + static_cast<size_t>(shown);
        ASSERT_LE(end, out.size()) << out;
        for (size_t k = dot + 1; k < end; ++k)
            ASSERT_TRUE(out[k] >= '0' && out[k] <= '9') << out;
        if (notation == 'f')
        {
            ASSERT_EQ(end, out.size()) << out;
            // The largest double has 309 digits before the point.
            char whole[400];
            // Floor, because the whole part must not be rounded up: 9.99999999 at precision 1 has
            // to show 9, where the C library's "%.1f" would give 10.0.
            std::snprintf(whole, sizeof whole, "%.0f", std::floor(std::fabs(x)));
            ASSERT_EQ(out.substr(i, dot - i), whole) << x;
        }
        else
        {
            // Five characters follow the fraction: the letter, the sign and three more.
            ASSERT_EQ(out.size(), end + 5) << out;
            ASSERT_EQ(out[end], notation);
            ASSERT_TRUE(out[end + 1] == '+' || out[end + 1] == '-');
            ASSERT_LE(dot - i, 2u) << out; // a mantissa of at most two digits (rounding may give 10)
        }
    }
}

TEST(Fuzz, StreamReadersOnRandomBytes)
{
    cRandom r(99);
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<unsigned char> bytes(static_cast<size_t>(r.Int(0, 80)));
        for (unsigned char& b : bytes)
        {
            // Values on both sides of the top bit, which decides whether a string length counts as
            // negative.
            static const unsigned char edges[] = {0x00, 0x7f, 0x80, 0xff};
            b = r.Chance(20) ? edges[r.Int(0, 3)] : static_cast<unsigned char>(r.Int(0, 255));
        }
        cBitStream s;
        s.SetData(bytes.data(), bytes.size());
        // Twelve reads often run past the end of these short buffers, which is intended.
        for (int op = 0; op < 12; ++op)
        {
            const int before = s.GetReadPos();
            switch (r.Int(0, 3))
            {
            case 0:
                s.ReadByte();
                break;
            case 1:
                s.ReadInt();
                break;
            case 2:
                s.ReadFloat();
                break;
            default:
            {
                // Positions count bits. The length prefix is worked out again from the raw bytes,
                // low byte first, with bytes beyond the end taken as 0.
                const size_t at = static_cast<size_t>(before / 8);
                const string text = s.ReadString();
                ASSERT_LE(text.size(), static_cast<size_t>(cBitStream::kMaxStringLength));
                const int low = at < bytes.size() ? bytes[at] : 0;
                const int high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
                // Bytes 05 01 mean 1 * 256 + 5 = 261 characters, and the text has that length even
                // if fewer bytes remain. A high byte of 128 or more gives an empty text.
                ASSERT_EQ(text.size(), high >= 128 ? 0u : static_cast<size_t>(high * 256 + low));
                break;
            }
            }
            // Whatever was read, the position must not go back, leave a byte boundary or pass the
            // end.
            ASSERT_GE(s.GetReadPos(), before);
            ASSERT_EQ(s.GetReadPos() % 8, 0);
            ASSERT_LE(s.GetReadPos(), s.GetSize());
        }
        if (s.IsEnd())
        {
            EXPECT_EQ(s.ReadByte(), 0);
            EXPECT_EQ(s.ReadString(), "");
        }
    }
}

TEST(Fuzz, StreamWritesReadBackInOrder)
{
    cRandom r(5);
    for (int round = 0; round < 500; ++round)
    {
        struct cValue
        {
            int kind;
            int i;
            // Kept as bits because a NaN never compares equal to itself.
            uint32_t floatBits;
            string s;
        };
        std::vector<cValue> values(static_cast<size_t>(r.Int(0, 30)));
        cBitStream w;
        for (cValue& v : values)
        {
            v.kind = r.Int(0, 3);
            v.i = r.AnyInt();
            v.floatBits = static_cast<uint32_t>(r.Bits());
            // A few texts are long enough to cross 255, where the length needs its second byte.
            // Zero bytes are allowed, so the length and not a terminator must end a text.
            for (int n = r.Chance(3) ? r.Int(250, 600) : r.Int(0, 10); n > 0; --n)
                v.s += static_cast<char>(r.Int(0, 255));
            float f;
            std::memcpy(&f, &v.floatBits, sizeof f);
            switch (v.kind)
            {
            case 0:
                w.WriteByte(static_cast<unsigned char>(v.i));
                break;
            case 1:
                w.WriteInt(v.i);
                break;
            case 2:
                w.WriteFloat(f);
                break;
            default:
                w.WriteString(v.s);
                break;
            }
        }
        cBitStream rd;
        // Reading follows the same order and kinds as writing, as the expected value is chosen by
        // v.kind and not by the stream.
        rd.SetData(w.GetData().data(), w.GetByteCount());
        for (const cValue& v : values)
        {
            switch (v.kind)
            {
            case 0:
                ASSERT_EQ(rd.ReadByte(), static_cast<unsigned char>(v.i));
                break;
            case 1:
                ASSERT_EQ(rd.ReadInt(), v.i);
                break;
            case 2:
            {
                const float f = rd.ReadFloat();
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                ASSERT_EQ(bits, v.floatBits);
                break;
            }
            default:
                ASSERT_EQ(rd.ReadString(), v.s);
                break;
            }
        }
        // Nothing may be left over; with no values at all, the empty stream is at its end from the
        // start.
        EXPECT_TRUE(rd.IsEnd());
    }
}

} // namespace
