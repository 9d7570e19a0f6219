// A figure of jointed bodies that rides on a vehicle: its bones never collide with the vehicle's body.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class RigidBody;

/// On the root of a figure whose bones carry rigid bodies, colliders and joints. While the bones
/// are kinematic the figure follows its animation; made dynamic they fall as a ragdoll, with the
/// velocity they moved at. Sitting on a vehicle, the figure's colliders overlap the vehicle's, so
/// the bones and the vehicle's body are kept from colliding with each other at all.
class Ragdoll final : public Component {
public:
    /// The body the figure sits on; when unset, the nearest rigid body above this object when the
    /// ragdoll is enabled.
    Handle<RigidBody> vehicle;

    /// The bodies of the bones, this object's own included.
    int boneCount() const;

    void onEnabled() override;
};

}  // namespace moto
