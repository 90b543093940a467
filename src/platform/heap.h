#pragma once
// The C library's heap: glibc gives freed memory at the top of the heap back to the system once it
// passes the trim threshold, and Mesa's software GL frees and regrows its draw copies every frame,
// which then costs a round trip to the system per frame. The program keeps that memory instead.
#include <cstddef>

namespace platform
{

constexpr std::size_t c_nHeapTrimThreshold = 32u << 20;

// Sets the trim threshold (fixed from then on); false where the C library is not glibc or refuses.
bool SetHeapTrimThreshold(std::size_t bytes = c_nHeapTrimThreshold);

} // namespace platform
