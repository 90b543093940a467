/*
 * Turns a cModule into the bytes of a module file. WriteModule has Check test the limits first,
 * then appends title, sample records, order list, tag, patterns and sample data in that order. The
 * layout holds no offsets, so a reader finds each part by the sizes and counts before it, and the
 * order of the writes must not change.
 */
#include "module.h"

#include <cmath>
#include <cstdio>

namespace assets
{

namespace
{
// Fills exactly `size` bytes: longer text is cut, shorter text is padded with zeros, and text that
// fits exactly gets no terminator.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}
// Keeps the low 16 bits only. Check caps sample data at 131070 bytes, so the largest count of
// two-byte words is 65535 and still fits.
void PutWord(std::vector<uint8_t>& out, size_t value) // big-endian
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}
bool Fail(const char* what)
{
    std::fprintf(stderr, "module: %s\n", what);
    return false;
}
bool Check(const cModule& m)
{
    if (m.samples.size() > 31) return Fail("more than 31 samples");
    if (m.patterns.empty() || m.patterns.size() > 64) return Fail("1 to 64 patterns");
    if (m.orders.empty() || m.orders.size() > 128) return Fail("1 to 128 orders");
    int highest = 0;
    for (int order : m.orders)
    {
        if (order < 0 || order >= static_cast<int>(m.patterns.size()))
            return Fail("order beyond the patterns");
        highest = order > highest ? order : highest;
    }
    // Readers count the patterns from the highest order: one more would be taken for sample data.
    if (highest + 1 != static_cast<int>(m.patterns.size())) return Fail("a pattern no order plays");
    for (const cModSample& s : m.samples)
    {
        if (s.data.size() % 2 || s.data.size() > 131070) return Fail("sample length");
        // With a loop length of 0 the loop start is ignored, so it may hold anything.
        if (s.loopLength &&
            (s.loopStart % 2 || s.loopLength % 2 || s.loopStart + s.loopLength > s.data.size()))
            return Fail("sample loop");
        if (s.volume < 0 || s.volume > 64) return Fail("sample volume");
    }
    for (const cModPattern& p : m.patterns)
        for (const auto& row : p)
            for (const cModCell& c : row)
                if (c.note >= kModNotes || c.sample < 0 || c.sample > 31 || c.effect < 0 || c.effect > 15 ||
                    c.param < 0 || c.param > 255)
                    return Fail("pattern cell");
    return true;
}
} // namespace

int ModPeriod(int note)
{
    // Twelve semitones halve the period: note 0 gives 856, note 12 gives 428 and note 35 gives
    // 113, all within the 12 bits of a cell.
    return static_cast<int>(std::lround(856.0 / std::pow(2.0, note / 12.0)));
}

std::vector<uint8_t> WriteModule(const cModule& m)
{
    std::vector<uint8_t> out;
    if (!Check(m)) return out;
    PutText(out, m.title, 20);
    // The layout has room for exactly 31 records, so missing samples are written as empty ones.
    for (size_t i = 0; i < 31; ++i)
    {
        const cModSample empty;
        const cModSample& s = i < m.samples.size() ? m.samples[i] : empty;
        PutText(out, s.name, 22);
        PutWord(out, s.data.size() / 2);
        out.push_back(0); // finetune
        out.push_back(static_cast<uint8_t>(s.volume));
        PutWord(out, s.loopLength ? s.loopStart / 2 : 0);
        // A sample that plays once is marked by a loop of one word at 0, not by a zero length.
        PutWord(out, s.loopLength ? s.loopLength / 2 : 1);
    }
    out.push_back(static_cast<uint8_t>(m.orders.size()));
    out.push_back(127);
    for (size_t i = 0; i < 128; ++i)
        out.push_back(i < m.orders.size() ? static_cast<uint8_t>(m.orders[i]) : 0);
    // Must land at byte 1080, where readers look for it: 20 + 31 * 30 + 2 + 128.
    PutText(out, "M.K.", 4);
    for (const cModPattern& pattern : m.patterns)
        for (const auto& row : pattern)
            for (const cModCell& c : row)
            {
                const int period = c.note >= 0 ? ModPeriod(c.note) : 0;
                // The sample number is split around the period. Note 12, sample 17, effect 12 and
                // param 64 have the period 0x1AC and become 11 AC 1C 40 in hex.
                out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | ((period >> 8) & 0x0F)));
                out.push_back(static_cast<uint8_t>(period & 0xFF));
                out.push_back(static_cast<uint8_t>(((c.sample & 0x0F) << 4) | c.effect));
                out.push_back(static_cast<uint8_t>(c.param));
            }
    for (const cModSample& s : m.samples)
        for (int8_t v : s.data)
            out.push_back(static_cast<uint8_t>(v));
    return out;
}

} // namespace assets
