#pragma once
// Performance counter and millisecond clock over std::chrono's steady clock; tests can inject a clock.
#include <cstdint>

namespace wnd
{

// Ticks of the counter and their frequency (ticks per second).
std::int64_t QueryPerformanceCounter();
std::int64_t QueryPerformanceFrequency();
// Milliseconds from the same clock; the message pump's timers run on it.
std::int64_t GetTickCount64();

// A test clock: the counter then reads `*ticks` at `frequency` ticks per second. Null restores the
// steady clock.
void SetTestClock(const std::int64_t* ticks, std::int64_t frequency = 1000000);

} // namespace wnd
