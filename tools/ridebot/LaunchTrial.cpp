// The trial's flat ground, the standing bike and the finger on the gas, sampled every frame.
#include "LaunchTrial.h"

#include "RideSession.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/RideVehicle.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

/// Far beyond every track's pieces and the fall volumes under them.
constexpr glm::vec3 kFlat{4000.0f, 300.0f, 4000.0f};
/// The chassis holds the body's centre about this high over the road.
constexpr float kRideHeight = 0.65f;
/// Seconds the bike stands on the flat before the gas, to settle on its springs.
constexpr float kSettle = 1.0f;

// Clamps to the first and last sample outside their range, gives 0 for no samples, and draws a
// straight line between neighbours. With 0.2 m at 0.1 s and 0.6 m at 0.2 s, asking for 0.15 s
// gives t = 0.5 and 0.4 m.
template <class Get>
float between(const std::vector<LaunchSample>& samples, float seconds, Get get) {
    if (samples.empty()) return 0.0f;
    if (seconds <= samples.front().seconds) return get(samples.front());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const LaunchSample& a = samples[i - 1];
        const LaunchSample& b = samples[i];
        if (seconds <= b.seconds) {
            const float t = (seconds - a.seconds) / std::max(b.seconds - a.seconds, 1e-6f);
            return get(a) + (get(b) - get(a)) * t;
        }
    }
    return get(samples.back());
}

}  // namespace

// `dt` must be above zero: both the settling loop and the frame count depend on it.
std::optional<LaunchTrial> LaunchTrial::run(const std::string& assetsDir, int bike, float seconds, float dt,
                                            std::string& error, Gas how) {
    RideSession session(assetsDir);
    if (!session.start(1, bike, error)) return std::nullopt;
    // One step runs the scene's created and started hooks before the bike and the button are
    // looked up.
    session.frame(dt);
    RideVehicle* controller = session.vehicle();
    RigidBody* body = controller ? controller->rideBody() : nullptr;
    GameObject* gas = session.engine.findByPath("Canvas/GamePlayPanel/GasInput");
    if (!body || !gas) {
        error = body ? "the ride scene has no gas button" : "the ride scene has no bike";
        return std::nullopt;
    }
    GameObject& ground = session.engine.createObject("LaunchFlat");
    ground.transform().setPosition(kFlat);
    ground.addComponent<MeshCollider>()->setMeshName("plane:x=3000,z=3000,segments=30");
    // The body is moved at a height of 300.65, just over the flat, and its turn and both
    // velocities are cleared so that no motion from the track's start carries over.
    body->setPosition(kFlat + glm::vec3(0.0f, kRideHeight, 1000.0f));
    body->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    for (float t = 0.0f; t < kSettle; t += dt) session.frame(dt);

    // Taken after settling, so that any drift on the springs does not count as distance covered.
    const glm::vec3 from = body->position();
    constexpr int kPad = 1;
    if (how == Gas::Finger) {
        // An empty string from `hold` means the press was accepted; otherwise it is the reason for
        // the refusal.
        if (std::string refused = session.events.hold(*gas); !refused.empty()) {
            error = "the gas button cannot be held: " + refused;
            return std::nullopt;
        }
    } else if (how == Gas::Key) {
        session.input.queueKey("W", true);
    } else {
        session.input.queuePadConnected(kPad, true);
        session.input.queuePadAxis(kPad, PadAxis::RightTrigger, 1.0f);
    }
    LaunchTrial trial;
    // Rounded up, so the samples reach at least `seconds`: 1 s at a `dt` of 0.3 gives 4 frames,
    // the last at 1.2 s.
    const int frames = static_cast<int>(std::ceil(seconds / dt));
    for (int i = 1; i <= frames; ++i) {
        session.frame(dt);
        const glm::vec3 at = body->position();
        // Distance is the straight line over x and z, not the path ridden, while speed includes
        // the vertical part. Time is multiplied out from the frame number, so rounding does not
        // add up.
        trial.samples_.push_back({static_cast<float>(i) * dt, glm::length(glm::vec2(at.x - from.x, at.z - from.z)),
                                  glm::length(body->velocity())});
    }
    if (how == Gas::Finger) session.events.release(*gas);
    return trial;
}

float LaunchTrial::metresAfter(float seconds) const {
    return between(samples_, seconds, [](const LaunchSample& s) { return s.metres; });
}

float LaunchTrial::speedAfter(float seconds) const {
    return between(samples_, seconds, [](const LaunchSample& s) { return s.speed; });
}

// The walk starts from 0 s and 0 m, so a distance passed within the first frame is interpolated
// too. With 2 m at 1.0 s and 2.5 m at 1.1 s, 2.2 m gives t = 0.4 and 1.04 s.
std::optional<float> LaunchTrial::secondsTo(float metres) const {
    float seconds = 0.0f, covered = 0.0f;
    for (const LaunchSample& s : samples_) {
        if (s.metres >= metres) {
            const float t = (metres - covered) / std::max(s.metres - covered, 1e-6f);
            return seconds + (s.seconds - seconds) * t;
        }
        seconds = s.seconds;
        covered = s.metres;
    }
    return std::nullopt;
}

float LaunchTrial::accelerationAt(float seconds, float window) const {
    // Near the start the window is shifted, not shortened: 0.1 s with a window of 0.5 s measures
    // from 0 to 0.5 s.
    const float from = std::max(seconds - window / 2.0f, 0.0f);
    const float to = from + window;
    return (speedAfter(to) - speedAfter(from)) / window;
}

}  // namespace moto
