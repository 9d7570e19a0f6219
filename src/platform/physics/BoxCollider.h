// A box collider: edge lengths and a centre.
#pragma once

#include "platform/physics/Collider.h"

namespace moto {

class BoxCollider final : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    /// Every edge longer than 0; anything else is refused with a log line.
    void setSize(const glm::vec3& size);

    ColliderShape shape() const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace moto
