// Inside the physics layer only: the nearest collider along a ray, with boxes measured exactly.
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <optional>

class btCollisionWorld;

namespace moto {

class RayCaster {
public:
    /// The query is checked by the caller; the world's bounds must be current.
    static std::optional<RaycastHit> cast(btCollisionWorld& world, const RayQuery& query);
};

}  // namespace moto
