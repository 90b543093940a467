/*
 * Pins down the byte layout of cBitStream and its behaviour at the limits. Values are written to
 * one stream, and its bytes are either compared with literals or loaded into a second stream
 * through FromBytes and read back in the same order. Sizes and positions are counted in bits,
 * while GetByteCount counts bytes. The remaining tests cover overlong strings, reads past the end,
 * reloading a used stream and refused input.
 */
#include "core/bit_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using Bytes = std::vector<unsigned char>;
using orv::cBitStream;
using orv::string;

// Loading through SetData leaves the read position at the start, so the returned stream is ready
// to be read.
cBitStream FromBytes(const Bytes& bytes)
{
    cBitStream s;
    s.SetData(bytes.data(), bytes.size());
    return s;
}

// Numbers are stored low byte first: 258 is 0x0102 and becomes 02 01 00 00. A string is preceded
// by its length in two bytes, also low byte first, and has no terminator.
TEST(BitStream, Encodings)
{
    struct
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*write)(cBitStream&);
        Bytes expected;
    } cases[] = {
        {"abc", [](cBitStream& s) { s.WriteString("abc"); }, {0x03, 0x00, 0x61, 0x62, 0x63}},
        {"empty string", [](cBitStream& s) { s.WriteString(""); }, {0x00, 0x00}},
        {"258", [](cBitStream& s) { s.WriteInt(258); }, {0x02, 0x01, 0x00, 0x00}},
        {"-2", [](cBitStream& s) { s.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"1.0f", [](cBitStream& s) { s.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"-2.5f", [](cBitStream& s) { s.WriteFloat(-2.5f); }, {0x00, 0x00, 0x20, 0xC0}},
        {"byte", [](cBitStream& s) { s.WriteByte(0xAB); }, {0xAB}},
    };
    for (const auto& c : cases)
    {
        cBitStream s;
        c.write(s);
        EXPECT_EQ(s.GetData(), c.expected) << c.what;
        EXPECT_EQ(s.GetSize(), static_cast<int>(c.expected.size() * 8)) << c.what;
        EXPECT_EQ(s.GetByteCount(), c.expected.size()) << c.what;
    }
}

// The stream stores no type marks, so the reads must repeat the order of the writes. A value that
// takes too many or too few bytes would spoil those after it.
TEST(BitStream, RoundTrip)
{
    // The explicit length of 4 keeps the zero byte inside the string; without it the text would
    // end after "a".
    const string binary("a\0b\xFF", 4);
    const string longest(cBitStream::kMaxStringLength, 'q');
    cBitStream s;
    s.WriteInt(-123456789);
    s.WriteString(binary);
    s.WriteFloat(3.25f);
    s.WriteByte(7);
    s.WriteString(longest);
    s.WriteInt(std::numeric_limits<int>::min());

    cBitStream r = FromBytes(s.GetData());
    EXPECT_EQ(r.ReadInt(), -123456789);
    EXPECT_EQ(r.ReadString(), binary);
    EXPECT_EQ(r.ReadFloat(), 3.25f);
    EXPECT_EQ(r.ReadByte(), 7);
    EXPECT_EQ(r.ReadString(), longest);
    EXPECT_EQ(r.ReadInt(), std::numeric_limits<int>::min());
    EXPECT_TRUE(r.IsEnd());
}

TEST(BitStream, OverlongStringIsCutAndStaysReadable)
{
    const string tooLong(cBitStream::kMaxStringLength + 1, 'z');
    cBitStream s;
    s.WriteString(tooLong);
    s.WriteInt(42);
    // The length bytes FF 7F are 0x7FFF, or 32767: the stated length is that of the cut string and
    // not of the one passed in.
    EXPECT_EQ(s.GetData()[0], 0xFF);
    EXPECT_EQ(s.GetData()[1], 0x7F);
    cBitStream r = FromBytes(s.GetData());
    EXPECT_EQ(r.ReadString(), tooLong.substr(0, cBitStream::kMaxStringLength));
    EXPECT_EQ(r.ReadInt(), 42); // the value after it is not shifted
}

TEST(BitStream, ReadingPastTheEnd)
{
    cBitStream empty;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(empty.ReadByte(), 0);
    // A failed read does not move the position, however often it is repeated.
    EXPECT_EQ(empty.GetReadPos(), 0);
    EXPECT_EQ(empty.ReadInt(), 0);
    EXPECT_EQ(empty.ReadString(), "");
    EXPECT_TRUE(empty.IsEnd());

    // A string cut by the end is padded with zero bytes to its stated length.
    cBitStream cut = FromBytes({0x05, 0x00, 0x61, 0x62});
    EXPECT_EQ(cut.ReadString(), string("ab\0\0\0", 5));
    // The position stops at the end of the four bytes, 32 bits, and not at the 56 bits that the
    // stated length would need.
    EXPECT_EQ(cut.GetReadPos(), 32);

    // A missing integer tail reads as zero bytes.
    cBitStream half = FromBytes({0x34, 0x12});
    EXPECT_EQ(half.ReadInt(), 0x1234);
}

// The bytes 00 80 give the length 0x8000, whose high bit is set. Such a length counts as zero, so
// the bytes behind it stay unread and come out of the next read.
TEST(BitStream, LengthWithHighBitReadsEmpty)
{
    cBitStream s = FromBytes({0x00, 0x80, 0x41, 0x42});
    EXPECT_EQ(s.ReadString(), "");
    EXPECT_EQ(s.GetReadPos(), 16); // exactly the two length bytes
    EXPECT_EQ(s.ReadByte(), 0x41);
    cBitStream t = FromBytes({0xFF, 0xFF});
    EXPECT_EQ(t.ReadString(), "");
    EXPECT_EQ(t.GetReadPos(), 16);
}

TEST(BitStream, ClearSetDataAndPositions)
{
    cBitStream s;
    s.WriteString("hello");
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetWritePos(), 0);
    EXPECT_EQ(s.GetReadPos(), 0);
    EXPECT_TRUE(s.GetData().empty());
    s.WriteByte(7);
    EXPECT_EQ(s.GetData(), Bytes{7});
    EXPECT_EQ(s.GetSize(), 8);
    EXPECT_EQ(s.GetWritePos(), 8);

    // SetData restarts reading and keeps the write position.
    s.ReadByte();
    const Bytes data{1, 2, 3};
    s.SetData(data.data(), data.size());
    EXPECT_EQ(s.GetSize(), 24);
    EXPECT_EQ(s.GetReadPos(), 0);
    EXPECT_EQ(s.GetWritePos(), 8);
    EXPECT_EQ(s.ReadByte(), 1);

    // A byte appended after SetData is part of what a file of the stream holds.
    s.WriteByte(4);
    EXPECT_EQ(s.GetByteCount(), 4u);
    EXPECT_EQ(s.GetData(), (Bytes{1, 2, 3, 4}));
}

TEST(BitStream, RefusesStreamsBeyondTheBitCount)
{
    // Starts with two bytes, so the size of 0 below shows that a refused SetData also drops the
    // old content.
    cBitStream s = FromBytes({9, 9});
    const unsigned char one = 1;
    // Refused before any byte is read: the count alone is too large for int bit positions.
    s.SetData(&one, static_cast<size_t>(cBitStream::kMaxBytes) + 1);
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_TRUE(s.GetData().empty());
    EXPECT_EQ(s.ReadByte(), 0);
    // A null pointer with a count is refused as well; with a count of zero it is simply an empty
    // stream.
    s.SetData(nullptr, 5);
    EXPECT_EQ(s.GetSize(), 0);
    s.SetData(nullptr, 0);
    EXPECT_EQ(s.GetSize(), 0);
}

} // namespace
