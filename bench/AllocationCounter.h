// Heap allocations counted by this program's replaced global operator new (AllocationCounter.cpp).
#pragma once

namespace moto::bench {

/// Every operator new call of the process so far.
long long heapAllocations();

/// While on, each allocation also writes its call stack to stderr, to find where a frame
/// allocates (addresses resolve with `addr2line -f -C -e PROGRAM`).
void printAllocationStacks(bool on);

}  // namespace moto::bench
