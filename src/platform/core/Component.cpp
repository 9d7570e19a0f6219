// Component helpers that reach the engine: enabling, routines, delayed calls.
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace moto {

// Passes a component's requests on to the engine of its game object: enabling goes to the engine
// itself, routines and delayed calls to its scheduler, with the component as their owner. The
// engine is reached through gameObject_, so these helpers need a component that is already
// attached to an object.
Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

Engine& Component::engine() const {
    return gameObject_->engine();
}

const Time& Component::time() const {
    return engine().time();
}

void Component::setEnabled(bool enabled) {
    // Setting the same value again must not reach the engine, which answers a change with hooks.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().componentEnabledChanged(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

std::string Component::typeName() const {
    return type_ ? type_->name : std::string("Component");
}

RoutineId Component::startRoutine(Routine routine) {
    // A routine started without a name is registered under an empty one; the returned id is the
    // way to stop it alone.
    return startRoutine({}, std::move(routine));
}

RoutineId Component::startRoutine(std::string_view name, Routine routine) {
    return engine().scheduler().start(*this, name, std::move(routine));
}

void Component::stopRoutine(std::string_view name) {
    engine().scheduler().stop(*this, name);
}

void Component::stopRoutine(RoutineId id) {
    engine().scheduler().stop(id);
}

void Component::stopAllRoutines() {
    engine().scheduler().stopAll(*this);
}

void Component::invoke(std::string_view operation, float delay) {
    // The zero period is what sets a single call apart from invokeRepeating().
    engine().scheduler().invoke(*this, operation, delay, 0.0f);
}

void Component::invokeRepeating(std::string_view operation, float delay, float period) {
    engine().scheduler().invoke(*this, operation, delay, period);
}

void Component::cancelInvoke(std::string_view operation) {
    engine().scheduler().cancelInvoke(*this, operation);
}

void Component::cancelInvoke() {
    engine().scheduler().cancelAllInvokes(*this);
}

bool Component::isInvoking(std::string_view operation) const {
    return engine().scheduler().isInvoking(*this, operation);
}

}  // namespace moto
