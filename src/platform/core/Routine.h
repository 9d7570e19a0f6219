// Timed routines: C++20 coroutines that wait game seconds, real seconds, a frame or a condition.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace moto {

struct RoutineState;

/// A routine's body. Start it with Component::startRoutine; inside it, co_await one of the waits
/// below or another Routine (which then runs to its end before the caller goes on).
class Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        CoHandle parent;

        Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        /// Frames come from a pool of freed ones of the same size class, so a routine started in
        /// a steady frame allocates nothing once one of its size has ended before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
    void await_resume() const noexcept {}

    /// Gives up ownership of the coroutine; the scheduler takes it.
    CoHandle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(CoHandle h) : h_(h) {}
    CoHandle h_;
};

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Frame, GameTime, RealTime, Until };
    Kind kind = Kind::Frame;
    double target = 0.0;
    std::uint64_t frame = 0;  // the frame it suspended in; it never resumes in that same frame
    std::function<bool()> until;
};

/// Resumes at the first frame whose game clock has reached the target, so a wait of 0 resumes on
/// the next frame, never in the same one. While the time scale is 0 it stands still.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

/// Like WaitSeconds, in real (unscaled) time: it goes on while the game is paused.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

/// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

/// Resumes at the first later frame on which the condition holds (checked once a frame). Await a
/// condition that captures anything with a destructor as a named variable: GCC 12 destroys a
/// temporary awaitable twice when the routine is ended while it waits.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(float seconds) {
    return {seconds};
}
inline WaitRealSeconds waitRealSeconds(float seconds) {
    return {seconds};
}
inline NextFrame nextFrame() {
    return {};
}
inline WaitUntil waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace moto
