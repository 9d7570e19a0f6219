// The swing: the angle lives in tempZValue and reaches the object only while it lies strictly
// between the ends, so a start outside them (the platform reports 0 to 360) swings in from there.
#include "riding/Limit_rotation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "riding/CheckedNumber.h"

#include <algorithm>

namespace moto {

// Swings the object between two angles by easing a stored angle toward one end and flipping
// isRotateRight near it. onStarted seeds that angle from the chosen axis, the last of X, Y and Z
// winning when several are set, and onFrameStep then moves it and copies it to each chosen axis.
// The object's own rotation is never read back into the swing, so changes made elsewhere to a
// swinging axis are overwritten.
void Limit_rotation::onStarted() {
    isRotateRight = false;
    const glm::vec3 angles = transform().localEulerAngles();
    if (X) tempZValue = angles.x;
    if (Y) tempZValue = angles.y;
    if (Z) tempZValue = angles.z;
    if (MinRotationValue >= MaxRotationValue) {
        Log::warn("Limit_rotation on ", gameObject().path(), ": MinRotationValue ", MinRotationValue,
                  " is not below MaxRotationValue ", MaxRotationValue, "; the piece will not swing");
    }
}

void Limit_rotation::onFrameStep() {
    tempAngle = transform().localEulerAngles();
    // Capped at 1 so that a long frame lands on the end instead of beyond it.
    const float fraction = std::min(SpeedValue * time().deltaTime(), 1.0f);
    if (isRotateRight) {
        tempZValue += (MinRotationValue - tempZValue) * fraction;
        if (tempZValue < MinRotationValue + wait) isRotateRight = false;
    } else {
        tempZValue += (MaxRotationValue - tempZValue) * fraction;
        // With ends -30 and 30, wait 5 and a fraction of 0.04, a start at 350 moves to 337.2,
        // which is already above 25, so the swing heads for -30 at once and is first written below
        // 30.
        if (tempZValue > MaxRotationValue - wait) isRotateRight = true;
    }
    if (tempZValue <= MinRotationValue || tempZValue >= MaxRotationValue) return;
    if (X) tempAngle.x = tempZValue;
    if (Y) tempAngle.y = tempZValue;
    if (Z) tempAngle.z = tempZValue;
    transform().setLocalEulerAngles(tempAngle);
}

void Limit_rotation::registerType(Registry& registry) {
    auto type = registry.add<Limit_rotation>("Limit_rotation");
    type.field("X", &Limit_rotation::X).field("Y", &Limit_rotation::Y).field("Z", &Limit_rotation::Z);
    checkedField<NumberRule::Finite>(type, "MinRotationValue", &Limit_rotation::MinRotationValue);
    checkedField<NumberRule::Finite>(type, "MaxRotationValue", &Limit_rotation::MaxRotationValue);
    // A negative speed would make the fraction negative and drive the angle away from its end.
    checkedField<NumberRule::NotNegative>(type, "SpeedValue", &Limit_rotation::SpeedValue);
    checkedField<NumberRule::NotNegative>(type, "wait", &Limit_rotation::wait);
    type.field("isRotateRight", &Limit_rotation::isRotateRight);
    checkedField<NumberRule::Finite>(type, "tempAngle", &Limit_rotation::tempAngle);
    checkedField<NumberRule::Finite>(type, "tempZValue", &Limit_rotation::tempZValue);
}

}  // namespace moto
