// What the ride (gameplay controller, HUD, chase camera) reads and asks of the bike, whichever
// controller drives it.
#pragma once

#include "platform/core/Handle.h"

#include <vector>

namespace moto {

struct BikeHandling;
class Component;
class Engine;
class GameObject;
class RigidBody;
class Transform;

/// How the rider's input reaches the controller.
enum class ControlMode { Touch = 1, Tilt = 2, Keyboard = 3 };

/// Implemented by each bike controller component. The operations a controller has no use for
/// (engine sounds, the hand brake, tilt steering) do nothing on it.
class RideVehicle {
public:
    virtual ~RideVehicle() = default;

    /// Body speed in km/h, never negative.
    virtual float rideSpeedKmh() const = 0;
    virtual bool rideGrounded() const = 0;
    /// 0 or less in neutral or reverse.
    virtual int rideGear() const = 0;
    virtual bool rideReversing() const = 0;
    virtual bool rideCrashed() const = 0;
    /// The smoothed steering, about -1 (left) .. +1 (right).
    virtual float rideSteer() const = 0;
    virtual const BikeHandling& rideHandling() const = 0;
    virtual RigidBody* rideBody() const = 0;
    /// The controller itself, to keep a handle to it.
    virtual Component& rideComponent() = 0;
    virtual const Component& rideComponent() const = 0;
    /// The visible body's transform (the frame the bike's bounds are measured in).
    virtual const Transform& rideShape() const;
    /// Fixed camera views of this bike, after the chase view.
    virtual const std::vector<Handle<GameObject>>& rideViews() const;

    virtual void setRideEngineSound(bool) {}
    /// Holds the bike still for the current frame (a fade over a put-back bike).
    virtual void holdRideBrake() {}
    virtual void setRideControlMode(ControlMode) {}
    /// Moves the speed reading above which the engine does not drive (a speed zone's change).
    virtual void raiseRideLimit(float by) = 0;

    GameObject& rideObject();
    const GameObject& rideObject() const;

    /// The bike controller on `object`, if any (a bike carries one).
    static RideVehicle* on(const GameObject& object);
    /// Every active bike controller of the loaded scenes.
    static std::vector<RideVehicle*> active(const Engine& engine);
};

}  // namespace moto
