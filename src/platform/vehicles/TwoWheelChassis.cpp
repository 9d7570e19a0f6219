// Raycast suspension: each wheel is a ray with a spring and damper; grip, drive and brakes act at
// the contact at the height of the centre of mass, and a balance torque leans the bike into turns.
#include "platform/vehicles/TwoWheelChassis.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/VehicleRays.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float signedAngleAbout(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    return std::atan2(glm::dot(glm::cross(from, to), axis), glm::dot(from, to));
}

glm::vec3 normalizedOr(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-4f ? v / len : fallback;
}

}  // namespace

void TwoWheelChassis::step(RigidBody& body, PhysicsWorld& world, const BikeHandling& h,
                           const ChassisCommand& cmd, float dt) {
    if (dt <= 0.0f) return;
    steerAngle_ = cmd.steerAngle;
    rearLocked_ = false;
    const glm::quat rot = body.rotation();
    const glm::vec3 pos = body.position();
    const glm::vec3 up = rot * kUp;
    const glm::vec3 fwd = rot * glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 right = rot * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 v = body.velocity();
    const glm::vec3 w = body.angularVelocity();
    const float mass = body.mass();
    const float wheelMass = mass * 0.5f;
    const float rideLength = h.suspensionTravel + h.wheelRadius;

    glm::vec3 normalSum{0.0f};
    const glm::vec3 frontHeading = glm::angleAxis(glm::radians(-cmd.steerAngle), up) * fwd;
    struct Wheel {
        WheelContact& contact;
        Roll& roll;
        glm::vec3 mount;
        glm::vec3 heading;
        bool driven;
    };
    for (Wheel wheel : {Wheel{front_, frontRoll_, h.frontWheel, frontHeading, false},
                        Wheel{rear_, rearRoll_, h.rearWheel, fwd, true}}) {
        WheelContact& c = wheel.contact;
        const glm::vec3 mount = pos + rot * wheel.mount;
        const std::optional<RaycastHit> hit = castPastSelf(world, body.gameObject(), mount, -up, rideLength);
        if (!hit) {
            c = WheelContact{};
            wheel.roll.pace *= std::max(0.0f, 1.0f - 0.3f * dt);
            wheel.roll.distance += static_cast<double>(wheel.roll.pace * dt);
            continue;
        }
        c.grounded = true;
        c.point = hit->point;
        c.normal = hit->normal;
        c.distance = hit->distance;
        const float squeeze = rideLength - hit->distance;
        c.compression = std::clamp(squeeze / h.suspensionTravel, 0.0f, 1.0f);
        normalSum += hit->normal;

        const glm::vec3 pointVelocity = v + glm::cross(w, hit->point - pos);
        // Past the spring's travel a stiff bump stop takes over, so hard landings and loops do
        // not put the frame on the road.
        const float bump = std::max(0.0f, squeeze - h.suspensionTravel) * h.bumpStopRate;
        const float load =
            std::max(0.0f, h.springRate * squeeze + bump - h.damperRate * glm::dot(pointVelocity, up));
        body.addForceAtPosition(up * load, hit->point);

        const glm::vec3 n = hit->normal;
        const glm::vec3 along = normalizedOr(wheel.heading - n * glm::dot(wheel.heading, n), fwd);
        const glm::vec3 side = glm::cross(along, n);
        const float vLong = glm::dot(pointVelocity, along);
        const float vLat = glm::dot(pointVelocity, side);
        const float maxGrip = h.friction * load;

        const bool sliding = cmd.handBrake && wheel.driven;
        // The tyre turns with the road under it, unless the hand brake holds it.
        wheel.roll.pace = sliding ? 0.0f : vLong;
        wheel.roll.distance += static_cast<double>(wheel.roll.pace * dt);
        if (sliding) rearLocked_ = true;
        const float grip = h.lateralGrip * (sliding ? 0.5f : 1.0f);
        const float lateral = std::clamp(-vLat * grip * wheelMass, -maxGrip, maxGrip);

        // Brakes never push harder than what stops this wheel's share of the bike in one step.
        const float stopForce = std::abs(vLong) * wheelMass / dt;
        float resist = cmd.brake * h.brakeForce * 0.5f + h.rollingResistance * 0.5f;
        if (sliding) resist += h.handBrakeForce;
        float longitudinal = -std::copysign(std::min(resist, stopForce), vLong);
        if (wheel.driven) longitudinal += cmd.drive;
        longitudinal = std::clamp(longitudinal, -maxGrip * 1.5f, maxGrip * 1.5f);

        // At the height of the centre of mass: no roll or pitch from the tyres, the balance
        // torque below decides those.
        const glm::vec3 at = hit->point + up * glm::dot(pos - hit->point, up);
        body.addForceAtPosition(along * longitudinal + side * lateral, at);
    }

    const bool grounded = anyGrounded();
    const glm::vec3 ground = grounded ? normalizedOr(normalSum, up) : kUp;
    const float speedSq = glm::dot(v, v);
    if (grounded) body.addForce(-ground * h.downforce * speedSq);
    body.addForce(-v * std::sqrt(speedSq) * h.airDrag);

    if (!cmd.balance) return;

    // Roll: bring the bike's up to the ground normal (the sky in the air), leaned by the command.
    const glm::vec3 plumb = ground - fwd * glm::dot(ground, fwd);
    if (glm::length(plumb) > 0.1f) {
        const glm::vec3 target = glm::angleAxis(glm::radians(cmd.lean), fwd) * glm::normalize(plumb);
        const float error = signedAngleAbout(up, target, fwd);
        const float stiffness = grounded ? h.leanStiffness : h.airRollStiffness;
        const float damping = grounded ? h.leanDamping : 2.0f * std::sqrt(stiffness);
        body.addTorque(fwd * (stiffness * error - damping * glm::dot(w, fwd)), ForceMode::Acceleration);
    }

    if (grounded) {
        body.addTorque(-up * (h.yawDamping * glm::dot(w, up)), ForceMode::Acceleration);
        if (cmd.wheelie && rear_.grounded) {
            const float pitch = glm::degrees(std::asin(std::clamp(glm::dot(fwd, ground), -1.0f, 1.0f)));
            const float lift =
                pitch < h.wheelieMaxAngle ? h.wheelieTorque : -(pitch - h.wheelieMaxAngle) * 2.0f;
            body.addTorque(right * (lift - 4.0f * glm::dot(w, right)), ForceMode::Acceleration);
        }
    } else if (speedSq > 9.0f) {
        // In the air the nose follows the flight path, so jumps land on both wheels.
        const glm::vec3 path = v - right * glm::dot(v, right);
        if (glm::length(path) > 1.0f && glm::dot(path, fwd) > 0.0f) {
            const float error = signedAngleAbout(fwd, glm::normalize(path), right);
            body.addTorque(right * (h.airPitchAlign * error - h.airPitchDamping * glm::dot(w, right)),
                           ForceMode::Acceleration);
        }
    }
}

}  // namespace moto
