// The spinning piece: x, then y, then z, each about the object's own axis as it stands after the last.
#include "riding/RotateObject.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "riding/CheckedNumber.h"

namespace moto {

void RotateObject::onFrameStep() {
    if (IsInUpdate) turn(time().deltaTime());
}

void RotateObject::onPhysicsStep() {
    if (IsInPhysicsStep) turn(time().deltaTime());
}

void RotateObject::turn(float seconds) {
    const float degrees = speed * seconds;
    Transform& t = transform();
    if (Xaxis) t.rotate({degrees, 0.0f, 0.0f});
    if (Yaxis) t.rotate({0.0f, degrees, 0.0f});
    if (Zaxis) t.rotate({0.0f, 0.0f, degrees});
}

void RotateObject::registerType(Registry& registry) {
    auto type = registry.add<RotateObject>("RotateObject");
    type.field("Xaxis", &RotateObject::Xaxis)
        .field("Yaxis", &RotateObject::Yaxis)
        .field("Zaxis", &RotateObject::Zaxis)
        .field("IsInUpdate", &RotateObject::IsInUpdate)
        .field("IsInPhysicsStep", &RotateObject::IsInPhysicsStep);
    checkedField<NumberRule::Finite>(type, "speed", &RotateObject::speed);
}

}  // namespace moto
