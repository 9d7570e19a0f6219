// The main-collider test shared by the speed zones and the carrying tyre.
#include "riding/MainCollider.h"

#include "platform/physics/Collider.h"
#include "platform/vehicles/MotorbikeController.h"

namespace moto {

MotorbikeController* mainColliderBike(const Collider& collider) {
    if (!collider.compareTag("Player")) return nullptr;
    return collider.getComponent<MotorbikeController>();
}

}  // namespace moto
