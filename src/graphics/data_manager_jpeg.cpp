// JPEG reading through libjpeg, on engine files. The library's error exit returns to the reader by
// longjmp, so the decompression runs in a function of its own whose locals are all trivial.
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <new>

#include "core/native_path.h"
#include "graphics/data_manager_detail.h"
#include "graphics/image.h"

namespace orv
{

using namespace codec;

namespace
{

constexpr int kJpegBlock = 4096;

struct cJpegError
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<cJpegError*>(cinfo->err)->jump, 1);
}

// The library's messages (its error and its first warning of an image) go to the log, not stderr.
void JpegOutputMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    LogWarn(kSender, "ReadJPEG: %s\n", static_cast<const char*>(text));
}

struct cJpegSource
{
    jpeg_source_mgr pub;
    cFile* file;
    bool started; // some data was delivered
    JOCTET buffer[kJpegBlock];
};

void JpegInitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<cJpegSource*>(cinfo->src)->started = false;
}

boolean JpegFillInput(j_decompress_ptr cinfo)
{
    cJpegSource* src = reinterpret_cast<cJpegSource*>(cinfo->src);
    int n = src->file->Read(src->buffer, 1, kJpegBlock);
    if (n <= 0)
    {
        // Nothing at all is an error; a file cut short reads as ended, so what arrived is kept.
        if (!src->started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->started = true;
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = static_cast<size_t>(n);
    return TRUE;
}

void JpegSkipInput(j_decompress_ptr cinfo, long count)
{
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    while (count > static_cast<long>(src->bytes_in_buffer))
    {
        count -= static_cast<long>(src->bytes_in_buffer);
        JpegFillInput(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegTermSource(j_decompress_ptr) {}

enum eDecode
{
    e_DecodeOk,
    e_DecodeLibrary,    // the error exit was taken
    e_DecodeSize,       // a side out of range, or too many pixels
    e_DecodeComponents, // neither grey nor colour: a code-0 image
};

eDecode DecodeJpeg(jpeg_decompress_struct* cinfo, cJpegError* error, cJpegSource* source, cImage* image)
{
    if (setjmp(error->jump)) return e_DecodeLibrary;
    jpeg_create_decompress(cinfo);
    source->pub.init_source = JpegInitSource;
    source->pub.fill_input_buffer = JpegFillInput;
    source->pub.skip_input_data = JpegSkipInput;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = JpegTermSource;
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
    cinfo->src = &source->pub;

    jpeg_read_header(cinfo, TRUE);
    if (!SidesFit(cinfo->image_width, cinfo->image_height)) return e_DecodeSize;
    jpeg_calc_output_dimensions(cinfo);
    const unsigned width = cinfo->output_width, height = cinfo->output_height;
    const int components = cinfo->output_components;
    if (components != 1 && components != 3)
    {
        image->Create(1, width, cImage::e_None, height);
        return e_DecodeComponents;
    }
    jpeg_start_decompress(cinfo);
    image->Create(1, width, components == 1 ? cImage::e_L8 : cImage::e_RGB, height);
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(components);
    // Scanline n is row n from the top: row height - 1 - n of the bottom-up buffer.
    while (cinfo->output_scanline < height)
    {
        JSAMPROW row = image->GetLevel(0) + (height - 1 - cinfo->output_scanline) * rowBytes;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return e_DecodeOk;
}

} // namespace

int cDataManager::ReadJPEG(const filename& file, cImage* image)
{
    if (!image) return e_Internal;
    cFile f;
    if (f.Open(file, "rb") != 0) return e_CantOpen;

    jpeg_decompress_struct cinfo{};
    cJpegError error{};
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = JpegErrorExit;
    error.pub.output_message = JpegOutputMessage;
    cJpegSource source{};
    source.file = &f;

    eDecode decoded = e_DecodeLibrary;
    try
    {
        decoded = DecodeJpeg(&cinfo, &error, &source, image);
    }
    catch (const std::bad_alloc&)
    {
        LogWarn(kSender, "ReadJPEG: Out of memory\n");
    }
    const unsigned width = cinfo.image_width, height = cinfo.image_height;
    const int components = cinfo.output_components;
    jpeg_destroy_decompress(&cinfo);

    switch (decoded)
    {
    case e_DecodeOk:
        return e_Done;
    case e_DecodeSize:
        CheckSides("JPEG", width, height, file);
        return e_BadFormat;
    case e_DecodeComponents:
        LogWarn(kSender, "Invalid JPEG format: %i colour components are not read in file %s\n", components,
                orv::ShownPath(file));
        return e_Done;
    case e_DecodeLibrary:
        break;
    }
    LogWarn(kSender, "Internal error in JPEG file: %s\n", orv::ShownPath(file));
    return e_Internal;
}

} // namespace orv
