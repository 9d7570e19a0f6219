// One physics step of a ride as the recording keeps it: the bike, its moving parts and the thrown rider.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>

namespace moto {

/// What happened at a step; a step may carry several.
enum RideEvent : std::uint8_t {
    RideEventCheckpoint = 1,
    RideEventCrash = 2,
    RideEventStunt = 4,
    RideEventFinish = 8,
};

struct RidePose {
    /// The bike's main body and its two wheels.
    static constexpr int kMaxParts = 4;
    /// A humanoid rider's bones.
    static constexpr int kMaxBones = 16;

    glm::vec3 bikePosition{0.0f};
    glm::quat bikeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Local rotations of the bike's moving parts (the body turns in a stunt, the wheels spin).
    std::array<glm::quat, kMaxParts> parts;
    /// The rider is off the bike: his pose below is the world's, not the seat's.
    bool riderOff = false;
    glm::vec3 riderPosition{0.0f};
    glm::quat riderRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The hips' local position; the ragdoll moves it away from the figure's origin.
    glm::vec3 hipsPosition{0.0f};
    std::array<glm::quat, kMaxBones> bones;
    std::uint8_t events = 0;

    RidePose() {
        parts.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        bones.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
};

}  // namespace moto
