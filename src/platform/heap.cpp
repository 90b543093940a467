/*
 * Hands the byte count to glibc's mallopt, which takes an int, so counts above INT_MAX are refused
 * beforehand.
 */
#include "platform/heap.h"

#include <climits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform
{

bool SetHeapTrimThreshold(std::size_t bytes)
{
#if defined(__GLIBC__)
    return bytes <= static_cast<std::size_t>(INT_MAX) &&
           mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes)) == 1;
#else
    (void)bytes;
    return false;
#endif
}

} // namespace platform
