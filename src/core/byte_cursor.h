#pragma once
// A checked reader of the values of cBitStream's encoding (ints of 4 bytes and strings of a 2-byte
// length, least significant first): each value must lie within what is left and within its range.
// Readers of damaged files use it to tell a whole record from one that only reads as zeros.
#include <cstddef>
#include <cstdint>

#include "core/string.h"

namespace orv
{

class cByteCursor
{
public:
    cByteCursor(const unsigned char* data, size_t size, size_t pos = 0) : m_pData(data), m_nSize(size), m_nPos(pos) {}

    // False, reading nothing, when fewer than 4 bytes are left or the value is outside low..high.
    bool Int(int& value, int low, int high)
    {
        if (m_nSize - m_nPos < 4 || m_nPos > m_nSize) return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(m_pData[m_nPos + static_cast<size_t>(i)]) << (8 * i);
        const int read = static_cast<int>(bits);
        if (read < low || read > high) return false;
        value = read;
        m_nPos += 4;
        return true;
    }
    // False when the length is longer than maxLength or than what is left; out may be null to skip.
    bool String(string* out, size_t maxLength)
    {
        if (m_nPos > m_nSize || m_nSize - m_nPos < 2) return false;
        const size_t length = m_pData[m_nPos] | static_cast<size_t>(m_pData[m_nPos + 1]) << 8;
        if (length > maxLength || length > m_nSize - m_nPos - 2) return false;
        if (out) out->assign(reinterpret_cast<const char*>(m_pData + m_nPos + 2), length);
        m_nPos += 2 + length;
        return true;
    }
    size_t Pos() const { return m_nPos; }
    size_t Left() const { return m_nPos <= m_nSize ? m_nSize - m_nPos : 0; }

private:
    const unsigned char* m_pData;
    size_t m_nSize;
    size_t m_nPos;
};

} // namespace orv
