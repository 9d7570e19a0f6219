// Routine frames, their nesting, and the waits that record what a routine waits for.
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

#include <cmath>
#include <exception>

namespace moto {
namespace {

RoutineState& stateOf(Routine::CoHandle h) {
    return *h.promise().state;
}

double safeSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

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
