// A capsule collider: radius, height end to end, the axis it lies along, and a centre.
#pragma once

#include "platform/physics/Collider.h"

namespace moto {

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// End to end, caps included; a height below twice the radius makes a sphere.
    float height() const { return height_; }
    void setHeight(float height);
    /// 0 along x, 1 along y, 2 along z.
    int direction() const { return direction_; }
    void setDirection(int direction);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace moto
