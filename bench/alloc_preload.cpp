// The allocation counter for a program run as it is: put in front of it with LD_PRELOAD, it counts
// the allocations of a span of the run and prints their call stacks to standard error. The span
// starts ORV_ALLOC_AFTER seconds after the start and lasts ORV_ALLOC_FOR seconds (10); without
// ORV_ALLOC_AFTER it only counts. Every thread is counted (the audio thread's decoders too).
// usage: LD_PRELOAD=build-bench/bench/libbench_alloc_preload.so ORV_ALLOC_AFTER=15 build-bench/kelvaro2
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "../tests/fixtures/alloc_counter.h"

namespace
{

__attribute__((constructor)) void StartTheSpan()
{
    const char* after = std::getenv("ORV_ALLOC_AFTER");
    if (!after) return;
    const char* span = std::getenv("ORV_ALLOC_FOR");
    const double start = std::atof(after), seconds = span ? std::atof(span) : 10.0;
    std::thread(
        [start, seconds]
        {
            std::this_thread::sleep_for(std::chrono::duration<double>(start));
            const long before = orv_bench::g_nAllocations;
            orv_bench::StartRecording();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            orv_bench::StopRecording();
            std::fprintf(stderr, "%ld allocations in %.1f s from %.1f s\n", orv_bench::g_nAllocations - before,
                         seconds, start);
            orv_bench::PrintRecordedStacks();
        })
        .detach();
}

} // namespace
