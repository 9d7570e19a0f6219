// The main-collider test shared by the speed zones and the carrying tyre.
#include "riding/MainCollider.h"

#include "platform/physics/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/vehicles/RideVehicle.h"

namespace moto {

RideVehicle* mainColliderBike(const Collider& collider) {
    if (!collider.compareTag("Player")) return nullptr;
    return RideVehicle::on(collider.gameObject());
}

}  // namespace moto
