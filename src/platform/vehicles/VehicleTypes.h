// Registers the vehicle components, their fields and operations by name.
#pragma once

namespace moto {

class Registry;

/// MotorbikeController, BikeCameraRig and StuntMotorcycleController, with their fields.
void registerVehicleTypes(Registry& registry);

}  // namespace moto
