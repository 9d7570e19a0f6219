// The sphere collider's radius and shape.
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace moto {

// Keeps the radius finite and above 0, leaving the old one when a value is refused, and describes
// the sphere without scale.
void SphereCollider::setRadius(float radius) {
    if (!std::isfinite(radius) || radius <= 0.0f) return refuse("the radius", radius);
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace moto
