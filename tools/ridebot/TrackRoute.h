// The way points a rider follows along one track, as the track tables write them.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace moto {

struct WayPoint {
    /// Ground position (world x, z); track roots stand at the world's x = z = 0.
    glm::vec2 at{0.0f};
    /// The speed reading to keep from here to the next point.
    float speed = 40.0f;
    /// Hold nitro from here.
    bool nitro = false;
    /// The bike is in the air from here (a gap): no steering.
    bool air = false;
    /// Keep this point's speed to the next point, whatever comes later, and never brake on the way (a
    /// kicker, the air over a gap, a landing).
    bool keep = false;
    /// Hands off for this many metres from here (a loop); 0: steer.
    float blind = 0.0f;
    /// Stop here until this object's local height reaches `waitHeight` (a lift); empty: no stop.
    std::string waitFor;
    float waitHeight = 0.0f;
};

struct TrackRoute {
    int track = 0;
    /// Seconds within which the ride must finish.
    float limit = 60.0f;
    std::vector<WayPoint> points;

    /// Reads every track's route from a routes file (tools/scenes/routes.py writes it); a malformed
    /// line sets `error` to "file:line: why" and gives nothing.
    static std::optional<std::vector<TrackRoute>> load(const std::string& path, std::string& error);
};

}  // namespace moto
