#pragma once
// Pictures the generator paints and writes: 8-bit RGB or RGBA pixels, top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace assets
{

struct cPicture
{
    cPicture(int w, int h, int channels)
        : width(w), height(h), channels(channels), pixels(size_t(w) * h * channels)
    {
    }

    uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * channels]; }
    // Channels beyond the picture's are ignored; values are clamped to 0..255.
    void Set(int x, int y, float r, float g, float b, float a = 255.0f);
    // Source-over blend of a colour with coverage 0..1 (RGBA pictures keep the greater alpha).
    void Blend(int x, int y, float r, float g, float b, float coverage);
    void FillRect(int x, int y, int w, int h, float r, float g, float b, float a = 255.0f);

    int width, height, channels;
    std::vector<uint8_t> pixels;
};

// False with a message on standard error when the file cannot be written.
bool WritePNG(const std::string& path, const cPicture& picture);
bool WriteJPEG(const std::string& path, const cPicture& picture, int quality);

// A repeatable pseudo-random sequence, so every build writes the same bytes.
class cRandom
{
public:
    explicit cRandom(uint32_t seed) : m_nState(seed) {}
    // 0..1.
    float Unit()
    {
        m_nState = m_nState * 1664525u + 1013904223u;
        return static_cast<float>(m_nState >> 8) / 16777216.0f;
    }

private:
    uint32_t m_nState;
};

} // namespace assets
