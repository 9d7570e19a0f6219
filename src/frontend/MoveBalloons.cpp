// The balloon sweep: clamped into range at start, then towards one end and back.
#include "frontend/MoveBalloons.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace moto {
namespace {

// Sweeps a local position between Min and Max on the chosen axes. The start step clamps the
// position into the range, which sweep relies on. Each frame then moves x before z, and both read
// and flip the one isforward flag.
float moveTowards(float from, float to, float maxStep) {
    // Landing exactly on the target lets sweep see the end: 9.8 towards 10 with step 0.5 gives 10,
    // not 10.3.
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

}  // namespace

void MoveBalloons::onStarted() {
    glm::vec3 p = transform().localPosition();
    if (MoveOnX) p.x = std::min(std::max(p.x, Min), Max);
    if (MoveOnZ) p.z = std::min(std::max(p.z, Min), Max);
    transform().setLocalPosition(p);
}

float MoveBalloons::sweep(float v, float step) {
    if (v >= Min && isforward) {
        v = moveTowards(v, Max, step);
        if (v >= Max) isforward = false;
    } else if (v <= Max) {
        // After the turn at 10, the next step of 0.5 comes here and gives 9.5.
        v = moveTowards(v, Min, step);
        if (v <= Min) isforward = true;
    }
    return v;
}

void MoveBalloons::onFrameStep() {
    temp = transform().localPosition();
    const float step = time().deltaTime() * Speed;
    if (MoveOnX) temp.x = sweep(temp.x, step);
    if (MoveOnZ) temp.z = sweep(temp.z, step);
    transform().setLocalPosition(temp);
}

void MoveBalloons::registerType(Registry& registry) {
    registry.add<MoveBalloons>("MoveBalloons")
        .field("MoveOnX", &MoveBalloons::MoveOnX)
        .field("MoveOnY", &MoveBalloons::MoveOnY)
        .field("MoveOnZ", &MoveBalloons::MoveOnZ)
        .field("Min", &MoveBalloons::Min)
        .field("Max", &MoveBalloons::Max)
        .field("Speed", &MoveBalloons::Speed)
        .field("isforward", &MoveBalloons::isforward)
        .field("temp", &MoveBalloons::temp);
}

}  // namespace moto
