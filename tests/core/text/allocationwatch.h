#pragma once

#include <atomic>
#include <cstddef>

namespace quelmora::testing {

// The largest single allocation of the test program while watchAllocations is set. The global
// operator new that records it lives in a translation unit of its own: where a caller could see
// its body, GCC inlines it and then takes the matching operator delete for a mismatched one.
extern std::atomic<bool> watchAllocations;
extern std::atomic<std::size_t> largestAllocation;

} // namespace quelmora::testing
