// Heap allocations counted at the allocator itself (AllocationCounter.cpp): every malloc, calloc,
// realloc and aligned allocation of the process, whether it came from operator new, Bullet's own
// allocator or a C library; and apart, those of the game's own code on one thread, without the GL
// driver's and the window system's.
#pragma once

namespace moto::bench {

/// Every allocation the process asked the allocator for so far.
long long heapAllocations();
/// Of those, the ones made by operator new: the game's own C++ code and the C++ libraries, without
/// what C code (a GL driver, say) takes with malloc.
long long newAllocations();

/// While on, the calling thread's allocations whose call stack passes through no GL driver or
/// window-system library (Mesa, libGL, epoxy, SDL, X) are counted by ownAllocations(): the game's
/// own allocations on its main thread. The driver's threads and other threads are never counted
/// there. Turned on, it notes where those libraries are loaded, so turn it on once they are.
void countOwnAllocations(bool on);
/// The allocations counted while countOwnAllocations was on.
long long ownAllocations();

/// While on, each allocation also writes its call stack to stderr, to find where a frame
/// allocates (addresses resolve with `addr2line -f -C -e PROGRAM`).
void printAllocationStacks(bool on);

}  // namespace moto::bench
