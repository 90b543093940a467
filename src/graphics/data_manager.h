#pragma once
// The engine's file readers and writers: PNG (libpng), JPEG (libjpeg), BMP and DDS images into
// cImage records, the PNG writer of screenshots, sound samples and music modules for the audio layer
// (platform/bass.h), and a WAV export of a decoded sound file. Every file goes through cFile, so
// plain folders and ZIP archives read alike.
#include <cstdint>

#include "core/filename.h"
#include "core/string.h"

namespace orv
{

class cImage;

class cDataManager
{
public:
    // Results of every operation.
    enum
    {
        e_Done = 0,
        e_CantOpen = 2,    // the file could not be opened for reading
        e_BadFormat = 3,   // unknown extension, wrong signature or header, empty sound file
        e_Internal = 4,    // no target given; the library failed; a sound library load failed
        e_Unsupported = 5, // DDS variant not supported; the PNG writer's target could not be written
    };
    // The names scripts see.
    enum cResult
    {
        Ok = 0,
        Stop = 1,
        FileNotFound = 2,
        InternalError = 3
    };
    // Image sides above this are refused before anything is allocated: headers can claim any size,
    // and the readers run before a device could say what it takes.
    static constexpr unsigned kMaxImageSide = 16384;
    // The decoded picture at 4 bytes a pixel (its size as a texture) may take this much at most: a
    // small file can claim a picture that needs gigabytes once decoded, copied and mipmapped.
    static constexpr std::uint64_t kMaxImageBytes = std::uint64_t(256) << 20;

    // Filled by ReadSoundBuffer: the sample handle (0 on failure) and the greatest number of
    // simultaneous playbacks, given by the caller.
    struct cSoundRecord
    {
        std::uint32_t m_hSample = 0;
        unsigned m_nMax = 1;
    };
    // Filled by ReadMusicBuffer.
    struct cMusicRecord
    {
        std::uint32_t m_hMusic = 0;
    };

    cDataManager() = delete;

    // Chooses the reader by the extension ("png", "jpg", "bmp", "dds").
    static int ReadImage(const filename& file, cImage* image);
    // Rows bottom-up, red before blue.
    static int ReadPNG(const filename& file, cImage* image);
    static int ReadJPEG(const filename& file, cImage* image);
    // Unlike the others the buffer holds the picture's top row first.
    static int ReadBMP(const filename& file, cImage* image);
    // DXT1/3/5, 8-bit grey, 16-bit grey and alpha, 24- and 32-bit colour; no cube maps.
    static int ReadDDS(const filename& file, cImage* image);
    // Grey, grey and alpha, RGB and RGBA images, written top-down.
    static int WritePNG(const cImage* image, const filename& file);

    static int ReadSoundBuffer(cSoundRecord* record, const filename& file);
    static int ReadMusicBuffer(cMusicRecord* record, const filename& file);
    // Decodes a sound file into a 16-bit PCM WAV file; 0 or 4.
    static int WriteWAV(const string& source, const filename& target, bool mono);
};

} // namespace orv
