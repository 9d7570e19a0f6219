// Shared defaults and look-ups of the bike controllers' common face.
#include "platform/vehicles/RideVehicle.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace moto {

const Transform& RideVehicle::rideShape() const {
    return rideComponent().transform();
}

const std::vector<Handle<GameObject>>& RideVehicle::rideViews() const {
    static const std::vector<Handle<GameObject>> none;
    return none;
}

GameObject& RideVehicle::rideObject() {
    return rideComponent().gameObject();
}

const GameObject& RideVehicle::rideObject() const {
    return rideComponent().gameObject();
}

RideVehicle* RideVehicle::on(const GameObject& object) {
    // Read every frame: the first found, without gathering them all.
    return object.getComponent<RideVehicle>();
}

std::vector<RideVehicle*> RideVehicle::active(const Engine& engine) {
    return engine.findObjectsOfType<RideVehicle>();
}

}  // namespace moto
