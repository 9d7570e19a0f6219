// A ball joint with a cone of swing and a limited twist, like a shoulder, a hip or the neck.
#pragma once

#include "platform/physics/Joint.h"

namespace moto {

/// The axis may swing away from where it was when the joint was made by up to `swing1` degrees
/// towards the secondary axis and `swing2` towards the third axis (an elliptic cone), and the body
/// may turn about the axis by up to `twist` degrees either way.
class ConeTwistJoint final : public Joint {
public:
    float swing1() const { return swing1_; }
    float swing2() const { return swing2_; }
    float twist() const { return twist_; }
    /// 0 .. 180; anything else is refused with a log line.
    void setSwing1(float degrees);
    void setSwing2(float degrees);
    void setTwist(float degrees);

    JointLimits limits() const override;

private:
    bool accept(float degrees, const char* what) const;

    float swing1_ = 45.0f;
    float swing2_ = 45.0f;
    float twist_ = 45.0f;
};

}  // namespace moto
