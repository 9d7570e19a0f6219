// Rides tracks on bikes with the rider bot and prints the time of each ride; exits 1 if one fails.
//   ride_tracks [--track N] [--bike B] [--fps F] [--trace] [--human SEED]   (all tracks and bikes at 60
//   frames a second by default; --human rides with a human's limits drawn from SEED, revival and all)
#include "RiderBot.h"
#include "TrackRoute.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

/// Metres the bike's frame keeps from obstacles at least.
constexpr float kClearance = 0.3f;

}  // namespace

int main(int argc, char** argv) {
    using namespace moto;
    int onlyTrack = 0, onlyBike = -1;
    float dt = 1.0f / 60.0f;
    bool trace = false;
    long human = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--track" && i + 1 < argc) {
            onlyTrack = std::atoi(argv[++i]);
        } else if (a == "--bike" && i + 1 < argc) {
            onlyBike = std::atoi(argv[++i]);
        } else if (a == "--fps" && i + 1 < argc) {
            dt = 1.0f / static_cast<float>(std::atof(argv[++i]));
        } else if (a == "--human" && i + 1 < argc) {
            human = std::atol(argv[++i]);
        } else if (a == "--trace") {
            trace = true;
        } else {
            std::fprintf(stderr, "usage: %s [--track N] [--bike B] [--fps F] [--trace] [--human SEED]\n", argv[0]);
            return 2;
        }
    }
    std::string error;
    const auto routes = TrackRoute::load(MOTO_ROUTES_FILE, error);
    if (!routes) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    int failures = 0;
    std::printf("track bike  seconds  result\n");
    for (const TrackRoute& route : *routes) {
        if (onlyTrack && route.track != onlyTrack) continue;
        for (int bike = 0; bike < 4; ++bike) {
            if (onlyBike >= 0 && bike != onlyBike) continue;
            std::ostream* out = trace ? &std::cout : nullptr;
            HumanLimits limits;
            limits.seed = static_cast<std::uint32_t>(human);
            const BotRide r = human >= 0 ? RiderBot::rideAsHuman(MOTO_ASSETS_DIR, route, bike, dt, limits, out)
                                         : RiderBot::ride(MOTO_ASSETS_DIR, route, bike, dt, out);
            if (human >= 0) std::printf("falls %d: ", r.falls);
            // A ride that brushes an obstacle counts as failed: the route must keep clear of them.
            const bool clear = r.closestObstacle > kClearance;
            std::printf("%5d %4d %8.2f  %s", route.track, bike, r.seconds,
                        r.finished ? "finished" : ("did not finish: " + r.why).c_str());
            if (r.closestObstacle < 1e8f)
                std::printf(", %.1f m from %s", r.closestObstacle, r.closestObstacleName.c_str());
            std::printf("%s\n", clear ? "" : " (too close)");
            std::fflush(stdout);
            failures += r.finished && clear ? 0 : 1;
        }
    }
    return failures == 0 ? 0 : 1;
}
