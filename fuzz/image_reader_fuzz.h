#pragma once
// The shared body of the image reader fuzz targets: each input becomes a file (the readers take
// file names) and is read into an image; the sanitizers turn any fault into a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "quiet_log.h"
#include "graphics/data_manager.h"
#include "graphics/image.h"

namespace orv_fuzz
{

// A file in a folder of its own, in memory when /dev/shm exists.
inline const std::string& InputPath(const char* ext)
{
    static std::string path;
    if (path.empty())
    {
        QuietLog();
        char folder[] = "/dev/shm/orv_fuzz_XXXXXX";
        char fallback[] = "/tmp/orv_fuzz_XXXXXX";
        const char* made = mkdtemp(folder);
        if (!made) made = mkdtemp(fallback);
        if (!made) std::abort();
        path = std::string(made) + "/input." + ext;
    }
    return path;
}

inline int ReadInput(int (*reader)(const orv::filename&, orv::cImage*), const char* ext,
                     const std::uint8_t* data, std::size_t size)
{
    const std::string& path = InputPath(ext);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    orv::cImage image;
    const int code = reader(orv::filename(path), &image);
    // A reader that says done must leave a consistent image: touch every byte it claims.
    if (code == 0)
    {
        volatile std::uint8_t sum = 0;
        for (unsigned i = 0; i < image.m_LevelCount; ++i)
            for (unsigned b = 0; b < image.GetLevelBytes(i); ++b)
                sum = sum + image.GetLevel(i)[b];
    }
    return 0;
}

} // namespace orv_fuzz
