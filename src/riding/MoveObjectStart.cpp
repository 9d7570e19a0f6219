// The obstacle starter: every collider tagged "Player" switches, so a bike's body and wheels
// each switch the same component on entering and off leaving.
#include "riding/MoveObjectStart.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneReferences.h"
#include "platform/physics/Collider.h"

namespace moto {
namespace {

/// The registered type that the obstacle's tag names. The pendulum's swing is a stored clip played
/// by its animator, found by name like the others so that riding needs no animation header.
const char* motionTypeOf(const GameObject& object) {
    if (object.compareTag("tyre")) return "RotateObject";
    if (object.compareTag("pendolum")) return "Animator";
    if (object.compareTag("lifter")) return "CarLifter";
    return nullptr;
}

}  // namespace

Component* MoveObjectStart::obstacleMotion() const {
    GameObject* obstacle = MovingObject.get();
    const char* typeName = obstacle ? motionTypeOf(*obstacle) : nullptr;
    const TypeInfo* type = typeName ? Registry::global().find(typeName) : nullptr;
    if (!type || !type->isInstance) return nullptr;
    for (const auto& c : obstacle->components()) {
        if (type->isInstance(*c)) return c.get();
    }
    return nullptr;
}

void MoveObjectStart::onStarted() {
    if (reportUnsetReferences(*this) > 0) return;
    const GameObject& obstacle = *MovingObject;
    const char* needed = motionTypeOf(obstacle);
    if (!needed) {
        Log::error("MoveObjectStart on ", gameObject().path(), ": MovingObject ", obstacle.path(),
                   " is tagged \"", obstacle.tag(),
                   "\", which names no moving obstacle (tyre, pendolum, lifter); it never moves");
    } else if (!obstacleMotion()) {
        Log::error("MoveObjectStart on ", gameObject().path(), ": MovingObject ", obstacle.path(),
                   " is tagged \"", obstacle.tag(), "\" but has no ", needed, "; it never moves");
    }
}

void MoveObjectStart::onTriggerEnter(Collider& other) {
    switchObstacle(other, true);
}

void MoveObjectStart::onTriggerExit(Collider& other) {
    switchObstacle(other, false);
}

void MoveObjectStart::switchObstacle(Collider& other, bool on) {
    if (!other.compareTag("Player")) return;
    if (Component* motion = obstacleMotion()) motion->setEnabled(on);
}

void MoveObjectStart::registerType(Registry& registry) {
    registry.add<MoveObjectStart>("MoveObjectStart").field("MovingObject", &MoveObjectStart::MovingObject);
}

}  // namespace moto
