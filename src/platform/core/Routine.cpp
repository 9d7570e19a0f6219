// Routine frames, their nesting, and the waits that record what a routine waits for.
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace moto {
namespace {

// Routine frames by size class of 64 bytes, up to 2 KiB, taken from slabs of 16; larger ones go
// straight to the heap. A free frame keeps the link to the next free one in its first bytes; the
// rest stays poisoned under the address sanitizer, so a use after free is still caught. The pool
// only grows to the most frames of a class alive at once, and is trivially destructible: frames
// freed late in the program's exit still find it.
constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kFrameClasses = 32;
constexpr std::size_t kFramesPerSlab = 16;
constexpr std::size_t kSmallClasses = 4;

struct FreeFrame {
    FreeFrame* next;
};

constinit FreeFrame* gFreeFrames[kFrameClasses] = {};
constinit std::mutex gFramesMutex;

std::size_t frameClass(std::size_t size) {
    return (size + kFrameClass - 1) / kFrameClass;  // 1 .. for sizes above 0
}

// Free frames are out of bounds for the address sanitizer, but for their link.
void poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}
void unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

// Under gFramesMutex: a slab's frames join the class's free list.
void addSlab(std::size_t c) {
    const std::size_t bytes = c * kFrameClass;
    char* slab = static_cast<char*>(::operator new(bytes* kFramesPerSlab));
    for (std::size_t i = kFramesPerSlab; i-- > 0;) {
        auto* f = reinterpret_cast<FreeFrame*>(slab + i * bytes);
        f->next = gFreeFrames[c - 1];
        gFreeFrames[c - 1] = f;
        poison(slab + i * bytes + sizeof(FreeFrame), bytes - sizeof(FreeFrame));
    }
}

RoutineState& stateOf(Routine::CoHandle h) {
    return *h.promise().state;
}

double safeSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

// Most routines are small: those classes are stocked before the program starts, so that the first
// routines of a stunt or a fall find their frames already there.
const bool gSmallClassesStocked = [] {
    std::lock_guard lock(gFramesMutex);
    for (std::size_t c = 1; c <= kSmallClasses; ++c) addSlab(c);
    return true;
}();

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (h_) h_.destroy();
        h_ = std::exchange(other.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(CoHandle parent) noexcept {
    RoutineState* state = parent.promise().state;
    h_.promise().state = state;
    h_.promise().parent = parent;
    if (state) state->current = h_;
    return h_;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent && p.state && !p.state->dead) {
        p.state->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = frameClass(size);
    if (c == 0 || c > kFrameClasses) return ::operator new(size);
    std::lock_guard lock(gFramesMutex);
    if (!gFreeFrames[c - 1]) addSlab(c);
    const std::size_t bytes = c * kFrameClass;
    FreeFrame* f = gFreeFrames[c - 1];
    unpoison(f, bytes);
    gFreeFrames[c - 1] = f->next;
    return f;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = frameClass(size);
    if (c == 0 || c > kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    std::lock_guard lock(gFramesMutex);
    auto* f = static_cast<FreeFrame*>(frame);
    // Slabs are never freed; a frame goes back to its class's list.
    f->next = gFreeFrames[c - 1];
    gFreeFrames[c - 1] = f;
    poison(reinterpret_cast<char*>(f) + sizeof(FreeFrame), c * kFrameClass - sizeof(FreeFrame));
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::error("routine '", state ? state->name : std::string(), "' ended by an error: ", what);
    if (state) state->dead = true;
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    RoutineState& s = stateOf(h);
    s.wait = {RoutineWait::Kind::GameTime, s.time->time() + safeSeconds(seconds), s.time->frameCount(), {}};
}

void WaitRealSeconds::await_suspend(Routine::CoHandle h) const {
    RoutineState& s = stateOf(h);
    s.wait = {
        RoutineWait::Kind::RealTime, s.time->unscaledTime() + safeSeconds(seconds), s.time->frameCount(), {}};
}

void NextFrame::await_suspend(Routine::CoHandle h) const {
    RoutineState& s = stateOf(h);
    s.wait = {RoutineWait::Kind::Frame, 0.0, s.time->frameCount(), {}};
}

void WaitUntil::await_suspend(Routine::CoHandle h) const {
    RoutineState& s = stateOf(h);
    s.wait = {RoutineWait::Kind::Until, 0.0, s.time->frameCount(), condition};
}

}  // namespace moto
