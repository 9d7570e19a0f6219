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

Scheduler::~Scheduler() {
    clear();
}

RoutineId Scheduler::start(Component& owner, std::string name, Routine routine) {
    Routine::CoHandle h = routine.release();
    if (!h) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        Log::error("routine '", name, "' not started: ", owner.gameObject().path(), " is not active");
        h.destroy();
        return 0;
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = Handle<Component>(&owner);
    state->name = std::move(name);
    state->root = h;
    state->current = h;
    state->time = &time_;
    h.promise().state = state.get();
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    const RoutineId id = s.id;
    resume(s);
    return id;
}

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
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->dead; }));
}

bool Scheduler::isDue(const RoutineState& s) const {
    const RoutineWait& w = s.wait;
    if (time_.frameCount() <= w.frame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::GameTime:
            return time_.time() + kEpsilon >= w.target;
        case RoutineWait::Kind::RealTime:
            return time_.unscaledTime() + kEpsilon >= w.target;
        case RoutineWait::Kind::Until:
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
    if (!std::isfinite(delay) || delay < 0.0f) delay = 0.0f;
    if (!std::isfinite(period) || period < 0.0f) period = 0.0f;
    calls_.push_back(
        {Handle<Component>(&owner), std::string(operation), op, time_.time() + delay, period, false});
    return true;
}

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
    std::vector<std::size_t> due;
    const double now = time_.time();
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (!calls_[i].cancelled && now + kEpsilon >= calls_[i].due) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(),
                     [this](std::size_t a, std::size_t b) { return calls_[a].due < calls_[b].due; });
    for (std::size_t i : due) {
        DelayedCall call = calls_[i];  // the list may grow while the call runs
        if (call.cancelled) continue;
        Component* owner = call.owner.get();
        if (!owner) {
            calls_[i].cancelled = true;
            continue;
        }
        if (call.period > 0.0f) {
            calls_[i].due = call.due + call.period;
        } else {
            calls_[i].cancelled = true;
        }
        try {
            call.op->call(*owner, Value());
        } catch (const std::exception& e) {
            Log::error("delayed call '", call.operation, "' on ", owner->gameObject().path(),
                       " failed: ", e.what());
        }
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });

    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        if (s.dead) continue;
        if (!s.owner) {
            destroyState(s);
            continue;
        }
        if (isDue(s)) resume(s);
    }
    compact();
}

void Scheduler::compact() {
    if (resumeDepth_ > 0) return;
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return s->dead && !s->root; });
}

void Scheduler::clear() {
    for (auto& s : routines_) destroyState(*s);
    compact();
    calls_.clear();
}

}  // namespace moto
