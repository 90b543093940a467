#pragma once
// What the image readers and writers of cDataManager share; only graphics/data_manager*.cpp include it.
#include <cstddef>
#include <cstdint>

#include "core/file.h"
#include "core/log.h"
#include "graphics/data_manager.h"

namespace orv
{
class cImage;
namespace codec
{

constexpr const char* kSender = "Data Manager";

inline std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Both sides lie in 1..kMaxImageSide and the picture fits kMaxImageBytes.
inline bool SidesFit(std::int64_t width, std::int64_t height)
{
    return width >= 1 && height >= 1 && width <= cDataManager::kMaxImageSide &&
           height <= cDataManager::kMaxImageSide &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 <=
               cDataManager::kMaxImageBytes;
}
// SidesFit, with a warning naming the reader's kind ("PNG") when it fails.
bool CheckSides(const char* kind, std::int64_t width, std::int64_t height, const filename& file);

// A reader's answer to std::bad_alloc: the image emptied, an "Out of memory" warning, e_Internal.
int OutOfMemory(const char* kind, const filename& file, cImage* image);

// Reads exactly `size` bytes; false at a short read.
inline bool ReadAll(cFile& f, void* buffer, std::size_t size)
{
    return size == 0 || f.Read(buffer, 1, static_cast<int>(size)) == static_cast<int>(size);
}

// Reads and drops `size` bytes (cFile has no seek: archive entries only stream forwards).
bool Skip(cFile& f, std::size_t size);

// Closes a written file and tells whether every byte of `written` reached it: buffered bytes are
// flushed by the size query, and a full disk leaves the file shorter.
bool FinishWrite(cFile& f, long written);

} // namespace codec
} // namespace orv
