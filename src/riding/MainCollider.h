// Which collider counts as the bike itself for the track pieces that change or carry it.
#pragma once

namespace moto {

class Collider;
class MotorbikeController;

/// The bike's controller when `collider` is its main collider: tagged "Player" and on the object
/// that carries the controller. Wheel and rider colliders on child objects give null.
MotorbikeController* mainColliderBike(const Collider& collider);

}  // namespace moto
