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

private:
    WheelContact front_;
    WheelContact rear_;
};

}  // namespace moto
