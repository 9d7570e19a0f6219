// The cone-twist joint's swing and twist limits.
#include "platform/physics/ConeTwistJoint.h"

#include <cmath>
#include <string>

namespace moto {

// Keeps three limit angles that each have to pass accept(), so a refused value neither alters the
// limit nor marks the joint as changed. The angles leave limits() in degrees; ConstraintTable
// converts them to radians.
bool ConeTwistJoint::accept(float degrees, const char* what) const {
    if (std::isfinite(degrees) && degrees >= 0.0f && degrees <= 180.0f) return true;
    // The temporary string lives until refuse() returns, so the pointer is valid throughout the
    // call.
    refuse((std::string("the ") + what + " must be from 0 to 180 degrees").c_str());
    return false;
}

void ConeTwistJoint::setSwing1(float degrees) {
    if (!accept(degrees, "first swing")) return;
    swing1_ = degrees;
    changed();
}

void ConeTwistJoint::setSwing2(float degrees) {
    if (!accept(degrees, "second swing")) return;
    swing2_ = degrees;
    changed();
}

void ConeTwistJoint::setTwist(float degrees) {
    if (!accept(degrees, "twist")) return;
    twist_ = degrees;
    changed();
}

JointLimits ConeTwistJoint::limits() const {
    JointLimits l;
    l.kind = JointLimits::Kind::ConeTwist;
    l.swing1 = swing1_;
    l.swing2 = swing2_;
    l.twist = twist_;
    return l;
}

}  // namespace moto
