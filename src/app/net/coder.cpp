/*
 * Turns text into a form fit for the exchange and back by running it through a chain of reversible
 * steps. The constructor checks the whole chain once, with the same XorKey that later supplies the
 * key when a step runs. Encode and Decode work on a copy, so a failure leaves the caller's text
 * alone, and pass it to EncodeBytes or DecodeBytes, which change their argument in place, the
 * first in chain order and the second in reverse.
 */
#include "app/net/coder.h"

#include "core/log.h"

namespace orv
{

namespace
{

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr signed char kSkip = -1;

struct cDecodeTable
{
    signed char value[256];
    cDecodeTable()
    {
        // The order matters: the whole table starts as kSkip, then the 64 alphabet characters get
        // their values, 'A' 0 up to '/' 63. The '=' padding and line breaks keep kSkip.
        for (signed char& v : value)
            v = kSkip;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    }
};

} // namespace

cCoder::cCoder(const string& chain)
{
    for (const string& piece : SplitString(chain, " "))
        if (!piece.empty()) m_Steps.push_back(piece);
    if (m_Steps.empty())
    {
        LogWarn("cCoder", "constructor: algorithms not assigned\n");
        return;
    }
    for (const string& step : m_Steps)
        if (!IsValidStep(step))
        {
            LogWarn("cCoder", "constructor: algorithms are not valid\n");
            // One bad step drops the good ones too, so no text is encoded with part of a chain.
            m_Steps.clear();
            return;
        }
}

bool cCoder::ParseToken(const string& step, string& name, string& argument)
{
    const size_t open = step.find('(');
    if (open == string::npos || open == 0) return false;
    const size_t close = step.find(')');
    // With "xor(107)" open is 3 and close is 7, the last index, which gives "xor" and "107". Text
    // after the first ')' fails here.
    if (close == string::npos || close < open || close != step.size() - 1) return false;
    name = step.substr(0, open);
    argument = step.substr(open + 1, close - open - 1);
    return true;
}

// 0 can stand for failure because a key of 0 would leave the bytes unchanged and is not accepted
// as a step.
int cCoder::XorKey(const string& step)
{
    string name, argument;
    if (!ParseToken(step, name, argument) || name != "xor") return 0;
    if (argument.empty() || !IsDigits(argument)) return 0;
    int key = 0;
    for (const char c : argument)
    {
        key = key * 10 + (c - '0');
        if (key > 255) return 0; // also ends long digit strings before they overflow
    }
    return key;
}

bool cCoder::IsValidStep(const string& step)
{
    return step == "base64" || XorKey(step) != 0;
}

bool cCoder::Encode(string& text) const
{
    if (m_Steps.empty()) return false;
    string bytes = text;
    if (!EncodeBytes(bytes)) return false;
    text.swap(bytes);
    return true;
}

bool cCoder::Decode(string& text) const
{
    if (m_Steps.empty()) return false;
    string bytes = text;
    if (!DecodeBytes(bytes)) return false;
    text.swap(bytes);
    return true;
}

bool cCoder::EncodeBytes(string& bytes) const
{
    if (m_Steps.empty()) return false;
    for (const string& step : m_Steps)
    {
        if (step == "base64")
        {
            Base64Encode(bytes);
            continue;
        }
        const int key = XorKey(step);
        if (key == 0) return false;
        Xor(bytes, key);
    }
    return true;
}

bool cCoder::DecodeBytes(string& bytes) const
{
    if (m_Steps.empty()) return false;
    // The step applied last is undone first: for "xor(107) base64" the base64 goes before the xor.
    for (auto it = m_Steps.rbegin(); it != m_Steps.rend(); ++it)
    {
        if (*it == "base64")
        {
            Base64Decode(bytes);
            continue;
        }
        const int key = XorKey(*it);
        if (key == 0) return false;
        Xor(bytes, key);
    }
    return true;
}

void cCoder::Base64Encode(string& bytes)
{
    string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 48 * 2 + 2);
    const size_t whole = bytes.size() / 3 * 3;
    int groups = 0;
    for (size_t i = 0; i < whole; i += 3)
    {
        // The casts keep a char above 127 from being sign-extended over the other bytes. "Man" is
        // 0x4D616E, split into 19, 22, 5 and 46, which gives "TWFu".
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
        if (++groups == 16)
        {
            out += "\r\n";
            groups = 0;
        }
    }
    const size_t rest = bytes.size() - whole;
    if (rest > 0)
    {
        unsigned v = static_cast<unsigned char>(bytes[whole]) << 16;
        // One left-over byte makes two characters and "==", two make three and "=": "M" gives
        // "TQ==", "Ma" gives "TWE=".
        if (rest == 2) v |= static_cast<unsigned char>(bytes[whole + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
        // The padded group counts too: a last line of 64 characters gets its break.
        if (++groups == 16) out += "\r\n";
    }
    bytes.swap(out);
}

void cCoder::Base64Decode(string& bytes)
{
    static const cDecodeTable table;
    string out;
    out.reserve(bytes.size() / 4 * 3 + 2);
    unsigned bits = 0;
    int pending = 0;
    for (const char c : bytes)
    {
        const signed char v = table.value[static_cast<unsigned char>(c)];
        if (v == kSkip) continue;
        bits = (bits << 6 | static_cast<unsigned>(v)) & 0xFFFFFF;
        pending += 6;
        // At most 12 bits wait here, so one byte per character is enough. "TQ==" brings 12 bits:
        // the byte 'M', and 4 left over that are dropped at the end.
        if (pending >= 8)
        {
            pending -= 8;
            out += static_cast<char>(bits >> pending & 0xFF);
        }
    }
    bytes.swap(out);
}

void cCoder::Xor(string& bytes, int key)
{
    // Xor undoes itself, so both directions use the same key: 'A' (0x41) with 107 becomes 0x2A,
    // and 0x2A with 107 is 0x41 again.
    const char k = static_cast<char>(key & 0xFF);
    for (char& c : bytes)
        c = static_cast<char>(c ^ k);
}

} // namespace orv
