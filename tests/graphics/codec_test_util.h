#pragma once
// Image files made by the codec tests themselves: PNG and JPEG through the libraries, BMP and DDS
// byte by byte, and a small DXT decoder to check texels. No binary fixture is needed.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "core/string.h"

namespace orv_test
{

using orv::string;
using Bytes = std::vector<std::uint8_t>;

// Little-endian, zero beyond the value's four bytes.
inline void PutLe(Bytes& b, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(i < 4 ? static_cast<std::uint8_t>(v >> (8 * i)) : 0);
}
inline void PutBe32(Bytes& b, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline string AsString(const Bytes& b)
{
    return string(b.begin(), b.end());
}

// A PNG through libpng: `rows` top-down, `palette` as RGB triples, `trns` the transparency chunk.
inline bool WritePngFile(const string& path, unsigned w, unsigned h, int type, int depth,
                         const std::vector<Bytes>& rows, const Bytes& palette = {}, const Bytes& trns = {})
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (size_t i = 0; i + 2 < palette.size(); i += 3)
        colours.push_back({palette[i], palette[i + 1], palette[i + 2]});
    if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_color_16 trnsColour{};
    if (!trns.empty())
    {
        if (type == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
        else
        {
            trnsColour.gray = trns[0];
            trnsColour.red = trns[0];
            trnsColour.green = trns.size() > 1 ? trns[1] : 0;
            trnsColour.blue = trns.size() > 2 ? trns[2] : 0;
            png_set_tRNS(png, info, nullptr, 0, &trnsColour);
        }
    }
    png_write_info(png, info);
    for (const Bytes& row : rows)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// A PNG's rows as stored (top-down, no transformation).
inline std::vector<Bytes> ReadPngRows(const string& path, int* type = nullptr)
{
    std::vector<Bytes> out;
    // volatile: the setjmp return path must not assume the pointer's state after the later fclose.
    FILE* volatile f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return {};
    }
    png_init_io(png, f);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    const size_t rowBytes = png_get_rowbytes(png, info);
    png_bytepp rows = png_get_rows(png, info);
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y)
        out.emplace_back(rows[y], rows[y] + rowBytes);
    if (type) *type = png_get_color_type(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

// A PNG chunk with its CRC, for crafted headers.
inline void PutChunk(Bytes& b, const char* type, const Bytes& data)
{
    PutBe32(b, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    b.insert(b.end(), body.begin(), body.end());
    PutBe32(b, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<unsigned>(body.size()))));
}

// Signature and IHDR of a w x h 8-bit RGB image, then the given raw (filter byte + pixels) rows
// deflated into one IDAT, and IEND.
inline Bytes CraftPng(std::uint32_t w, std::uint32_t h, const Bytes& raw)
{
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBe32(ihdr, w);
    PutBe32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    PutChunk(b, "IHDR", ihdr);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes z(size);
    compress(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    z.resize(size);
    PutChunk(b, "IDAT", z);
    PutChunk(b, "IEND", {});
    return b;
}

// A JPEG through libjpeg at quality 100; `pixels` top-down, `components` per pixel.
inline bool WriteJpegFile(const string& path, unsigned w, unsigned h, int components, J_COLOR_SPACE space,
                          const Bytes& pixels)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < h)
    {
        JSAMPROW row = const_cast<JSAMPLE*>(pixels.data()) + cinfo.next_scanline * w * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

struct cBmpSpec
{
    int width = 2;
    int height = 2; // negative: top-down
    unsigned bits = 24;
    unsigned planes = 1;
    unsigned compression = 0;
    unsigned gap = 0; // bytes between the headers and the pixels
    const char* magic = "BM";
};

// A BMP whose pixel (x, y), y from the top, is pixel(x, y) as B, G, R(, A) bytes; rows padded to 4.
template <class F> Bytes MakeBmp(const cBmpSpec& s, F pixel)
{
    const unsigned bpp = s.bits / 8;
    // Absurd heights get no rows: the reader must refuse them from the header alone.
    const long long height = s.height < 0 ? -static_cast<long long>(s.height) : s.height;
    const unsigned rows = height > 20000 ? 0 : static_cast<unsigned>(height);
    const unsigned stride = s.width > 0 ? (static_cast<unsigned>(s.width) * bpp + 3) & ~3u : 0;
    Bytes b = {static_cast<std::uint8_t>(s.magic[0]), static_cast<std::uint8_t>(s.magic[1])};
    PutLe(b, 54 + s.gap + stride * rows, 4);
    PutLe(b, 0, 4);
    PutLe(b, 54 + s.gap, 4);
    PutLe(b, 40, 4);
    PutLe(b, static_cast<std::uint32_t>(s.width), 4);
    PutLe(b, static_cast<std::uint32_t>(s.height), 4);
    PutLe(b, s.planes, 2);
    PutLe(b, s.bits, 2);
    PutLe(b, s.compression, 4);
    PutLe(b, 0, 4 * 5);
    b.resize(b.size() + s.gap, 0xEE);
    for (unsigned r = 0; r < rows; ++r)
    {
        // The file's first row is the bottom one unless the height is negative.
        const unsigned y = s.height < 0 ? r : rows - 1 - r;
        const size_t start = b.size();
        for (int x = 0; x < s.width; ++x)
        {
            const Bytes p = pixel(x, static_cast<int>(y));
            b.insert(b.end(), p.begin(), p.begin() + bpp);
        }
        b.resize(start + stride, 0xCC);
    }
    return b;
}

struct cDdsSpec
{
    std::uint32_t width = 4, height = 4, mips = 0;
    const char* fourCC = "";
    std::uint32_t bits = 0, alphaMask = 0, caps2 = 0;
};

// "DDS " and the 124-byte header; the caller appends the levels.
inline Bytes MakeDdsHeader(const cDdsSpec& s)
{
    Bytes b = {'D', 'D', 'S', ' '};
    Bytes h(124, 0);
    auto put = [&h](size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            h[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, 124);
    put(8, s.height);
    put(12, s.width);
    put(24, s.mips);
    put(72, 32);
    for (int i = 0; i < 4 && s.fourCC[i]; ++i)
        h[80 + i] = static_cast<std::uint8_t>(s.fourCC[i]);
    put(84, s.bits);
    put(100, s.alphaMask);
    put(108, s.caps2);
    b.insert(b.end(), h.begin(), h.end());
    return b;
}

// A DXT texel reduced to what the blocks carry: the colour index (0..3) and the alpha value (the
// DXT3 nibble or the DXT5 index; 0 for DXT1).
struct cTexel
{
    int colour;
    int alpha;
    bool operator==(const cTexel& o) const { return colour == o.colour && alpha == o.alpha; }
};

// The picture of the DXT fixtures: distinct in every row, so a row in the wrong place shows.
inline cTexel FixtureTexel(unsigned code, unsigned level, unsigned x, unsigned y)
{
    cTexel t{static_cast<int>((x + 2 * y + level) % 4), 0};
    if (code == 8) t.alpha = static_cast<int>((x * 5 + y * 3 + level) % 16);
    if (code == 9) t.alpha = static_cast<int>((x * 3 + y * 5 + level) % 8);
    return t;
}

// Encodes a level top-down, as a DDS file stores it: first block row at the top, row 0 of a block
// its top row. Colour endpoints red over blue (4-colour mode), DXT5 alpha 255 over 0.
inline Bytes EncodeDxtLevel(unsigned code, unsigned level, unsigned w, unsigned h)
{
    Bytes b;
    for (unsigned by = 0; by < (h + 3) / 4; ++by)
        for (unsigned bx = 0; bx < (w + 3) / 4; ++bx)
        {
            std::uint64_t colourBits = 0, alphaBits = 0;
            for (unsigned r = 0; r < 4; ++r)
                for (unsigned c = 0; c < 4; ++c)
                {
                    const unsigned x = bx * 4 + c, y = by * 4 + r;
                    const cTexel t = x < w && y < h ? FixtureTexel(code, level, x, y) : cTexel{0, 0};
                    const unsigned i = r * 4 + c;
                    colourBits |= static_cast<std::uint64_t>(t.colour) << (2 * i);
                    alphaBits |= static_cast<std::uint64_t>(t.alpha) << ((code == 8 ? 4 : 3) * i);
                }
            if (code == 8) PutLe(b, static_cast<std::uint32_t>(alphaBits), 4), PutLe(b, alphaBits >> 32, 4);
            if (code == 9)
            {
                b.push_back(255);
                b.push_back(0);
                for (int i = 0; i < 6; ++i)
                    b.push_back(static_cast<std::uint8_t>(alphaBits >> (8 * i)));
            }
            PutLe(b, 0xF800, 2);
            PutLe(b, 0x001F, 2);
            PutLe(b, static_cast<std::uint32_t>(colourBits), 4);
        }
    return b;
}

// The texel at (x, j) of a decoded block level, j counted from the buffer's first row.
inline cTexel DecodeDxtTexel(unsigned code, const std::uint8_t* level, unsigned w, unsigned x, unsigned j)
{
    const unsigned blockBytes = code == 7 ? 8 : 16;
    const std::uint8_t* block = level + ((j / 4) * ((w + 3) / 4) + x / 4) * blockBytes;
    const unsigned i = (j % 4) * 4 + x % 4;
    const std::uint8_t* colour = code == 7 ? block : block + 8;
    cTexel t{(colour[4 + i / 4] >> (2 * (i % 4))) & 3, 0};
    std::uint64_t alpha = 0;
    for (int k = 0; k < 8; ++k)
        alpha |= static_cast<std::uint64_t>(block[k]) << (8 * k);
    if (code == 8) t.alpha = static_cast<int>((alpha >> (4 * i)) & 15);
    if (code == 9) t.alpha = static_cast<int>((alpha >> (16 + 3 * i)) & 7);
    return t;
}

} // namespace orv_test
