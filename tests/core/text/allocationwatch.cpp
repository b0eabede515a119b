/*
 * Replaces the program's global new and delete with malloc and free, recording the largest request
 * while watching is on.
 */
#include "allocationwatch.h"

#include <cstdlib>
#include <new>

namespace quelmora::testing {

std::atomic<bool> watchAllocations { false };
std::atomic<std::size_t> largestAllocation { 0 };

} // namespace quelmora::testing

void* operator new(std::size_t size)
{
    using quelmora::testing::largestAllocation;
    if (quelmora::testing::watchAllocations.load(std::memory_order_relaxed)) {
        std::size_t largest = largestAllocation.load();
        // A failed exchange reloads the current maximum, so a larger value from another thread is
        // not overwritten.
        while (size > largest && !largestAllocation.compare_exchange_weak(largest, size)) { }
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
