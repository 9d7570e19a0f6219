// Inside the physics layer only: a body's own shape tested for room at a pose and swept along a path.
#pragma once

#include "platform/physics/PhysicsRecords.h"

#include <optional>

namespace moto {

class BulletWorld;

/// Only other bodies' solid shapes count (dynamic or kinematic: a lift, a pendulum, a barrel, a
/// thrown rider); static colliders, trigger volumes and bodies the world keeps from colliding with
/// this one do not. The body's own collision object is left out wherever it is. Every shape must be current
/// (the caller syncs first).
class ShapeCaster {
public:
    /// The body's solid shape placed at `pose` sinks more than `slop` metres into another body.
    static bool overlaps(BulletWorld& bullet, const BodyRecord& body, const btTransform& pose, float slop);
    /// How far along from `from` to `to` (0..1) the body's solid shape first touches another
    /// body; none when it gets through. Shapes that are not convex (meshes) are not swept.
    static std::optional<float> sweep(BulletWorld& bullet, const BodyRecord& body, const btTransform& from,
                                      const btTransform& to);
};

}  // namespace moto
