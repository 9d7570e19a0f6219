// The second motorcycle controller: km/h speed, steering and throttle from the riding buttons.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/vehicles/BikeHandling.h"
#include "platform/vehicles/RideVehicle.h"
#include "platform/vehicles/TwoWheelChassis.h"

#include <string>
#include <vector>

namespace moto {

class AudioSource;
class GameObject;
class RigidBody;

/// Needs a RigidBody on its object. Reads gas, back, left and right of the scene's riding-button
/// panel every frame when there is one. Registered as "StuntMotorcycleController" with the fields
/// speed, grounded, currentGear, reversing (read only), steerInput, throttleInput, crashed,
/// handling, engineSound and cameraViews.
class StuntMotorcycleController final : public Component, public RideVehicle {
public:
    /// -1 (left) .. +1 (right) and -1 .. 1; zeroed while crashed.
    float steerInput = 0.0f;
    float throttleInput = 0.0f;
    bool crashed = false;
    /// assets/vehicles/<handling>.json; empty keeps the defaults.
    std::string handling;
    /// Speed reading (metres per second x 2.7) above which the engine does not drive; the
    /// handling file's at creation, moved by the speed zones.
    float limitForwardSpeed = 0.0f;
    /// Optional looping engine sound, its pitch rising with the speed.
    Handle<AudioSource> engineSound;
    /// Fixed camera views of this bike, after the chase view.
    std::vector<Handle<GameObject>> cameraViews;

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

    float rideSpeedKmh() const override { return speed_; }
    bool rideGrounded() const override { return grounded(); }
    int rideGear() const override { return currentGear_; }
    bool rideReversing() const override { return reversing_; }
    bool rideCrashed() const override { return crashed; }
    float rideSteer() const override { return steer_; }
    const BikeHandling& rideHandling() const override { return handling_; }
    RigidBody* rideBody() const override { return rigidBody(); }
    Component& rideComponent() override { return *this; }
    const Component& rideComponent() const override { return *this; }
    const std::vector<Handle<GameObject>>& rideViews() const override { return cameraViews; }
    void setRideEngineSound(bool on) override;
    void raiseRideLimit(float by) override { limitForwardSpeed += by; }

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
