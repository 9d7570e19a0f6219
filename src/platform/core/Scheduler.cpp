// Routine resumption and delayed calls: what is due runs once per frame, in a stable order.
#include "platform/core/Scheduler.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

// Clocks are sums of frame deltas; a wait of 3 s after 150 frames of 0.02 s must count as done.
constexpr double kEpsilon = 1e-6;

}  // namespace

// Room for the routines and calls of a busy scene, so a steady frame does not grow the lists.
Scheduler::Scheduler(const Time& time) : time_(time) {
    constexpr std::size_t kRoom = 64;
    routines_.reserve(kRoom);
    spare_.reserve(kRoom);
    calls_.reserve(kRoom);
    due_.reserve(kRoom);
    // A stock of records, so that the first routines of a stunt or a fall do not allocate.
    for (int i = 0; i < 16; ++i) spare_.push_back(std::make_unique<RoutineState>());
}

// The records hold plain coroutine handles that are destroyed by hand, so live coroutines are
// ended here instead of being left to the member destructors.
Scheduler::~Scheduler() {
    clear();
}

// Takes over the coroutine and runs it at once up to its first suspension, so it may already have
// ended when the id comes back. The result 0 means nothing was started; real ids count up from 1.
RoutineId Scheduler::start(Component& owner, std::string_view name, Routine routine) {
    Routine::CoHandle h = routine.release();
    if (!h) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        Log::error("routine '", name, "' not started: ", owner.gameObject().path(), " is not active");
        // release() made this function the owner, so a refused coroutine has to be destroyed here.
        h.destroy();
        return 0;
    }
    std::unique_ptr<RoutineState> state;
    if (spare_.empty()) {
        state = std::make_unique<RoutineState>();
    } else {
        state = std::move(spare_.back());
        spare_.pop_back();
        // A reused record still carries the wait and flags of the routine that ended in it.
        state->wait = RoutineWait{};
        state->running = false;
        state->dead = false;
    }
    state->id = nextId_++;
    state->owner = Handle<Component>(&owner);
    state->name.assign(name);
    state->root = h;
    state->current = h;
    state->time = &time_;
    h.promise().state = state.get();
    // The list may grow while the routine runs and starts others. That moves the unique_ptrs but
    // not the records, so this reference stays good.
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    const RoutineId id = s.id;
    resume(s);
    return id;
}

// Continues at the innermost coroutine, but the routine counts as finished only when the root is
// done. A stop that arrives while it runs only sets the dead flag; the destruction then happens
// here, after it has suspended.
void Scheduler::resume(RoutineState& state) {
    state.running = true;
    ++resumeDepth_;
    state.current.resume();
    --resumeDepth_;
    state.running = false;
    if (state.dead || state.root.done()) destroyState(state);
}

void Scheduler::destroyState(RoutineState& state) {
    state.dead = true;
    if (state.running) return;  // destroyed once it suspends
    if (state.root) {
        // The handle is emptied before destroy(), so a second call reached from destructors in the
        // coroutine finds no root and does nothing.
        Routine::CoHandle root = std::exchange(state.root, {});
        state.current = {};
        root.destroy();
    }
}

void Scheduler::stop(RoutineId id) {
    for (auto& s : routines_) {
        if (s->id == id && !s->dead) destroyState(*s);
    }
}

void Scheduler::stop(const Component& owner, std::string_view name) {
    for (auto& s : routines_) {
        if (!s->dead && s->owner.get() == &owner && s->name == name) destroyState(*s);
    }
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& s : routines_) {
        if (!s->dead && s->owner.get() == &owner) destroyState(*s);
    }
}

std::size_t Scheduler::routineCount() const {
    // Dead records stay in the list until compact() removes them, so they are left out of the
    // count.
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->dead; }));
}

bool Scheduler::isDue(const RoutineState& s) const {
    const RoutineWait& w = s.wait;
    // Comes before the kind of wait: even a target time already reached does not count until the
    // frame counter has passed the recorded frame.
    if (time_.frameCount() <= w.frame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::GameTime:
            return time_.time() + kEpsilon >= w.target;
        case RoutineWait::Kind::RealTime:
            return time_.unscaledTime() + kEpsilon >= w.target;
        case RoutineWait::Kind::Until:
            // A wait without a condition counts as fulfilled; otherwise the condition is asked
            // again on each pass that gets this far.
            return !w.until || w.until();
    }
    return true;
}

