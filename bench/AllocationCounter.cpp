// The replaced global operator new and delete of a benchmark program that counts its allocations.
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> gAllocations{0};
std::atomic<bool> gPrintStacks{false};
// backtrace() may allocate the first time it runs; that allocation must not print again.
thread_local bool tPrinting = false;

void printStack(std::size_t size) {
    if (tPrinting) return;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (n > 0 && write(STDERR_FILENO, line, static_cast<std::size_t>(n)) < 0) return;
    tPrinting = true;
    void* frames[24];
    backtrace_symbols_fd(frames, backtrace(frames, 24), STDERR_FILENO);
    tPrinting = false;
}

}  // namespace

long long moto::bench::heapAllocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

void moto::bench::printAllocationStacks(bool on) {
    if (on) {
        // Loads the unwinder now, while it is still off.
        void* frame[1];
        backtrace(frame, 1);
    }
    gPrintStacks.store(on, std::memory_order_relaxed);
}

// The replacements pair malloc with free themselves; GCC sees only the inlined free and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gPrintStacks.load(std::memory_order_relaxed)) printStack(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The non-throwing forms too (std::stable_sort's buffer uses them): each new is paired with the
// delete of this file, never with the library's.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
