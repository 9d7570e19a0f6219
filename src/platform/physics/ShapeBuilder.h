// Inside the physics layer only: a collider's Bullet shape from its kind, size and its object's scale.
#pragma once

#include "platform/physics/PhysicsRecords.h"

namespace moto {

class ShapeBuilder {
public:
    /// Builds the record's shape; false, with one error line naming the collider, when it has no
    /// volume. `forBody` makes triangle meshes convex (a rigid body cannot collide with triangles).
    static bool build(ColliderRecord& record, bool forBody);
    /// The shape's world pose: the object's pose moved by the collider's centre.
    static btTransform leafWorld(const ColliderRecord& record);
};

}  // namespace moto
