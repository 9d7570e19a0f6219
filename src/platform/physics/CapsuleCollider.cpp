// The capsule collider's radius, height, axis and shape.
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

namespace moto {

// Guards three numbers: a setter either refuses a bad value and keeps the old one, or stores it
// and reports the change for a rebuild.
void CapsuleCollider::setRadius(float radius) {
    if (!std::isfinite(radius) || radius <= 0.0f) return refuse("the radius", radius);
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!std::isfinite(height) || height <= 0.0f) return refuse("the height", height);
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    if (direction < 0 || direction > 2) return refuse("the direction", static_cast<float>(direction));
    direction_ = direction;
    shapeChanged();
}

// Radius and height are not checked against each other: radius 1 with height 1 leaves here as it
// is.
ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace moto
