/*
 * Changes pixels of a cPicture with clipping and rounding, and writes finished pictures through
 * libpng and libjpeg. Both libraries report fatal errors by a long jump back into the writer,
 * which then still frees the library's state, closes the file and returns false.
 */
#include "picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace assets
{

namespace
{
uint8_t Byte(float v)
{
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); // 255.5 truncates to 255
}

// The manager must stay the first member: libjpeg hands back only a pointer to it, and the handler
// casts that to the whole struct.
struct cJpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    std::fprintf(stderr, "jpeg: %s\n", message);
    // libjpeg does not expect error_exit to return, and its default handler ends the process; the
    // jump lets WriteJPEG fail normally.
    std::longjmp(reinterpret_cast<cJpegError*>(info->err)->jump, 1);
}
} // namespace

void cPicture::Set(int x, int y, float r, float g, float b, float a)
{
    // Pixels outside the picture are dropped, so shapes may hang over its border.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = At(x, y);
    const float values[4] = {r, g, b, a};
    for (int c = 0; c < channels; ++c)
        p[c] = Byte(values[c]);
}

void cPicture::Blend(int x, int y, float r, float g, float b, float coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    coverage = std::clamp(coverage, 0.0f, 1.0f);
    uint8_t* p = At(x, y);
    const float values[3] = {r, g, b};
    // Moves each colour channel towards the new value by the coverage: 100 towards 200 at 0.25
    // gives 125.
    for (int c = 0; c < 3 && c < channels; ++c)
        p[c] = Byte(p[c] + (values[c] - p[c]) * coverage);
    if (channels == 4) p[3] = std::max(p[3], Byte(coverage * 255.0f));
}

void cPicture::FillRect(int x, int y, int w, int h, float r, float g, float b, float a)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, r, g, b, a);
}

bool WritePNG(const std::string& path, const cPicture& picture)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng jumps back here on an error in any call below. png_jmpbuf needs a valid png, hence
    // the test of ok before it.
    if (ok && setjmp(png_jmpbuf(png)))
        ok = false;
    else if (ok)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, picture.width, picture.height, 8,
                     picture.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y)
            png_write_row(
                png, const_cast<png_bytep>(&picture.pixels[size_t(y) * picture.width * picture.channels]));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // Closed whatever happened before, and a failed close also counts, since the last bytes may be
    // flushed only now.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

bool WriteJPEG(const std::string& path, const cPicture& picture, int quality)
{
    // The rows are passed on as three bytes per pixel, so an RGBA picture is refused before an
    // existing file is truncated.
    if (picture.channels != 3) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    jpeg_compress_struct info;
    cJpegError error;
    info.err = jpeg_std_error(&error.manager);
    // Set after jpeg_std_error, which fills in the default handlers and would overwrite it.
    error.manager.error_exit = OnJpegError;
    bool ok = true;
    if (setjmp(error.jump))
        ok = false;
    else
    {
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = static_cast<JDIMENSION>(picture.width);
        info.image_height = static_cast<JDIMENSION>(picture.height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on the colour space set above and include a quality, so
        // jpeg_set_quality has to follow.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        // jpeg_write_scanlines advances next_scanline, which drives the loop.
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW row =
                const_cast<JSAMPROW>(&picture.pixels[size_t(info.next_scanline) * picture.width * 3]);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    }
    jpeg_destroy_compress(&info);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

} // namespace assets
