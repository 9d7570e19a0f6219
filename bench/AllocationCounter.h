// Heap allocations counted by this program's replaced global operator new (AllocationCounter.cpp).
#pragma once

namespace moto::bench {

/// Every operator new call of the process so far.
long long heapAllocations();

}  // namespace moto::bench
