// Rides tracks on bikes with the rider bot and prints the time of each ride; exits 1 if one fails.
//   ride_tracks [--track N] [--bike B] [--fps F] [--view V] [--shots DIR] [--trace] [--human SEED]
//   (all tracks and bikes at 60 frames a second in the chase view by default; --view rides in the
//   camera rig's view V instead; --shots rides in a 1280x720 window and saves pictures of every
//   slowed stunt into DIR: its first frame, half a real second in, and its last; --human rides with
//   a human's limits drawn from SEED, revival and all)
#include "RideSession.h"
#include "RiderBot.h"
#include "TrackRoute.h"
#include "platform/app/DesktopBackend.h"
#include "platform/render/Renderer.h"
#include "platform/vehicles/BikeCameraRig.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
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
    int view = 0;
    std::string shots;
    long human = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--track" && i + 1 < argc) {
            onlyTrack = std::atoi(argv[++i]);
        } else if (a == "--bike" && i + 1 < argc) {
            onlyBike = std::atoi(argv[++i]);
        } else if (a == "--fps" && i + 1 < argc) {
            dt = 1.0f / static_cast<float>(std::atof(argv[++i]));
        } else if (a == "--view" && i + 1 < argc) {
            view = std::atoi(argv[++i]);
        } else if (a == "--shots" && i + 1 < argc) {
            shots = argv[++i];
        } else if (a == "--human" && i + 1 < argc) {
            human = std::atol(argv[++i]);
        } else if (a == "--trace") {
            trace = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--track N] [--bike B] [--fps F] [--view V] [--shots DIR] [--trace] [--human SEED]\n",
                         argv[0]);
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
            BotRide r;
            if (human >= 0) {
                HumanLimits limits;
                limits.seed = static_cast<std::uint32_t>(human);
                r = RiderBot::rideAsHuman(MOTO_ASSETS_DIR, route, bike, dt, limits, trace ? &std::cout : nullptr);
                std::printf("falls %d: ", r.falls);
            } else {
                RideSession session(MOTO_ASSETS_DIR);
                std::unique_ptr<DesktopBackend> backend;
                if (!shots.empty()) {
                    WindowSettings window;
                    window.title = "ride_tracks";
                    window.width = 1280;
                    window.height = 720;
                    window.vsync = false;
                    backend = DesktopBackend::create(session.engine, window, error);
                    if (!backend) {
                        std::fprintf(stderr, "%s\n", error.c_str());
                        return 2;
                    }
                    backend->renderer().addOverlay(session.ui, 0);
                }
                int stuntFrame = -1, stunt = 0;
                r = RiderBot::ride(
                    session, route, bike, dt,
                    [&] {
                        if (BikeCameraRig* rig = BikeCameraRig::instance.get();
                            rig && rig->currentView != view && view < rig->viewCount()) {
                            rig->currentView = view;
                            rig->snap();
                        }
                        if (!backend) return;
                        backend->pumpEvents(session.engine);
                        backend->present(session.engine);
                        const bool slowed = session.engine.time().timeScale() == 0.5f;
                        const auto shoot = [&](const char* when) {
                            const std::string file = shots + "/track" + std::to_string(route.track) + "_bike" +
                                                     std::to_string(bike) + "_stunt" + std::to_string(stunt) + "_" +
                                                     when + ".png";
                            backend->renderer().screenshot(file);
                        };
                        if (slowed) {
                            ++stuntFrame;
                            // At 60 frames a second: the start, half a real second in, near the end.
                            if (stuntFrame == 0) shoot("start");
                            if (stuntFrame == 30) shoot("middle");
                            if (stuntFrame == 100) shoot("late");
                        } else if (stuntFrame >= 0) {
                            stuntFrame = -1;
                            ++stunt;
                        }
                    },
                    trace ? &std::cout : nullptr, true);
                if (backend) {
                    backend->renderer().removeOverlay(session.ui);
                    session.engine.shutdown();
                }
            }
            // A ride that brushes an obstacle counts as failed: the route must keep clear of them.
            const bool clear = r.closestObstacle > kClearance;
            std::printf("%5d %4d %8.2f  %s", route.track, bike, r.seconds,
                        r.finished ? "finished" : ("did not finish: " + r.why).c_str());
            if (r.closestObstacle < 1e8f)
                std::printf(", %.1f m from %s", r.closestObstacle, r.closestObstacleName.c_str());
            std::printf("%s; camera: %d frames out of frame%s, %d inside geometry%s\n", clear ? "" : " (too close)",
                        r.outOfFrameFrames, r.firstOutOfFrame.empty() ? "" : (" from " + r.firstOutOfFrame).c_str(),
                        r.insideGeometryFrames,
                        r.firstInsideGeometry.empty() ? "" : (" from " + r.firstInsideGeometry).c_str());
            std::fflush(stdout);
            failures += r.finished && clear ? 0 : 1;
        }
    }
    return failures == 0 ? 0 : 1;
}
