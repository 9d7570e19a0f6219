// A joint that holds its body to the connected body (or the world) as they were when it was made.
#pragma once

#include "platform/physics/Joint.h"

namespace moto {

class FixedJoint final : public Joint {
public:
    JointLimits limits() const override;
};

}  // namespace moto
