#include "graphics/image.h"

#include <algorithm>
#include <cstring>

namespace orv
{

namespace
{

const cImage::cFormatInfo g_Formats[cImage::e_FormatCount] = {
    {0, 0, 0, 0, 0},        // none
    {1, 0x20001, 1, 1, 0},  // L8
    {2, 0x20001, 2, 2, 1},  // L8A8
    {3, 0x20001, 2, 3, 0},  // R5G6B5
    {4, 0x20001, 3, 3, 0},  // RGB
    {5, 0x20001, 4, 4, 0},  // RGBX
    {6, 0x20001, 4, 4, 1},  // RGBA
    {7, 0x20003, 8, 3, 0},  // DXT1
    {8, 0x20003, 16, 4, 1}, // DXT3
    {9, 0x20003, 16, 4, 1}, // DXT5
};

unsigned Log2Count(unsigned side)
{
    unsigned n = 1;
    while (side >= 2)
    {
        side >>= 1;
        ++n;
    }
    return n;
}

// Whole 4 x 4 blocks: a side of 1..4 is one block, 5..8 two.
unsigned BlockSide(unsigned side)
{
    return std::max(1u, (side + 3) / 4);
}

} // namespace

cImage::cImage() : m_Format(g_Formats[0]), m_Width(1), m_Height(1), m_LevelCount(1)
{
    m_Levels.reset(new std::unique_ptr<uint8_t[]>[1]);
    m_Levels[0].reset(new uint8_t[0]);
}

cImage::cImage(unsigned code, unsigned width, unsigned height, unsigned levels)
    : m_Format(GetFormatInfo(code))
{
    Create(levels, width, code, height);
}

cImage::cImage(const cImage& from) : m_Format(g_Formats[0])
{
    *this = from;
}

cImage& cImage::operator=(const cImage& from)
{
    if (this == &from) return *this;
    Free();
    m_Format = from.m_Format;
    m_Width = from.m_Width;
    m_Height = from.m_Height;
    if (from.m_LevelCount == 0) return *this;
    m_Levels.reset(new std::unique_ptr<uint8_t[]>[from.m_LevelCount]);
    for (unsigned i = 0; i < from.m_LevelCount; ++i)
    {
        const unsigned size = from.GetLevelBytes(i);
        m_Levels[i].reset(new uint8_t[size]);
        if (size) std::memcpy(m_Levels[i].get(), from.m_Levels[i].get(), size);
    }
    m_LevelCount = from.m_LevelCount;
    return *this;
}

std::unique_ptr<cImage> cImage::Clone(const cImage& source)
{
    return std::make_unique<cImage>(source);
}

void cImage::Create(unsigned levels, unsigned width, unsigned code, unsigned height)
{
    Free();
    m_Format = GetFormatInfo(code);
    m_Width = width;
    m_Height = height;
    if (width == 0 || height == 0) return;
    if (levels == 0) levels = 1;
    levels = std::min(levels, GetLevelCount(width, height));
    m_Levels.reset(new std::unique_ptr<uint8_t[]>[levels]);
    m_LevelCount = levels;
    for (unsigned i = 0; i < levels; ++i)
        m_Levels[i].reset(new uint8_t[GetLevelBytes(i)]);
}

void cImage::Free()
{
    m_Levels.reset();
    m_LevelCount = 0;
}

unsigned cImage::GetLevelSize(unsigned code, unsigned width, unsigned height)
{
    const cFormatInfo& f = GetFormatInfo(code);
    if (f.IsBlock()) return BlockSide(width) * BlockSide(height) * f.bytes;
    return width * height * f.bytes;
}

unsigned cImage::GetRowSize(unsigned code, unsigned width)
{
    const cFormatInfo& f = GetFormatInfo(code);
    if (f.IsBlock()) return BlockSide(width) * f.bytes;
    return width * f.bytes;
}

unsigned cImage::GetLevelCount(unsigned width, unsigned height)
{
    return std::max(Log2Count(width), Log2Count(height));
}

const cImage::cFormatInfo& cImage::GetFormatInfo(unsigned code)
{
    return code < e_FormatCount ? g_Formats[code] : g_Formats[0];
}

unsigned cImage::GetLevelWidth(unsigned level) const
{
    return level < 32 ? std::max(1u, m_Width >> level) : 1u;
}

unsigned cImage::GetLevelHeight(unsigned level) const
{
    return level < 32 ? std::max(1u, m_Height >> level) : 1u;
}

void cImage::ConvertTo32Bit()
{
    if (m_Format.code != e_RGB) return;
    for (unsigned i = 0; i < m_LevelCount; ++i)
    {
        const unsigned pixels = GetLevelWidth(i) * GetLevelHeight(i);
        std::unique_ptr<uint8_t[]> wide(new uint8_t[pixels * 4]);
        const uint8_t* src = m_Levels[i].get();
        uint8_t* dst = wide.get();
        for (unsigned p = 0; p < pixels; ++p, src += 3, dst += 4)
        {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 255;
        }
        m_Levels[i] = std::move(wide);
    }
    m_Format = g_Formats[e_RGBX];
}

void cImage::SwapRedBlue()
{
    if (m_Format.code < e_RGB || m_Format.code > e_RGBA) return;
    const unsigned step = m_Format.bytes;
    for (unsigned i = 0; i < m_LevelCount; ++i)
    {
        const unsigned size = GetLevelBytes(i);
        uint8_t* p = m_Levels[i].get();
        for (unsigned b = 0; b + step <= size; b += step)
            std::swap(p[b], p[b + 2]);
    }
}

} // namespace orv
