#pragma once
// The engine's in-memory picture: a pixel format, a size and a chain of mip levels. Rows are stored
// bottom-up (the first row is the bottom of the picture, where texture v = 0).
#include <cstdint>
#include <memory>

namespace orv
{

class cImage
{
public:
    // The one vocabulary of pixel formats for images, device textures and codecs.
    enum eFormat
    {
        e_None = 0,
        e_L8 = 1,     // grey
        e_L8A8 = 2,   // grey then alpha
        e_R5G6B5 = 3, // 16-bit colour
        e_RGB = 4,    // bytes red, green, blue
        e_RGBX = 5,   // red, green, blue, unused
        e_RGBA = 6,   // red, green, blue, alpha
        e_DXT1 = 7,
        e_DXT3 = 8,
        e_DXT5 = 9,
        e_FormatCount = 10
    };
    // Flag bit marking a format stored in 4 x 4 pixel blocks; other flag bits are carried unchanged.
    static constexpr int e_FlagBlocks = 2;

    // A row of the format table, copied by value into every image and device texture.
    struct cFormatInfo
    {
        int code;
        int flags;
        int bytes; // per pixel; per 4 x 4 block for block formats
        int channels;
        int alpha; // 0 or 1

        bool IsBlock() const { return (flags & e_FlagBlocks) != 0; }
    };

    // Code 0, 1 x 1, one level of 0 bytes.
    cImage();
    cImage(unsigned code, unsigned width, unsigned height, unsigned levels);
    // Deep copies: every level's bytes.
    cImage(const cImage& from);
    cImage& operator=(const cImage& from);
    // Moves hand the levels over; the source keeps none.
    cImage(cImage&& from) noexcept;
    cImage& operator=(cImage&& from) noexcept;
    ~cImage() { Free(); }

    // (Re)allocates level buffers, not cleared: callers fill them completely. A width or height of 0
    // leaves no level; 0 levels means 1; more than the full chain is limited to it.
    void Create(unsigned levels, unsigned width, unsigned code, unsigned height);
    void Free();
    static std::unique_ptr<cImage> Clone(const cImage& source);

    // Block formats count whole 4 x 4 blocks, so a partial block at an edge still gets its bytes.
    static unsigned GetLevelSize(unsigned code, unsigned width, unsigned height);
    // One row of pixels, or one row of blocks for block formats.
    static unsigned GetRowSize(unsigned code, unsigned width);
    static unsigned GetLevelCount(unsigned width, unsigned height);
    // Codes outside the table read as row 0.
    static const cFormatInfo& GetFormatInfo(unsigned code);

    // RGB (code 4) becomes RGBX (code 5) with the fourth byte 255; other formats are left alone.
    void ConvertTo32Bit();
    // Exchanges the first and third byte of every pixel of codes 4 to 6.
    void SwapRedBlue();

    unsigned GetLevelWidth(unsigned level) const;
    unsigned GetLevelHeight(unsigned level) const;
    unsigned GetLevelBytes(unsigned level) const
    {
        return GetLevelSize(m_Format.code, GetLevelWidth(level), GetLevelHeight(level));
    }
    uint8_t* GetLevel(unsigned level) { return level < m_LevelCount ? m_Levels[level].get() : nullptr; }
    const uint8_t* GetLevel(unsigned level) const
    {
        return level < m_LevelCount ? m_Levels[level].get() : nullptr;
    }

    cFormatInfo m_Format;
    unsigned m_Width = 0;
    unsigned m_Height = 0;
    unsigned m_LevelCount = 0;
    // m_LevelCount buffers; null when no level is held.
    std::unique_ptr<std::unique_ptr<uint8_t[]>[]> m_Levels;
};

} // namespace orv
