// Ray casts past the vehicle's own colliders: cast, and start again just beyond each own hit.
#include "platform/vehicles/VehicleRays.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace moto {

// Repeats the ray cast from just beyond each hit on the vehicle itself until it meets something
// foreign or runs out of length, and reports no hit after four casts.
std::optional<RaycastHit> castPastSelf(PhysicsWorld& world, const GameObject& self, glm::vec3 origin,
                                       const glm::vec3& direction, float length) {
    const float dirLength = glm::length(direction);
    // The negated comparison turns away a NaN length as well as zero and negative ones.
    if (dirLength < 1e-6f || !(length > 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / dirLength;
    RayQuery q;
    q.direction = dir;
    q.hitTriggers = false;
    float travelled = 0.0f;
    for (int i = 0; i < 4 && travelled < length; ++i) {
        q.origin = origin;
        q.maxDistance = length - travelled;
        std::optional<RaycastHit> hit = world.raycast(q);
        if (!hit) return std::nullopt;
        const GameObject& o = hit->collider->gameObject();
        const bool own =
            &o == &self || o.isChildOf(self) || (hit->rigidBody && &hit->rigidBody->gameObject() == &self);
        if (!own) {
            // The hit is measured from the moved origin: an own hit at 0.20 moves the start by
            // 0.21, so a road 0.30 further on is returned as 0.51.
            hit->distance += travelled;
            return hit;
        }
        const float skip = hit->distance + 0.01f;
        travelled += skip;
        origin += dir * skip;
    }
    return std::nullopt;
}

}  // namespace moto
