// PNG reading and writing through libpng, on engine files. libpng reports errors by longjmp, so each
// call sequence runs in a function of its own whose locals are all trivial; what must outlive an error
// lives with the caller.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "core/native_path.h"
#include "graphics/data_manager_detail.h"
#include "graphics/image.h"

namespace orv
{

using namespace codec;

namespace
{

// Deflate packs at most 1032 bytes into one; image data needing more than that can't be in the file.
constexpr std::uint64_t kDeflateMaxRatio = 1032;

// The one record libpng's callbacks share: the png struct holds a pointer to it both for errors
// and for file access. It belongs to ReadPNG or WritePNG, outside the function that calls setjmp,
// so what the callbacks store here is still valid after a longjmp.
struct cPngIo
{
    cFile* file = nullptr;
    long fileSize = 0;
    long written = 0;
    bool headerRead = false; // errors before this are a broken header
    std::uint32_t width = 0, height = 0;
    bool writeFailed = false; // the target took fewer bytes than given
    char message[160] = {};
};

// Must not return: libpng treats an error handler's call as final, so it jumps back to the setjmp
// in DecodePng or EncodePng. At most 159 characters of the message are copied; the last byte of
// the zeroed array stays 0 and ends the text.
void PngError(png_structp png, png_const_charp message)
{
    cPngIo* io = static_cast<cPngIo*>(png_get_error_ptr(png));
    std::strncpy(io->message, message ? message : "", sizeof(io->message) - 1);
    png_longjmp(png, 1);
}

// libpng's warnings (odd colour profiles and the like) leave a readable image: not worth a log line.
void PngWarning(png_structp, png_const_charp) {}

// The callback has no result to return, so a short read has to leave through png_error, which ends
// in PngError's jump.
void PngRead(png_structp png, png_bytep data, size_t size)
{
    cPngIo* io = static_cast<cPngIo*>(png_get_io_ptr(png));
    if (!ReadAll(*io->file, data, size)) png_error(png, "File too short");
}

void PngWrite(png_structp png, png_bytep data, size_t size)
{
    cPngIo* io = static_cast<cPngIo*>(png_get_io_ptr(png));
    if (io->file->Write(data, 1, static_cast<int>(size)) != static_cast<int>(size))
    {
        // Set before png_error, which does not come back; WritePNG uses it to tell a full disk
        // from a libpng error.
        io->writeFailed = true;
        png_error(png, "Write failed");
    }
    // Counts only blocks the file took whole; FinishWrite compares this sum with what reached the
    // file.
    io->written += static_cast<long>(size);
}

// Empty but needed: given a null flush function, libpng may fall back to its own, which would
// treat the io record as a FILE*. The real flush happens in FinishWrite.
void PngFlush(png_structp) {}

// Expects the colour type after the transformations in DecodePng, where a palette has already
// become RGB or RGBA.
unsigned CodeOfColourType(int type)
{
    switch (type)
    {
    case PNG_COLOR_TYPE_GRAY:
        return cImage::e_L8;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return cImage::e_L8A8;
    case PNG_COLOR_TYPE_RGB:
        return cImage::e_RGB;
    case PNG_COLOR_TYPE_RGBA:
        return cImage::e_RGBA;
    default:
        return cImage::e_None;
    }
}

enum eDecode
{
    e_DecodeOk,
    e_DecodeLibrary,  // libpng's error path; the message is in the io record
    e_DecodeTooShort, // the header claims more pixels than the file can hold
    e_DecodeLayout,   // the decoded rows do not match any pixel format
    e_DecodeSize,     // more pixels than the budget
};

// Throws std::bad_alloc from its own allocations, while libpng's errors come back as
// e_DecodeLibrary. The row table is passed in because a longjmp past a local vector would skip its
// destructor.
eDecode DecodePng(png_structp png, png_infop info, cPngIo* io, cImage* image, std::vector<png_bytep>* rows)
{
    if (setjmp(png_jmpbuf(png))) return e_DecodeLibrary;
    png_set_read_fn(png, io, PngRead);
    // ReadPNG has already consumed the 8 signature bytes, so libpng must start at the first chunk.
    png_set_sig_bytes(png, 8);
    // A side above the limit fails inside png_read_info, while headerRead is still false, and so
    // ends as a broken header.
    png_set_user_limits(png, cDataManager::kMaxImageSide, cDataManager::kMaxImageSide);
    png_read_info(png, info);
    io->headerRead = true;

    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    io->width = width;
    io->height = height;
    if (!SidesFit(width, height)) return e_DecodeSize;
    const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    // One filter byte per row, then the packed pixels rounded up to whole bytes: 10 grey pixels of
    // 1 bit take 1 + (10 + 7) / 8 = 3 bytes.
    const std::uint64_t rawRow =
        1 + (static_cast<std::uint64_t>(width) * png_get_channels(png, info) * depth + 7) / 8;
    // Checked before Create, so a tiny file cannot demand a huge buffer. A 1000-byte file may
    // claim 1000 * 1032 + 65536 = 1097536 raw bytes; 1000 x 1000 RGBA needs 4001000 and is
    // refused.
    if (rawRow * height > static_cast<std::uint64_t>(io->fileSize) * kDeflateMaxRatio + 65536)
        return e_DecodeTooShort;

    // These steps bring the file's layouts down to 8 bits a channel in grey or RGB, with or
    // without alpha. A tRNS chunk adds the alpha channel, so a palette picture with one comes out
    // as RGBA.
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    double gamma = 0.0;
    // Without a gAMA chunk the file gamma is taken as 1 / 2.2; times the screen's 2.2 that is
    // about 1, so the samples stay as stored.
    png_set_gamma(png, 2.2, png_get_gAMA(png, info, &gamma) ? gamma : 0.45455);
    png_set_interlace_handling(png);
    // From here on info describes the decoded rows; the colour type and row size read before this
    // call would be those of the file.
    png_read_update_info(png, info);

    const unsigned code = CodeOfColourType(png_get_color_type(png, info));
    const size_t rowBytes = png_get_rowbytes(png, info);
    // The row pointers step through the image by rowBytes, so a row size other than the image's
    // own would put rows in the wrong place or past its end.
    if (code == cImage::e_None || rowBytes != cImage::GetRowSize(code, width)) return e_DecodeLayout;
    image->Create(1, width, code, height);
    rows->resize(height);
    // The first PNG row is the top of the picture: it goes to the buffer's last row.
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = image->GetLevel(0) + static_cast<size_t>(height - 1 - y) * rowBytes;
    png_read_image(png, rows->data());
    return e_DecodeOk;
}

// Writes 8 bits a channel without interlacing; `type` must match the image's pixel format, as
// WritePNG's switch ensures. False means libpng jumped back here, with the reason in the io
// record.
bool EncodePng(png_structp png, png_infop info, cPngIo* io, const cImage* image, int type)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, io, PngWrite, PngFlush);
    // PNG does not allow a side of 0, so such a side is written as 1.
    const png_uint_32 width = std::max(1u, image->m_Width), height = std::max(1u, image->m_Height);
    png_set_IHDR(png, info, width, height, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = cImage::GetRowSize(image->m_Format.code, width);
    const std::uint8_t* level = image->GetLevel(0);
    // The buffer is bottom-up and the file top-down.
    for (png_uint_32 y = height; y-- > 0;)
        png_write_row(png, level + y * rowBytes);
    png_write_end(png, info);
    return true;
}

} // namespace

