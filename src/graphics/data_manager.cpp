// The image reader dispatch and the two formats read by hand: BMP and DDS.
#include "graphics/data_manager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "core/native_path.h"
#include "graphics/data_manager_detail.h"
#include "graphics/image.h"

namespace orv
{

namespace codec
{

bool CheckSides(const char* kind, std::int64_t width, std::int64_t height, const filename& file)
{
    if (SidesFit(width, height)) return true;
    // Logged clamped: the formatter takes ints.
    const auto shown = [](std::int64_t v)
    { return static_cast<int>(std::clamp<std::int64_t>(v, -2147483647, 2147483647)); };
    if (width >= 1 && height >= 1 && width <= cDataManager::kMaxImageSide &&
        height <= cDataManager::kMaxImageSide)
        LogWarn(kSender,
                "Invalid %s format: Image size %ix%i needs more memory than images may take in file %s\n",
                kind, shown(width), shown(height), orv::ShownPath(file));
    else
        LogWarn(kSender, "Invalid %s format: Image size %ix%i out of range in file %s\n", kind, shown(width),
                shown(height), orv::ShownPath(file));
    return false;
}

int OutOfMemory(const char* kind, const filename& file, cImage* image)
{
    if (image) image->Free();
    LogWarn(kSender, "Read%s: Out of memory for file %s\n", kind, orv::ShownPath(file));
    return cDataManager::e_Internal;
}

bool Skip(cFile& f, std::size_t size)
{
    std::uint8_t scratch[4096];
    while (size > 0)
    {
        const std::size_t n = std::min(size, sizeof(scratch));
        if (!ReadAll(f, scratch, n)) return false;
        size -= n;
    }
    return true;
}

bool FinishWrite(cFile& f, long written)
{
    const bool complete = f.GetSize() == written;
    return f.Close() == 0 && complete;
}

} // namespace codec

using namespace codec;

int cDataManager::ReadImage(const filename& file, cImage* image)
{
    if (!image) return e_Internal;
    const string& ext = file.ext();
    if (ext == "png") return ReadPNG(file, image);
    if (ext == "jpg") return ReadJPEG(file, image);
    if (ext == "bmp") return ReadBMP(file, image);
    if (ext == "dds") return ReadDDS(file, image);
    return e_BadFormat;
}

int cDataManager::ReadBMP(const filename& file, cImage* image)
// The readers never throw: a picture too big for the memory left is the reader's failure.
try
{
    if (!image) return e_Internal;
    cFile f;
    if (f.Open(file, "rb") != 0) return e_CantOpen;
    const long fileSize = f.GetSize();

    std::uint8_t head[14 + 40];
    if (!ReadAll(f, head, sizeof(head)) || head[0] != 'B' || head[1] != 'M')
    {
        LogWarn(kSender, "Invalid BMP format: Unknown signature in file %s\n", orv::ShownPath(file));
        return e_BadFormat;
    }
    const std::uint8_t* info = head + 14;
    const std::uint32_t dataOffset = Le32(head + 10);
    const std::uint32_t infoSize = Le32(info);
    const std::int64_t width = static_cast<std::int32_t>(Le32(info + 4));
    const std::int64_t signedHeight = static_cast<std::int32_t>(Le32(info + 8));
    const unsigned planes = Le16(info + 12);
    const unsigned bits = Le16(info + 14);
    const std::uint32_t compression = Le32(info + 16);
    // Only the two uncompressed true-colour layouts; anything else would be read with the wrong
    // pixel size.
    if (infoSize < 40 || planes != 1 || (bits != 24 && bits != 32) || compression != 0)
    {
        LogWarn(kSender, "Invalid BMP format: Unsupported header in file %s\n", orv::ShownPath(file));
        return e_BadFormat;
    }
    const std::int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (!CheckSides("BMP", width, height, file)) return e_BadFormat;

    // Rows are padded to 4 bytes; the pixels start at the header's offset, after any larger header
    // or colour table. The last row may lack its padding.
    const std::size_t pixel = bits / 8;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * pixel;
    const std::size_t stride = (rowBytes + 3) & ~static_cast<std::size_t>(3);
    const std::size_t needed = stride * static_cast<std::size_t>(height - 1) + rowBytes;
    if (dataOffset < sizeof(head) ||
        static_cast<std::uint64_t>(dataOffset) + needed > static_cast<std::uint64_t>(fileSize))
    {
        LogWarn(kSender, "Invalid BMP format: File too short in file %s\n", orv::ShownPath(file));
        return e_BadFormat;
    }
    if (!Skip(f, dataOffset - sizeof(head)))
    {
        LogWarn(kSender, "Invalid BMP format: File too short in file %s\n", orv::ShownPath(file));
        return e_BadFormat;
    }

    const unsigned w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    image->Create(1, w, bits == 32 ? cImage::e_RGBA : cImage::e_RGB, h);
    std::vector<std::uint8_t> row(stride);
    std::uint8_t* out = image->GetLevel(0);
    for (unsigned r = 0; r < h; ++r)
    {
        if (!ReadAll(f, row.data(), r + 1 < h ? stride : rowBytes))
        {
            LogWarn(kSender, "Invalid BMP format: File too short in file %s\n", orv::ShownPath(file));
            return e_BadFormat;
        }
        // The buffer holds the top row first: a top-down file in order, a bottom-up one backwards.
        std::uint8_t* dst = out + (signedHeight < 0 ? r : h - 1 - r) * rowBytes;
        std::memcpy(dst, row.data(), rowBytes);
        for (std::size_t p = 0; p < rowBytes; p += pixel)
            std::swap(dst[p], dst[p + 2]);
    }
    return e_Done;
}
catch (const std::bad_alloc&)
{
    return OutOfMemory("BMP", file, image);
}

namespace
{

// The DDS header after the magic: offsets into its 124 bytes.
enum
{
    kDdsHeight = 8,
    kDdsWidth = 12,
    kDdsMipCount = 24,
    kDdsFourCC = 80,
    kDdsBitCount = 84,
    kDdsAlphaMask = 100,
    kDdsCaps2 = 108,
    kDdsHeaderSize = 124,
};
constexpr std::uint32_t kDdsCubeMap = 0x200;

constexpr std::uint32_t FourCC(const char (&s)[5])
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[3])) << 24;
}

