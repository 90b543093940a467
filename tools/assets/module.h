#pragma once
// A writer of four-channel music modules in the classic 31-sample "M.K." layout, which module players
// (libopenmpt among them) read: samples of signed 8-bit PCM, patterns of 64 rows and an order list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assets
{

constexpr int kModChannels = 4;
constexpr int kModRows = 64;
constexpr int kModNotes = 36; // C-1 .. B-3

struct cModCell
{
    int note = -1;  // 0 = C-1 .. 35 = B-3; -1 none
    int sample = 0; // 1..31; 0 keeps the channel's
    int effect = 0; // 0..15
    int param = 0;  // 0..255
};

struct cModSample
{
    std::string name;
    std::vector<int8_t> data; // even length, at most 131070 bytes
    int volume = 64;          // 0..64
    // In bytes, even; a length of 0 plays once.
    size_t loopStart = 0;
    size_t loopLength = 0;
};

using cModPattern = std::array<std::array<cModCell, kModChannels>, kModRows>;

struct cModule
{
    std::string title;
    std::vector<cModSample> samples;   // at most 31
    std::vector<cModPattern> patterns; // at most 64
    std::vector<int> orders;           // 1..128 pattern indices
};

// The note's period in the module's tuning (C-1 = 856, an octave halves it).
int ModPeriod(int note);

// The file's bytes; empty (with a message) when the module breaks the format's limits.
std::vector<uint8_t> WriteModule(const cModule& module);

} // namespace assets
