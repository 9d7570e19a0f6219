// Ray casts that look past the vehicle's own colliders (its frame, its rider, its parts).
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <glm/glm.hpp>

#include <optional>

namespace moto {

class GameObject;

/// The nearest solid surface (triggers left out) along the ray within `length` that belongs
/// neither to `self` nor to its children; the distance is from `origin`.
std::optional<RaycastHit> castPastSelf(PhysicsWorld& world, const GameObject& self, glm::vec3 origin,
                                       const glm::vec3& direction, float length);

}  // namespace moto