// The pixel format code of a DDS header, or 0 when the variant is not read.
unsigned DdsFormat(const std::uint8_t* header)
{
    const std::uint32_t fourCC = Le32(header + kDdsFourCC);
    if (fourCC == FourCC("DXT1")) return cImage::e_DXT1;
    if (fourCC == FourCC("DXT3")) return cImage::e_DXT3;
    if (fourCC == FourCC("DXT5")) return cImage::e_DXT5;
    const std::uint32_t alphaMask = Le32(header + kDdsAlphaMask);
    switch (Le32(header + kDdsBitCount))
    {
    case 8:
        return cImage::e_L8;
    case 16:
        return alphaMask == 0xFF00 ? cImage::e_L8A8 : 0;
    case 24:
        return cImage::e_RGB;
    case 32:
        return alphaMask == 0xFF000000u ? cImage::e_RGBA : 0;
    default:
        return 0;
    }
}

// Reverses the first `rows` of `count` equal parts of `bits` bits each, packed from bit 0 up.
std::uint64_t ReverseRows(std::uint64_t value, unsigned bits, unsigned rows)
{
    const std::uint64_t mask = (std::uint64_t(1) << bits) - 1;
    std::uint64_t result = value;
    for (unsigned r = 0; r < rows; ++r)
    {
        const unsigned from = rows - 1 - r;
        result &= ~(mask << (r * bits));
        result |= ((value >> (from * bits)) & mask) << (r * bits);
    }
    return result;
}

