// Heap allocations counted at the allocator itself (AllocationCounter.cpp): every malloc, calloc,
// realloc and aligned allocation of the process, whether it came from operator new, Bullet's own
// allocator or a C library.
#pragma once

namespace moto::bench {

/// Every allocation the process asked the allocator for so far.
long long heapAllocations();
/// Of those, the ones made by operator new: the game's own C++ code and the C++ libraries, without
/// what C code (a GL driver, say) takes with malloc.
long long newAllocations();

/// While on, each allocation also writes its call stack to stderr, to find where a frame
/// allocates (addresses resolve with `addr2line -f -C -e PROGRAM`).
void printAllocationStacks(bool on);

}  // namespace moto::bench
