// The boost zone: the limit goes up on the way in and down by the same amount on the way out.
#include "riding/BoostCarSpeed.h"

#include "platform/physics/Collider.h"
#include "platform/vehicles/RideVehicle.h"
#include "riding/CheckedNumber.h"
#include "riding/MainCollider.h"

namespace moto {

void BoostCarSpeed::onTriggerEnter(Collider& other) {
    if (RideVehicle* bike = mainColliderBike(other)) bike->raiseRideLimit(EngineTorqueIncrementValue);
}

void BoostCarSpeed::onTriggerExit(Collider& other) {
    if (RideVehicle* bike = mainColliderBike(other)) bike->raiseRideLimit(-EngineTorqueIncrementValue);
}

void BoostCarSpeed::registerType(Registry& registry) {
    auto type = registry.add<BoostCarSpeed>("BoostCarSpeed");
    type.field("IsEngineTorque", &BoostCarSpeed::IsEngineTorque);
    // A negative increment makes a slow zone; it is taken back on the way out all the same.
    checkedField<NumberRule::Finite>(type, "EngineTorqueIncrementValue",
                                     &BoostCarSpeed::EngineTorqueIncrementValue);
}

}  // namespace moto
