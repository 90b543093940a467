/*
 * Allocates, copies and converts the level buffers of a picture, and answers size questions from
 * one format table. A level's byte count is not stored but worked out from the format, the full
 * width and height and the level number, so these must be set before a buffer is allocated or
 * walked. GetLevel checks its argument against m_LevelCount alone, so the count and the buffer
 * table have to change together. A refused allocation reaches the caller as std::bad_alloc.
 */
#include "graphics/image.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orv
{

namespace
{

// GetFormatInfo indexes this table by format code, so a row's position must equal its first
// number. In 0x20003 the block flag (value 2) is set, in 0x20001 it is not; that decides whether
// the third number counts bytes per block or per pixel.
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

// Counts the side itself and each halving down to 1: 5 goes 5, 2, 1 and gives 3, while 256 gives
// 9. Sides 0 and 1 both give 1.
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

// Pixel blocks are asked for without throwing, and a refusal is thrown here: so an allocator that
// answers null (as memory checkers do at their limit) reaches the same out-of-memory path as one
// that throws.
std::unique_ptr<uint8_t[]> NewBytes(size_t size)
{
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (!bytes) throw std::bad_alloc();
    return bytes;
}

} // namespace

cImage::cImage() : m_Format(g_Formats[0]), m_Width(1), m_Height(1), m_LevelCount(1)
{
    m_Levels.reset(new std::unique_ptr<uint8_t[]>[1]);
    // A buffer of 0 bytes still has a non-null address, so GetLevel(0) of a default image is not
    // null.
    m_Levels[0].reset(new uint8_t[0]);
}

cImage::cImage(unsigned code, unsigned width, unsigned height, unsigned levels)
    : m_Format(GetFormatInfo(code))
{
    // Create takes its arguments in another order than this constructor: levels, width, code,
    // height.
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
    // A source without levels still passes on its format and size.
    if (from.m_LevelCount == 0) return *this;
    std::unique_ptr<std::unique_ptr<uint8_t[]>[]> levels(new std::unique_ptr<uint8_t[]>[from.m_LevelCount]);
    for (unsigned i = 0; i < from.m_LevelCount; ++i)
    {
        const unsigned size = from.GetLevelBytes(i);
        levels[i] = NewBytes(size);
        if (size) std::memcpy(levels[i].get(), from.m_Levels[i].get(), size);
    }
    // Only a complete copy is kept: a refused block leaves the image empty, never half made.
    m_Levels = std::move(levels);
    m_LevelCount = from.m_LevelCount;
    return *this;
}

cImage::cImage(cImage&& from) noexcept : m_Format(from.m_Format)
{
    *this = std::move(from);
}

cImage& cImage::operator=(cImage&& from) noexcept
{
    if (this == &from) return *this;
    // The old buffers are released when m_Levels is assigned; the source keeps its format and
    // size.
    m_Format = from.m_Format;
    m_Width = from.m_Width;
    m_Height = from.m_Height;
    m_Levels = std::move(from.m_Levels);
    m_LevelCount = from.m_LevelCount;
    // Moving the pointer nulls the source's table but not its count, and GetLevel on the source
    // would then index a null table.
    from.m_LevelCount = 0;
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
    // The longer side sets the limit: 8 x 2 allows 4 levels, 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
    levels = std::min(levels, GetLevelCount(width, height));
    std::unique_ptr<std::unique_ptr<uint8_t[]>[]> blocks(new std::unique_ptr<uint8_t[]>[levels]);
    m_Levels = std::move(blocks);
    m_LevelCount = levels;
    try
    {
        for (unsigned i = 0; i < levels; ++i)
            m_Levels[i] = NewBytes(GetLevelBytes(i));
    }
    catch (const std::bad_alloc&)
    {
        // The levels already allocated are dropped too, so no count remains that covers null
        // buffers.
        Free();
        throw;
    }
}

void cImage::Free()
{
    m_Levels.reset();
    m_LevelCount = 0;
}

unsigned cImage::GetLevelSize(unsigned code, unsigned width, unsigned height)
{
    const cFormatInfo& f = GetFormatInfo(code);
    // A 5 x 5 DXT1 level takes 2 x 2 blocks of 8 bytes, 32 in all; as RGB it takes 5 x 5 x 3 = 75,
    // with no padding between rows.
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
    // Shifting a 32-bit value by 32 or more is undefined, hence the test. A width of 5 gives 5, 2,
    // 1 and then stays at 1.
    return level < 32 ? std::max(1u, m_Width >> level) : 1u;
}

unsigned cImage::GetLevelHeight(unsigned level) const
{
    return level < 32 ? std::max(1u, m_Height >> level) : 1u;
}

void cImage::ConvertTo32Bit()
{
    if (m_Format.code != e_RGB) return;
    // Every level is widened before any is replaced: a refused block leaves the image as it was.
    std::unique_ptr<std::unique_ptr<uint8_t[]>[]> wide(new std::unique_ptr<uint8_t[]>[m_LevelCount]);
    for (unsigned i = 0; i < m_LevelCount; ++i)
    {
        const unsigned pixels = GetLevelWidth(i) * GetLevelHeight(i);
        wide[i] = NewBytes(static_cast<size_t>(pixels) * 4);
        const uint8_t* src = m_Levels[i].get();
        uint8_t* dst = wide[i].get();
        for (unsigned p = 0; p < pixels; ++p, src += 3, dst += 4)
        {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 255;
        }
    }
    // Buffers and format change together, because GetLevelBytes would otherwise report 3 bytes per
    // pixel for buffers that hold 4.
    m_Levels = std::move(wide);
    m_Format = g_Formats[e_RGBX];
}

// The format code stays the same, so the caller has to know which order the bytes are in; a second
// call restores the first order.
void cImage::SwapRedBlue()
{
    if (m_Format.code < e_RGB || m_Format.code > e_RGBA) return;
    const unsigned step = m_Format.bytes;
    for (unsigned i = 0; i < m_LevelCount; ++i)
    {
        const unsigned size = GetLevelBytes(i);
        uint8_t* p = m_Levels[i].get();
        // Rows are packed without padding, so a level can be walked as one run of pixels.
        for (unsigned b = 0; b + step <= size; b += step)
            std::swap(p[b], p[b + 2]);
    }
}

} // namespace orv
