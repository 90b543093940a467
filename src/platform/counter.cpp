/*
 * Serves a nanosecond counter from the steady clock, or an injected one while g_pTestTicks is set;
 * counter and frequency switch on that same pointer, so they stay in step.
 */
#include "platform/counter.h"

#include <chrono>

namespace wnd
{

namespace
{
const std::int64_t* g_pTestTicks = nullptr;
std::int64_t g_nTestFrequency = 1000000;
} // namespace

std::int64_t QueryPerformanceCounter()
{
    if (g_pTestTicks) return *g_pTestTicks;
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t QueryPerformanceFrequency()
{
    return g_pTestTicks ? g_nTestFrequency : 1000000000;
}

std::int64_t GetTickCount64()
{
    const std::int64_t frequency = QueryPerformanceFrequency();
    const std::int64_t ticks = QueryPerformanceCounter();
    // Split to keep ticks * 1000 from overflowing on long-running clocks.
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

void SetTestClock(const std::int64_t* ticks, std::int64_t frequency)
{
    g_pTestTicks = ticks;
    // GetTickCount64 divides by the frequency, so zero or less becomes 1.
    g_nTestFrequency = frequency > 0 ? frequency : 1;
}

} // namespace wnd
