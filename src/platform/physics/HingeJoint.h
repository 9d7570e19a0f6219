// A joint that lets its body turn about one axis only, like an elbow or a knee, within limits.
#pragma once

#include "platform/physics/Joint.h"

namespace moto {

/// Angles are the turn of this body about the axis, right-handed, in degrees from the pose the
/// joint was made in; the range must include 0.
class HingeJoint final : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use);
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }
    /// -180 .. 0 and 0 .. 180; anything else is refused with a log line.
    void setMinAngle(float degrees);
    void setMaxAngle(float degrees);
    /// The turn of this body about the axis now, degrees; 0 while the joint is not acting.
    float angle() const;

    JointLimits limits() const override;

private:
    bool useLimits_ = false;
    float minAngle_ = -90.0f;
    float maxAngle_ = 90.0f;
};

}  // namespace moto
