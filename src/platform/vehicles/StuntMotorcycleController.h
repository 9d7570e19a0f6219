// The second motorcycle controller: km/h speed, steering and throttle from the riding buttons.
#pragma once

#include "platform/core/Component.h"
#include "platform/vehicles/BikeHandling.h"
#include "platform/vehicles/TwoWheelChassis.h"

#include <string>

namespace moto {

class RigidBody;

/// Needs a RigidBody on its object. Reads gas, back, left and right of the scene's riding-button
/// panel every frame when there is one. Registered as "StuntMotorcycleController" with the fields
/// speed, grounded, currentGear, reversing (read only), steerInput, throttleInput, crashed and
/// handling.
class StuntMotorcycleController final : public Component {
public:
    /// -1 (left) .. +1 (right) and -1 .. 1; zeroed while crashed.
    float steerInput = 0.0f;
    float throttleInput = 0.0f;
    bool crashed = false;
    /// assets/vehicles/<handling>.json; empty keeps the defaults.
    std::string handling;

    /// Body speed in km/h (metres per second x 3.6), never negative.
    float speed() const { return speed_; }
    /// The rear wheel touches the ground.
    bool grounded() const { return chassis_.rear().grounded; }
    int currentGear() const { return currentGear_; }
    bool reversing() const { return reversing_; }
    RigidBody* rigidBody() const;
    /// The values read from the handling file.
    const BikeHandling& bikeHandling() const { return handling_; }
    const TwoWheelChassis& chassis() const { return chassis_; }

    void onCreated() override;
    void onStarted() override;
    void onFrameStep() override;
    void onPhysicsStep() override;

private:
    BikeHandling handling_;
    TwoWheelChassis chassis_;
    float speed_ = 0.0f;
    float steer_ = 0.0f;
    int currentGear_ = 0;
    bool reversing_ = false;
};

}  // namespace moto
