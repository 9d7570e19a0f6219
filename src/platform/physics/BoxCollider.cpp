// The box collider's size and shape.
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace moto {

// Keeps three edge lengths and passes them on unscaled as a box shape; one bad edge refuses the
// whole vector, so size_ never changes in part.
void BoxCollider::setSize(const glm::vec3& size) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(size[i]) || size[i] <= 0.0f) return refuse("a size edge", size[i]);
    }
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

}  // namespace moto
