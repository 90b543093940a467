#include "core/recycling_heap.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ORV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ORV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
// A block of its own each, so that the leak checker still names an object nobody holds (in a shared
// chunk every block would count as reachable) and a use after free meets poisoned memory.
#define ORV_BLOCK_EACH 1
#else
#define ORV_BLOCK_EACH 0
#define ORV_POISON(p, n) static_cast<void>(0)
#define ORV_UNPOISON(p, n) static_cast<void>(0)
#endif

namespace orv
{
namespace
{

constexpr std::size_t c_nGrain = 16; // blocks keep the alignment the global heap gives
constexpr std::size_t c_nClasses = c_nRecycledMaxSize / c_nGrain;
constexpr std::size_t c_nChunkBlocks = 16;

struct cSizeClass
{
    std::vector<void*> free;
    std::size_t made = 0;
};

struct cHeap
{
    cSizeClass classes[c_nClasses];
    std::vector<void*> chunks; // kept reachable: the blocks live as long as the program
};

cHeap& Heap()
{
    // Never destroyed: objects may be freed by other static destructors at exit.
    static cHeap* heap = new cHeap;
    return *heap;
}

std::size_t ClassOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / c_nGrain;
}

void Grow(cSizeClass& c, std::size_t index, std::size_t blocks)
{
    const std::size_t blockSize = (index + 1) * c_nGrain;
    c.made += blocks;
    // Room for every block of the class, so that freeing one never allocates.
    c.free.reserve(c.made);
    if (ORV_BLOCK_EACH)
    {
        for (std::size_t i = 0; i < blocks; ++i)
        {
            void* block = ::operator new(blockSize);
            ORV_POISON(block, blockSize);
            c.free.push_back(block);
        }
        return;
    }
    char* chunk = static_cast<char*>(::operator new(blockSize * blocks));
    Heap().chunks.push_back(chunk);
    for (std::size_t i = blocks; i-- > 0;)
    {
        c.free.push_back(chunk + i * blockSize);
        ORV_POISON(chunk + i * blockSize, blockSize);
    }
}

} // namespace

void* RecycledAllocate(std::size_t size)
{
    if (size > c_nRecycledMaxSize) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    cSizeClass& c = Heap().classes[index];
    if (c.free.empty()) Grow(c, index, c_nChunkBlocks);
    void* p = c.free.back();
    c.free.back() = nullptr; // the slot beyond the end would still hold it for the leak checker
    c.free.pop_back();
    ORV_UNPOISON(p, (index + 1) * c_nGrain);
    return p;
}

void RecycledFree(void* p, std::size_t size) noexcept
{
    if (!p) return;
    if (size > c_nRecycledMaxSize)
    {
        ::operator delete(p);
        return;
    }
    const std::size_t index = ClassOf(size);
    ORV_POISON(p, (index + 1) * c_nGrain);
    Heap().classes[index].free.push_back(p); // within the capacity Grow reserved
}

void RecycledReserve(std::size_t size, std::size_t count)
{
    if (size > c_nRecycledMaxSize) return;
    const std::size_t index = ClassOf(size);
    cSizeClass& c = Heap().classes[index];
    if (c.free.size() < count) Grow(c, index, count - c.free.size());
}

std::size_t RecycledFreeCount(std::size_t size)
{
    return size > c_nRecycledMaxSize ? 0 : Heap().classes[ClassOf(size)].free.size();
}

std::size_t RecycledBlockCount(std::size_t size)
{
    return size > c_nRecycledMaxSize ? 0 : Heap().classes[ClassOf(size)].made;
}

} // namespace orv
