// libFuzzer target: cDataManager::ReadPNG on arbitrary bytes.
#include "image_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return orv_fuzz::ReadInput(orv::cDataManager::ReadPNG, "png", data, size);
}
