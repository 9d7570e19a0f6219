// The checkpoint's speed zone: up by the increment on the way in, down by it on the way out.
#include "riding/SpeedCheckPoint.h"

#include "platform/physics/Collider.h"
#include "platform/vehicles/RideVehicle.h"
#include "riding/CheckedNumber.h"
#include "riding/MainCollider.h"

namespace moto {

void SpeedCheckPoint::onTriggerEnter(Collider& other) {
    if (RideVehicle* bike = mainColliderBike(other)) bike->raiseRideLimit(SpeedIncrement);
}

void SpeedCheckPoint::onTriggerExit(Collider& other) {
    if (RideVehicle* bike = mainColliderBike(other)) bike->raiseRideLimit(-SpeedIncrement);
}

void SpeedCheckPoint::registerType(Registry& registry) {
    auto type = registry.add<SpeedCheckPoint>("SpeedCheckPoint");
    checkedField<NumberRule::Finite>(type, "SpeedIncrement", &SpeedCheckPoint::SpeedIncrement);
}

}  // namespace moto
