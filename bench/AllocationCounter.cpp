// Counts a program's allocations where they are made: in a plain build this program's own malloc,
// calloc, realloc and aligned allocations, which hand the work to the C library's allocator; under a
// sanitizer, whose allocator replaces the C library's, its allocation hook. The replaced operator
// new counts its own calls apart as well. The game's own count tells the driver's allocations by
// their call stacks: an allocation made anywhere under a call into the GL driver or the window
// system is theirs, whatever library it lands in.
#include "AllocationCounter.h"

#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MOTO_SANITIZER_ALLOCATOR 1
// The sanitizers' runtime has it; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

std::atomic<long long> gAllocations{0};
std::atomic<long long> gNewAllocations{0};
std::atomic<long long> gOwnAllocations{0};
std::atomic<bool> gPrintStacks{false};
// backtrace() may allocate the first time it runs; that allocation must not print again, nor be
// looked at as the game's.
thread_local bool tInside = false;
// The thread whose own allocations are counted apart.
thread_local bool tCountOwn = false;

// The code of the libraries a call into GL or the window goes through: the GL dispatch, Mesa and
// its compiler, SDL and X. Whatever they call (zlib, the C++ library) shows them above it.
constexpr const char* kDriverLibraries[] = {"libGL",   "libEGL",     "libgbm",  "libglapi", "libepoxy",
                                            "_dri.so", "libgallium", "libLLVM", "libSDL2-2.0",
                                            "libX11",  "libxcb",     "libvulkan"};
struct CodeRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};
constexpr int kMaxRanges = 256;
CodeRange gDriverCode[kMaxRanges];
std::atomic<int> gDriverRanges{0};
constexpr int kStackDepth = 48;

bool isDriverLibrary(const char* path) {
    if (!path) return false;
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    for (const char* driver : kDriverLibraries) {
        if (std::strstr(name, driver)) return true;
    }
    return false;
}

int noteDriverCode(dl_phdr_info* info, std::size_t, void* out) {
    if (!isDriverLibrary(info->dlpi_name)) return 0;
    int& count = *static_cast<int*>(out);
    for (int i = 0; i < info->dlpi_phnum && count < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        gDriverCode[count++] = {begin, begin + segment.p_memsz};
    }
    return 0;
}

bool calledFromDriver() {
    void* frames[kStackDepth];
    const int depth = backtrace(frames, kStackDepth);
    const int ranges = gDriverRanges.load(std::memory_order_acquire);
    for (int f = 0; f < depth; ++f) {
        const auto at = reinterpret_cast<std::uintptr_t>(frames[f]);
        for (int r = 0; r < ranges; ++r) {
            if (at >= gDriverCode[r].begin && at < gDriverCode[r].end) return true;
        }
    }
    return false;
}

void printStack(std::size_t size) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (n > 0 && write(STDERR_FILENO, line, static_cast<std::size_t>(n)) >= 0) {
        void* frames[24];
        backtrace_symbols_fd(frames, backtrace(frames, 24), STDERR_FILENO);
    }
}

void counted(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (tInside) return;
    tInside = true;
    // While the game's own are counted, only they print: the driver's would bury them.
    bool print = gPrintStacks.load(std::memory_order_relaxed);
    if (tCountOwn) {
        const bool own = !calledFromDriver();
        if (own) gOwnAllocations.fetch_add(1, std::memory_order_relaxed);
        print = print && own;
    }
    if (print) printStack(size);
    tInside = false;
}

#ifdef MOTO_SANITIZER_ALLOCATOR
void onAllocation(const volatile void*, std::size_t size) {
    counted(size);
}
void onFree(const volatile void*) {}
const int gHooked = __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree);
#endif

}  // namespace

long long moto::bench::heapAllocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

long long moto::bench::newAllocations() {
    return gNewAllocations.load(std::memory_order_relaxed);
}

void moto::bench::countOwnAllocations(bool on) {
    if (on) {
        int ranges = 0;
        dl_iterate_phdr(noteDriverCode, &ranges);
        gDriverRanges.store(ranges, std::memory_order_release);
        // Loads the unwinder now, before an allocation needs it.
        void* frame[1];
        backtrace(frame, 1);
    }
    tCountOwn = on;
}

long long moto::bench::ownAllocations() {
    return gOwnAllocations.load(std::memory_order_relaxed);
}

void moto::bench::printAllocationStacks(bool on) {
    if (on) {
        // Loads the unwinder now, while it is still off.
        void* frame[1];
        backtrace(frame, 1);
    }
    gPrintStacks.store(on, std::memory_order_relaxed);
}

#ifndef MOTO_SANITIZER_ALLOCATOR
// The C library's allocator under the names it exports for programs that wrap it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

void* malloc(std::size_t size) {
    counted(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    counted(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    // realloc(p, 0) frees.
    if (!p || size) counted(size);
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) {
    counted(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    counted(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    counted(size);
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) {
    counted(size);
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) {
    counted(size);
    return __libc_pvalloc(size);
}
}
#endif

namespace {

void* allocate(std::size_t size) {
    gNewAllocations.fetch_add(1, std::memory_order_relaxed);
#ifdef MOTO_SANITIZER_ALLOCATOR
    // Counted by the sanitizer's hook.
    return std::malloc(size);
#else
    counted(size);
    return __libc_malloc(size);
#endif
}

void release(void* p) {
#ifdef MOTO_SANITIZER_ALLOCATOR
    std::free(p);
#else
    __libc_free(p);
#endif
}

}  // namespace

// The replacements pair malloc with free themselves; GCC sees only the inlined free and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (void* p = allocate(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The non-throwing forms too (std::stable_sort's buffer uses them): each new is paired with the
// delete of this file, never with the library's.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
