/*
 * Appends bytes to a vector and reads them back from the front. Strings, ints and floats are built
 * on WriteByte and ReadByte, so the capacity check and the end check each sit in one place. The
 * bytes carry no type marks, so values must be read in the order and with the types they were
 * written.
 */
#include "core/bit_stream.h"

#include <cstdint>
#include <cstring>

#include "core/log.h"

namespace orv
{

void cBitStream::Clear()
{
    m_Bytes.clear();
    m_nSize = 0;
    m_nReadPos = 0;
    m_nWritePos = 0;
    m_bFullReported = false;
}

void cBitStream::WriteByte(unsigned char value)
{
    // The second test guards the int addition below. SetData leaves the write position alone, so
    // it can be far ahead of the size even when the vector has room.
    if (m_Bytes.size() >= static_cast<size_t>(kMaxBytes) || m_nWritePos > 0x7fffffff - 8)
    {
        // One message per full stream; the flag is also what IsOverflowed returns.
        if (!m_bFullReported)
            LogError("cBitStream", "WriteByte: the stream is full (%d bytes), further bytes are dropped\n",
                     kMaxBytes);
        m_bFullReported = true;
        return;
    }
    m_Bytes.push_back(value);
    m_nWritePos += 8;
    // The size covers every byte, also bytes appended after SetData, so saving never drops them.
    m_nSize = static_cast<int>(m_Bytes.size() * 8);
}

void cBitStream::WriteString(const string& s)
{
    size_t length = s.size();
    if (length > static_cast<size_t>(kMaxStringLength))
    {
        // A longer length would read back as an empty string followed by the text as values.
        LogWarn("cBitStream", "WriteString: a string of %d bytes is cut to %d\n",
                static_cast<int>(length < 0x7fffffff ? length : 0x7fffffff), kMaxStringLength);
        length = kMaxStringLength;
    }
    // Low byte first: a length of 300 is stored as 44, 1.
    WriteByte(static_cast<unsigned char>(length & 0xff));
    WriteByte(static_cast<unsigned char>(length >> 8));
    for (size_t i = 0; i < length; ++i)
        WriteByte(static_cast<unsigned char>(s[i]));
}

void cBitStream::SetData(const void* data, size_t count)
{
    m_nReadPos = 0;
    m_bFullReported = false;
    // A null pointer with a count of 0 passes and gives an empty stream.
    if (count > static_cast<size_t>(kMaxBytes) || (count > 0 && !data))
    {
        if (data)
            LogError("cBitStream", "SetData: refused %d MiB or more, a stream holds at most %d bytes\n",
                     static_cast<int>(count >> 20 < 0x7fffffff ? count >> 20 : 0x7fffffff), kMaxBytes);
        else
            LogError("cBitStream", "SetData: no data for %d bytes\n",
                     static_cast<int>(count < 0x7fffffff ? count : 0x7fffffff));
        m_Bytes.clear();
        m_nSize = 0;
        return;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    m_Bytes.assign(bytes, bytes + count);
    m_nSize = static_cast<int>(count * 8);
}

unsigned char cBitStream::ReadByte()
{
    // A read at the end leaves the position where it is, so it stays within the data and IsEnd
    // stays true.
    if (static_cast<size_t>((m_nReadPos + 7) / 8) >= m_Bytes.size()) return 0;
    const unsigned char value = m_Bytes[static_cast<size_t>(m_nReadPos / 8)];
    m_nReadPos += 8;
    return value;
}

string cBitStream::ReadString()
{
    // Two statements, because the order of two calls inside one expression is not fixed.
    const unsigned low = ReadByte();
    const signed char high = static_cast<signed char>(ReadByte());
    // A high byte of 128 or more turns negative here: the result is empty and just the two length
    // bytes are consumed.
    if (high < 0) return string();
    const size_t length = static_cast<size_t>(high) * 256 + low;
    string s;
    s.reserve(length);
    for (size_t i = 0; i < length; ++i)
        s += static_cast<char>(ReadByte());
    return s;
}

void cBitStream::WriteInt(int value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<unsigned char>(bits >> shift));
}

int cBitStream::ReadInt()
{
    uint32_t bits = 0;
    // Widened before the shift, as a byte of 128 or more moved by 24 would not fit an int.
    for (int shift = 0; shift < 32; shift += 8)
        bits |= static_cast<uint32_t>(ReadByte()) << shift;
    return static_cast<int>(bits);
}

void cBitStream::WriteFloat(float value)
{
    static_assert(sizeof(float) == sizeof(uint32_t), "IEEE-754 single floats");
    uint32_t bits;
    // Copies the bit pattern, not the number: 1.0 becomes 0x3F800000, stored as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt(static_cast<int>(bits));
}

float cBitStream::ReadFloat()
{
    const uint32_t bits = static_cast<uint32_t>(ReadInt());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace orv
