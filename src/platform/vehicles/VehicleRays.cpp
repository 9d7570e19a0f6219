// Ray casts past the vehicle's own colliders: one cast that leaves them out.
#include "platform/vehicles/VehicleRays.h"

namespace moto {

std::optional<RaycastHit> castPastSelf(PhysicsWorld& world, const GameObject& self, glm::vec3 origin,
                                       const glm::vec3& direction, float length) {
    if (glm::length(direction) < 1e-6f || !(length > 0.0f)) return std::nullopt;
    RayQuery q;
    q.origin = origin;
    q.direction = direction;
    q.maxDistance = length;
    q.hitTriggers = false;
    q.lookPast = &self;
    return world.raycast(q);
}

}  // namespace moto
