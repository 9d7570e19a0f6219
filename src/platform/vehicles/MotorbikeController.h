// The stunt bike's controller: rider input to throttle, brakes, steering and lean on a raycast chassis.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/TiltCalibration.h"
#include "platform/vehicles/BikeHandling.h"
#include "platform/vehicles/Gearbox.h"
#include "platform/vehicles/RideVehicle.h"
#include "platform/vehicles/TwoWheelChassis.h"

#include <string>
#include <vector>

namespace moto {

class AudioSource;
class GameObject;
class RigidBody;

/// Needs a RigidBody on its object (the chassis) and a collider for the frame; the wheels are
/// rays. Registered as "MotorbikeController" with these fields:
///   grounded, speed, steer, currentGear, rpm, reversing (read only); crash, mainBody,
///   limitForwardSpeed, cameraViews, controlMode, forwardAmount, backAmount, steerAmount, nitro,
///   handBrake, engineSoundOn, engineSound, landingSound, skidSound, windSound, handling;
///   rigidBody (read only).
/// Operations: EngineSoundOn, EngineSoundOff.
class MotorbikeController final : public Component, public RideVehicle {
public:
    /// What the scene sets up and other components read and change.
    struct Settings {
        /// The bike's visible body; the rider is parented to it.
        Handle<GameObject> mainBody;
        /// Speed reading above which the wheels are not driven.
        float limitForwardSpeed = 120.0f;
        /// Fixed camera views of this bike, after the chase view.
        std::vector<Handle<GameObject>> cameraViews;
        /// The handling file, assets/vehicles/<handling>.json; empty keeps the defaults.
        std::string handling;
    };
    Settings settings;

    ControlMode controlMode = ControlMode::Touch;
    /// 0..1; the throttle when it is not 0.
    float forwardAmount = 0.0f;
    /// -1..0; the throttle when the forward amount is 0; below 0 it brakes, then reverses.
    float backAmount = 0.0f;
    /// -1 (left) .. +1 (right); ignored in tilt mode.
    float steerAmount = 0.0f;
    /// Shapes the tilt reading in tilt mode, whatever feeds it (the sensor, the arrow keys, a stick).
    TiltCalibration tiltCalibration;
    bool nitro = false;
    bool handBrake = false;
    /// While set, rider input is ignored and the bike is left to fall over.
    bool crash = false;
    /// Optional looping engine sound whose pitch follows the revs and whose level follows the throttle.
    Handle<AudioSource> engineSound;
    /// Optional: its clip is played once on each landing, louder the harder the landing.
    Handle<AudioSource> landingSound;
    /// Optional looping sounds, started silent and raised while the hand brake skids the rear
    /// tyre and with the speed. Each source's volume in the scene is its full level.
    Handle<AudioSource> skidSound;
    Handle<AudioSource> windSound;

    bool grounded() const { return chassis_.anyGrounded(); }
    /// Body speed in metres per second x 2.7, never negative.
    float speed() const { return speed_; }
    /// The smoothed steering, about -1 .. +1.
    float steer() const { return steer_; }
    /// 0 in neutral, -1 in reverse, 1 and up while riding forward.
    int currentGear() const { return currentGear_; }
    /// The engine's revs, from the gear and the speed (Gearbox).
    float rpm() const { return gearbox_.currentRpm(); }
    bool reversing() const { return reversing_; }
    RigidBody* rigidBody() const;
    const BikeHandling& handling() const { return handling_; }
    const TwoWheelChassis& chassis() const { return chassis_; }

    bool engineSoundOn() const { return soundOn_; }
    void setEngineSound(bool on);
    void engineSoundOnOp() { setEngineSound(true); }
    void engineSoundOffOp() { setEngineSound(false); }

    /// Reads the handling file named in the settings again (at start it is read once).
    void reloadHandling();
    /// The speed reading's factor: metres per second to the reading.
    static constexpr float kSpeedFactor = 2.7f;

    float rideSpeedKmh() const override { return speed_ * 3.6f / kSpeedFactor; }
    bool rideGrounded() const override { return grounded(); }
    int rideGear() const override { return currentGear_; }
    bool rideReversing() const override { return reversing_; }
    bool rideCrashed() const override { return crash; }
    float rideSteer() const override { return steer_; }
    const BikeHandling& rideHandling() const override { return handling_; }
    RigidBody* rideBody() const override { return rigidBody(); }
    Component& rideComponent() override { return *this; }
    const Component& rideComponent() const override { return *this; }
    const Transform& rideShape() const override;
    const std::vector<Handle<GameObject>>& rideViews() const override { return settings.cameraViews; }
    void setRideEngineSound(bool on) override { setEngineSound(on); }
    void holdRideBrake() override { handBrake = true; }
    void setRideControlMode(ControlMode mode) override { controlMode = mode; }
    void raiseRideLimit(float by) override { settings.limitForwardSpeed += by; }

    void onCreated() override;
    void onStarted() override;
    void onFrameStep() override;
    void onPhysicsStep() override;

private:
    float throttle() const;
    void readKeyboard();
    void updateSound();
    void startLoops();

    struct SoundLevels {
        float engine = 1.0f;
        float skid = 1.0f;
        float wind = 1.0f;
    };

    BikeHandling handling_;
    Gearbox gearbox_{handling_};
    TwoWheelChassis chassis_;
    float speed_ = 0.0f;
    float steer_ = 0.0f;
    int currentGear_ = 0;
    int forwardGear_ = 1;
    bool reversing_ = false;
    /// Seconds since both wheels left the ground; 0 while one touches it.
    float airTime_ = 0.0f;
    /// The downward speed of a landing that has not been heard yet, metres per second.
    float landingToPlay_ = 0.0f;
    float load_ = 0.0f;
    float skid_ = 0.0f;
    SoundLevels fullLevels_;
    bool soundOn_ = true;
    bool warnedNoBody_ = false;
};

}  // namespace moto
