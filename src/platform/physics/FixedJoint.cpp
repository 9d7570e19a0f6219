// The fixed joint's limits: no freedom at all.
#include "platform/physics/FixedJoint.h"

namespace moto {

JointLimits FixedJoint::limits() const {
    return JointLimits{};
}

}  // namespace moto
