// Which collider counts as the bike itself for the track pieces that change or carry it.
#pragma once

namespace moto {

class Collider;
class RideVehicle;

/// The bike's controller (of either kind) when `collider` is its main collider: tagged "Player" and on the object
/// that carries the controller. Wheel and rider colliders on child objects give null.
RideVehicle* mainColliderBike(const Collider& collider);

}  // namespace moto
