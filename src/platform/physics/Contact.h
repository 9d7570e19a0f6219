// What a component's contact hook receives when a touch between two colliders begins.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace moto {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    /// Points away from the other collider, toward this one.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Negative while the shapes overlap.
    float separation = 0.0f;
};

/// The pointers are valid during the hook only; keep a Handle to hold on to either side.
struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    /// The other collider's rigid body; null for a static collider.
    RigidBody* otherRigidBody = nullptr;
    /// The first point of the touch, with its normal (away from the other collider).
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Velocity of the other side relative to this one at the touch, taken before the step resolved it.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> points;

    GameObject& otherObject() const;
};

}  // namespace moto