std::uint64_t LoadBits(const std::uint8_t* p, unsigned bytes)
{
    std::uint64_t v = 0;
    for (unsigned i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

void StoreBits(std::uint8_t* p, unsigned bytes, std::uint64_t v)
{
    for (unsigned i = 0; i < bytes; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Turns a block upside down in its first `rows` pixel rows (fewer than 4 only in a level 1 to 3
// pixels high, whose other rows are unused): the colour indices, one byte per row, and for DXT3 the
// 16-bit explicit alpha rows, for DXT5 the 12-bit alpha index rows.
void FlipBlock(std::uint8_t* block, unsigned code, unsigned rows)
{
    std::uint8_t* colour = code == cImage::e_DXT1 ? block : block + 8;
    StoreBits(colour + 4, 4, ReverseRows(LoadBits(colour + 4, 4), 8, rows));
    if (code == cImage::e_DXT3) StoreBits(block, 8, ReverseRows(LoadBits(block, 8), 16, rows));
    if (code == cImage::e_DXT5) StoreBits(block + 2, 6, ReverseRows(LoadBits(block + 2, 6), 12, rows));
}

} // namespace

int cDataManager::ReadDDS(const filename& file, cImage* image)
// The readers never throw: a picture too big for the memory left is the reader's failure.
try
{
    if (!image) return e_Internal;
    cFile f;
    if (f.Open(file, "rb") != 0) return e_CantOpen;
    const long fileSize = f.GetSize();

    std::uint8_t magic[4];
    std::uint8_t header[kDdsHeaderSize];
    if (!ReadAll(f, magic, 4) || std::memcmp(magic, "DDS ", 4) != 0 || !ReadAll(f, header, sizeof(header)))
    {
        LogWarn(kSender, "Invalid DDS format: Unknown signature in file %s\n", orv::ShownPath(file));
        return e_BadFormat;
    }
    if (Le32(header + kDdsCaps2) & kDdsCubeMap)
    {
        LogWarn(kSender, "Invalid DDS format: Cube maps are not supported in file %s\n", orv::ShownPath(file));
        return e_Unsupported;
    }
    const unsigned code = DdsFormat(header);
    if (code == 0)
    {
        LogWarn(kSender, "Invalid DDS format: Unsupported pixel format in file %s\n", orv::ShownPath(file));
        return e_Unsupported;
    }
    const std::uint32_t width = Le32(header + kDdsWidth), height = Le32(header + kDdsHeight);
    if (!CheckSides("DDS", width, height, file)) return e_BadFormat;

    // The levels the image will hold, measured before anything is allocated.
    const unsigned levels =
        std::clamp<std::uint32_t>(Le32(header + kDdsMipCount), 1, cImage::GetLevelCount(width, height));
    std::uint64_t needed = 0;
    for (unsigned i = 0; i < levels; ++i)
        needed += cImage::GetLevelSize(code, std::max(1u, width >> i), std::max(1u, height >> i));
    if (needed + 4 + kDdsHeaderSize > static_cast<std::uint64_t>(fileSize))
    {
        LogWarn(kSender, "Invalid DDS format: File too short in file %s\n", orv::ShownPath(file));
        return e_BadFormat;
    }

    image->Create(levels, width, code, height);
    const cImage::cFormatInfo& format = image->m_Format;
    for (unsigned i = 0; i < image->m_LevelCount; ++i)
    {
        const unsigned lw = image->GetLevelWidth(i), lh = image->GetLevelHeight(i);
        const unsigned rowSize = cImage::GetRowSize(code, lw);
        const unsigned rowCount = format.IsBlock() ? (lh + 3) / 4 : lh;
        std::uint8_t* level = image->GetLevel(i);
        // The file's first row (or row of blocks) goes to the buffer's last.
        for (unsigned r = 0; r < rowCount; ++r)
        {
            std::uint8_t* dst = level + static_cast<std::size_t>(rowCount - 1 - r) * rowSize;
            if (!ReadAll(f, dst, rowSize))
            {
                LogWarn(kSender, "Invalid DDS format: File too short in file %s\n", orv::ShownPath(file));
                return e_BadFormat;
            }
            if (format.IsBlock())
            {
                for (unsigned b = 0; b < rowSize; b += static_cast<unsigned>(format.bytes))
                    FlipBlock(dst + b, code, std::min(lh, 4u));
            }
            else if (format.bytes > 2)
            {
                for (unsigned p = 0; p < rowSize; p += static_cast<unsigned>(format.bytes))
                    std::swap(dst[p], dst[p + 2]);
            }
        }
    }
    return e_Done;
}
catch (const std::bad_alloc&)
{
    return OutOfMemory("DDS", file, image);
}

} // namespace orv
