// A sphere collider: a radius and a centre.
#pragma once

#include "platform/physics/Collider.h"

namespace moto {

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    /// Larger than 0; anything else is refused with a log line.
    void setRadius(float radius);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace moto