// Checks the signature itself, lets DecodePng do the rest, then turns its answer into a result
// code and a warning once libpng's structures are gone. Bad data up to the end of the header gives
// e_BadFormat, a later libpng error e_Internal.
int cDataManager::ReadPNG(const filename& file, cImage* image)
{
    if (!image) return e_Internal;
    cFile f;
    if (f.Open(file, "rb") != 0) return e_CantOpen;
    png_byte signature[8];
    if (!ReadAll(f, signature, sizeof(signature)) || png_sig_cmp(signature, 0, sizeof(signature)) != 0)
    {
        LogWarn(kSender, "Invalid PNG format: Unknown signature in file %s\n", orv::ShownPath(file));
        return e_BadFormat;
    }

    cPngIo io;
    io.file = &f;
    io.fileSize = f.GetSize();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, PngError, PngWarning);
    if (!png)
    {
        LogWarn(kSender, "Create 'png_struct' - failed\n");
        return e_Internal;
    }
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        LogWarn(kSender, "Create 'png_info' - failed\n");
        return e_Internal;
    }

    std::vector<png_bytep> rows;
    // Stays at this value when an allocation throws, so running out of memory is reported through
    // the library branch; both allocations follow the header, which makes it e_Internal.
    eDecode decoded = e_DecodeLibrary;
    try
    {
        decoded = DecodePng(png, info, &io, image, &rows);
    }
    catch (const std::bad_alloc&)
    {
        std::strncpy(io.message, "Out of memory", sizeof(io.message) - 1);
    }
    png_destroy_read_struct(&png, &info, nullptr);

    switch (decoded)
    {
    case e_DecodeOk:
        return e_Done;
    case e_DecodeTooShort:
        LogWarn(kSender, "Invalid PNG format: Image data too short in file %s\n", orv::ShownPath(file));
        return e_BadFormat;
    case e_DecodeLayout:
        LogWarn(kSender, "Invalid PNG format: Unsupported pixel layout in file %s\n", orv::ShownPath(file));
        return e_BadFormat;
    case e_DecodeSize:
        // Called for its warning only; the sides come from the io record because info is already
        // destroyed.
        CheckSides("PNG", io.width, io.height, file);
        return e_BadFormat;
    case e_DecodeLibrary:
        break;
    }
    if (!io.headerRead)
    {
        LogWarn(kSender, "Invalid PNG format: %s in file %s\n", io.message, orv::ShownPath(file));
        return e_BadFormat;
    }
    LogWarn(kSender, "Internal error in PNG file: %s (%s)\n", orv::ShownPath(file), io.message);
    return e_Internal;
}

