// The hinge joint's limits and its angle.
#include "platform/physics/HingeJoint.h"

#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace moto {

// Holds the hinge's settings and hands them to the physics layer through limits(). A setter that
// accepts a change calls changed(), so the constraint is made again with the new values; the angle
// itself is read back from the world.
void HingeJoint::setUseLimits(bool use) {
    if (use == useLimits_) return;
    useLimits_ = use;
    changed();
}

void HingeJoint::setMinAngle(float degrees) {
    // NaN needs its own test, as it would pass both range comparisons.
    if (!std::isfinite(degrees) || degrees < -180.0f || degrees > 0.0f)
        return refuse("the smallest angle must be from -180 to 0 degrees");
    minAngle_ = degrees;
    changed();
}

void HingeJoint::setMaxAngle(float degrees) {
    if (!std::isfinite(degrees) || degrees < 0.0f || degrees > 180.0f)
        return refuse("the largest angle must be from 0 to 180 degrees");
    maxAngle_ = degrees;
    changed();
}

float HingeJoint::angle() const {
    const PhysicsWorld* world = physicsWorld();
    return world ? world->hingeAngle(*this) : 0.0f;
}

JointLimits HingeJoint::limits() const {
    JointLimits l;
    l.kind = JointLimits::Kind::Hinge;
    l.useLimits = useLimits_;
    l.minAngle = minAngle_;
    l.maxAngle = maxAngle_;
    return l;
}

}  // namespace moto
