#pragma once
// Counts the program's heap allocations, for benchmarks that report allocations per frame. Include it
// in exactly one file of a benchmark program: it replaces the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

namespace orv_bench
{
inline std::atomic<long> g_nAllocations{0};
} // namespace orv_bench

// Kept out of line so the compiler does not pair the inlined malloc of one with the free of another.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    ++orv_bench::g_nAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