// e_BadFormat means the image cannot be stored as PNG, e_Unsupported that the target could not be
// opened or fully written, e_Internal that libpng failed.
int cDataManager::WritePNG(const cImage* image, const filename& file)
{
    if (!image || image->m_LevelCount == 0 || !image->GetLevel(0)) return e_BadFormat;
    int type = 0;
    switch (image->m_Format.code)
    {
    case cImage::e_L8:
        type = PNG_COLOR_TYPE_GRAY;
        break;
    case cImage::e_L8A8:
        type = PNG_COLOR_TYPE_GRAY_ALPHA;
        break;
    case cImage::e_RGB:
        type = PNG_COLOR_TYPE_RGB;
        break;
    case cImage::e_RGBA:
        type = PNG_COLOR_TYPE_RGBA;
        break;
    default:
        return e_BadFormat;
    }

    // Opened only after the format checks, so an image that cannot be written leaves an existing
    // target untouched.
    cFile f;
    if (f.Open(file, "wb") != 0)
    {
        LogWarn(kSender, "WritePNG: file not opened %s\n", orv::ShownPath(file));
        return e_Unsupported;
    }
    cPngIo io;
    io.file = &f;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, PngError, PngWarning);
    if (!png)
    {
        LogWarn(kSender, "Create 'png_struct' for writing- failed\n");
        return e_Internal;
    }
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        LogWarn(kSender, "Create 'png_info' for writing - failed\n");
        return e_Internal;
    }
    const bool encoded = EncodePng(png, info, &io, image, type);
    png_destroy_write_struct(&png, &info);
    // A full disk may only show when the buffered bytes are flushed.
    const bool complete = FinishWrite(f, io.written);
    // A failed write also makes EncodePng return false, but that is the target's fault and belongs
    // to the next branch.
    if (!encoded && !io.writeFailed)
    {
        LogWarn(kSender, "Internal error in PNG file: %s (%s)\n", orv::ShownPath(file), io.message);
        return e_Internal;
    }
    if (!encoded || !complete)
    {
        LogWarn(kSender, "WritePNG: file not written %s\n", orv::ShownPath(file));
        return e_Unsupported;
    }
    return e_Done;
}

} // namespace orv
