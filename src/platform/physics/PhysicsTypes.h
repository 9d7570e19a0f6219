// Registers the physics components, their fields and operations by name.
#pragma once

namespace moto {

class Registry;

/// RigidBody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider, with their fields.
void registerPhysicsTypes(Registry& registry);

}  // namespace moto
