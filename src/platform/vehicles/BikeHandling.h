// The handling values of one bike, read from assets/vehicles/<name>.json so the bikes can differ.
#pragma once

#include "platform/assets/AssetFiles.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace moto {

/// Every value has a default that rides well; a file only lists what differs. Speeds named
/// "reading" are in the controller's speed unit (metres per second x 2.7), forces in newtons,
/// angular rates in radians per second squared per radian of error.
struct BikeHandling {
    float mass = 180.0f;
    /// Wheel mounts in the bike's own axes (forward is -Z); the ray of each wheel starts here.
    glm::vec3 frontWheel{0.0f, -0.1f, -0.75f};
    glm::vec3 rearWheel{0.0f, -0.1f, 0.75f};
    float wheelRadius = 0.33f;
    float suspensionTravel = 0.3f;
    float springRate = 9000.0f;
    float damperRate = 900.0f;
    /// Spring rate past the suspension's travel.
    float bumpStopRate = 120000.0f;

    float engineForce = 1500.0f;
    /// Share of the engine force in each forward gear; gear n uses entry n - 1.
    std::vector<float> gearForce{1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
    /// Speed readings at which the gearbox shifts up into gear 2, 3, ...
    std::vector<float> gearSpeeds{20.0f, 40.0f, 60.0f, 85.0f, 110.0f};
    float limitForwardSpeed = 120.0f;
    float reverseForce = 700.0f;
    float reverseSpeed = 15.0f;
    float brakeForce = 2600.0f;
    float handBrakeForce = 4000.0f;
    float nitroForce = 900.0f;
    float rollingResistance = 40.0f;
    float airDrag = 0.3f;
    /// Pushes the bike onto its track in proportion to speed squared (banks and loops).
    float downforce = 1.5f;

    /// Lateral grip in 1/s (how fast sideways slip is removed) and the friction that caps it.
    float lateralGrip = 14.0f;
    float friction = 1.6f;
    float maxSteerAngle = 28.0f;
    float highSpeedSteerAngle = 7.0f;
    /// How fast the steering value follows the input, per second.
    float steerSpeed = 4.0f;

    float maxLean = 38.0f;
    float leanStiffness = 90.0f;
    float leanDamping = 16.0f;
    float airRollStiffness = 25.0f;
    float airPitchAlign = 6.0f;
    float airPitchDamping = 3.0f;
    float yawDamping = 1.5f;

    float wheelieTorque = 30.0f;
    float wheelieMaxAngle = 25.0f;
    float wheelieMaxSpeed = 40.0f;
    /// Throttle at or above which the front wheel comes up.
    float wheelieThrottle = 0.95f;
};

/// Reads a handling file; a missing or broken file, or a value of the wrong kind, is one error
/// line and the default for what could not be read.
BikeHandling loadBikeHandling(const std::filesystem::path& file);
/// The same for the asset vehicles/<name>.json.
BikeHandling loadBikeHandling(const AssetFiles& assets, const std::string& name);
/// The same for a handling file's text; `label` names it in the error lines.
BikeHandling parseBikeHandling(const std::string& text, const std::string& label);

}  // namespace moto
