#pragma once
// Storage for objects that play makes and ends by the dozen (level objects, break physics): freed
// blocks are kept by size and handed to the next object of that size, so that once a level has made
// as many objects of a size as it holds at once, or was given room for them with Reserve, making one
// allocates nothing. Blocks are never given back to the system. Classes route their own operator
// new and delete here; the sized delete of a class with a virtual destructor names the size of the
// object's own type, so one heap serves a whole hierarchy. Main thread only.
#include <cstddef>

namespace orv
{

// Sizes up to this are kept; larger objects go to the global heap.
constexpr std::size_t c_nRecycledMaxSize = 4096;

void* RecycledAllocate(std::size_t size);
void RecycledFree(void* p, std::size_t size) noexcept;
// Makes sure `count` blocks of `size` bytes are free.
void RecycledReserve(std::size_t size, std::size_t count);
// Blocks of that size now free, and made in all (for tests).
std::size_t RecycledFreeCount(std::size_t size);
std::size_t RecycledBlockCount(std::size_t size);

// Base for classes whose objects come from the recycling heap.
struct cRecycled
{
    static void* operator new(std::size_t size) { return RecycledAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { RecycledFree(p, size); }
};

} // namespace orv
