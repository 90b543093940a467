#pragma once
// The in-memory form of the saved binary files: bytes appended at the end and read from the front.
#include <cstddef>
#include <vector>

#include "core/string.h"

namespace orv
{

// Positions and the size are counts of bits, but every operation moves them by whole bytes.
// Reading past the end never fails: each missing byte reads as 0.
class cBitStream
{
public:
    // Bit counts are ints, so a stream holds at most this many bytes (just under 256 MiB).
    static constexpr int kMaxBytes = 0x7fffffff / 8;
    // A string's 16-bit length has its high bit reserved: longer strings are cut to this.
    static constexpr int kMaxStringLength = 32767;

    void Clear();
    void WriteByte(unsigned char value);
    void WriteString(const string& s);
    // The content becomes a copy of the bytes and reading starts over; the write position stays.
    // More than kMaxBytes is refused with a logged error and leaves the stream empty.
    void SetData(const void* data, size_t count);
    unsigned char ReadByte();
    string ReadString();

    // 32-bit values as four bytes, least significant first; a float as its IEEE-754 single bits.
    void WriteInt(int value);
    int ReadInt();
    void WriteFloat(float value);
    float ReadFloat();

    const std::vector<unsigned char>& GetData() const { return m_Bytes; }
    int GetSize() const { return m_nSize; }
    int GetReadPos() const { return m_nReadPos; }
    int GetWritePos() const { return m_nWritePos; }
    // What a file of this stream holds: (size + 7) / 8 bytes.
    size_t GetByteCount() const { return (static_cast<size_t>(m_nSize) + 7) / 8; }
    bool IsEnd() const { return m_nReadPos >= m_nSize; }
    // Bytes were dropped because the stream was full: what it holds is not what was written.
    bool IsOverflowed() const { return m_bFullReported; }

private:
    std::vector<unsigned char> m_Bytes;
    int m_nSize = 0;
    int m_nReadPos = 0;
    int m_nWritePos = 0;
    bool m_bFullReported = false;
};

} // namespace orv