bool Scheduler::invoke(Component& owner, std::string_view operation, float delay, float period) {
    const TypeInfo* type = owner.type();
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (!op || op->argKind != Value::Kind::None) {
        Log::error("cannot invoke '", operation, "' on ", owner.gameObject().path(), ": ", owner.typeName(),
                   " has no such operation without argument");
        return false;
    }
    // A negative, infinite or NaN delay becomes 0, which means the next runDue() pass that
    // collects calls, not a call from here. A bad period becomes 0 and makes the call run once.
    if (!std::isfinite(delay) || delay < 0.0f) delay = 0.0f;
    if (!std::isfinite(period) || period < 0.0f) period = 0.0f;
    calls_.push_back(
        {Handle<Component>(&owner), std::string(operation), op, time_.time() + delay, period, false});
    return true;
}

// Only marks the entries. runDue() holds indexes into this list while it runs calls, and erasing
// here would shift them.
void Scheduler::cancelInvoke(const Component& owner, std::string_view operation) {
    for (DelayedCall& c : calls_) {
        if (c.owner.get() == &owner && c.operation == operation) c.cancelled = true;
    }
}

void Scheduler::cancelAllInvokes(const Component& owner) {
    for (DelayedCall& c : calls_) {
        if (c.owner.get() == &owner) c.cancelled = true;
    }
}

bool Scheduler::isInvoking(const Component& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner.get() == &owner && c.operation == operation;
    });
}

void Scheduler::runDue() {
    // Delayed calls: those due now, earliest first; calls made while running wait for a later pass.
    due_.clear();
    const double now = time_.time();
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (!calls_[i].cancelled && now + kEpsilon >= calls_[i].due) due_.push_back(i);
    }
    // Stable, so calls due at the same moment keep the order they were requested in: dues of 2.0,
    // 1.5 and 2.0 run as second, first, third.
    std::stable_sort(due_.begin(), due_.end(),
                     [this](std::size_t a, std::size_t b) { return calls_[a].due < calls_[b].due; });
    for (std::size_t i : due_) {
        // The list may grow while the call runs: keep what the call needs, not a reference into it.
        DelayedCall& listed = calls_[i];
        // An earlier call of this same pass may have cancelled this one.
        if (listed.cancelled) continue;
        const Handle<Component> ownerHandle = listed.owner;
        const OperationInfo* op = listed.op;
        Component* owner = ownerHandle.get();
        if (!owner) {
            listed.cancelled = true;
            continue;
        }
        // The entry is updated before the call, so the operation can cancel its own repetition or
        // invoke itself anew. Adding the period to the old due time avoids drift: due at 1.0 with
        // period 0.5 and run at 1.02, it is next due at 1.5. However late it is, it runs once per
        // pass.
        if (listed.period > 0.0f) {
            listed.due += listed.period;
        } else {
            listed.cancelled = true;
        }
        try {
            op->call(*owner, Value());
        } catch (const std::exception& e) {
            Log::error("delayed call '", calls_[i].operation, "' on ", owner->gameObject().path(),
                       " failed: ", e.what());
        }
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });

    // The count is taken first, so routines started during this loop, which have already run to
    // their first suspension, are not visited again in this pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        if (s.dead) continue;
        // The owner no longer exists, so the routine is ended without being resumed.
        if (!s.owner) {
            destroyState(s);
            continue;
        }
        if (isDue(s)) resume(s);
    }
    compact();
}

void Scheduler::compact() {
    // While a routine is being resumed, resume() still uses its record; recycling it now could
    // hand it to a new routine.
    if (resumeDepth_ > 0) return;
    // Ended records go to the spares, their name's room kept for the next routine; the others keep
    // their order.
    std::size_t kept = 0;
    for (std::unique_ptr<RoutineState>& s : routines_) {
        if (s->dead && !s->root) {
            s->owner = Handle<Component>();
            spare_.push_back(std::move(s));
        } else {
            // With A dead, B live, C dead and D live, B moves to slot 0 and D to slot 1, and the
            // resize to 2 drops the emptied pointers behind them.
            if (&routines_[kept] != &s) routines_[kept] = std::move(s);
            ++kept;
        }
    }
    routines_.resize(kept);
}

void Scheduler::clear() {
    for (auto& s : routines_) destroyState(*s);
    compact();
    calls_.clear();
}

}  // namespace moto
