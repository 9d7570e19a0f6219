// The physics of a two-wheeled bike on one rigid body: wheel rays, springs, grip, drive and balance.
#pragma once

#include "platform/vehicles/BikeHandling.h"

#include <glm/glm.hpp>

namespace moto {

class PhysicsWorld;
class RigidBody;

/// What the rider asks of the chassis for one physics step, already gated by the controller.
struct ChassisCommand {
    /// Newtons on the rear wheel along its heading: forward above 0, reverse below.
    float drive = 0.0f;
    /// 0..1 of the brake force on both wheels.
    float brake = 0.0f;
    bool handBrake = false;
    /// Front wheel angle in degrees, right positive.
    float steerAngle = 0.0f;
    /// Lean wanted, degrees, right positive.
    float lean = 0.0f;
    /// Off while crashed: the bike is left to fall over.
    bool balance = true;
    /// Lift the front wheel (hard throttle at low speed).
    bool wheelie = false;
};

struct WheelContact {
    bool grounded = false;
    /// 0 (fully out) to 1 (fully in).
    float compression = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// From the wheel's mount down to the ground, metres; 0 in the air.
    float distance = 0.0f;
};

/// One per controller; holds no pointers between steps.
class TwoWheelChassis {
public:
    /// Casts both wheel rays and applies every force and torque of one step to `body`.
    void step(RigidBody& body, PhysicsWorld& world, const BikeHandling& handling,
              const ChassisCommand& command, float dt);

    const WheelContact& front() const { return front_; }
    const WheelContact& rear() const { return rear_; }
    bool anyGrounded() const { return front_.grounded || rear_.grounded; }
    /// The front wheel's angle of the last step, degrees, right positive.
    float steerAngle() const { return steerAngle_; }
    /// Metres each wheel has rolled forward since the chassis was made (rolling back counts down).
    /// On the ground a wheel rolls with the road under it, a locked rear wheel not at all; in the
    /// air it keeps turning at its last pace, slowing a little.
    double frontRolled() const { return frontRoll_.distance; }
    double rearRolled() const { return rearRoll_.distance; }
    /// The rear wheel slides: locked by the hand brake on the ground.
    bool rearLocked() const { return rearLocked_; }

private:
    struct Roll {
        double distance = 0.0;
        float pace = 0.0f;  // metres per second
    };

    WheelContact front_;
    WheelContact rear_;
    Roll frontRoll_;
    Roll rearRoll_;
    float steerAngle_ = 0.0f;
    bool rearLocked_ = false;
};

}  // namespace moto
