// The rider bot on every track: simulated seconds per wall second of its rides, headless; the frames of
// those rides whose view lost the bike or stood inside geometry; the longest
// frame of a 3-minute bot ride over the tracks in turn, named; and, in a window, the most draw calls
// of any frame of a ride over every track and the draws a racing ghost adds.
// The draw calls need a display: run it under Xvfb (xvfb-run -s "-screen 0 1280x720x24" ./bench_tracks).
#include "AllocationCounter.h"
#include "Figures.h"
#include "RideSession.h"
#include "RideWindow.h"
#include "RiderBot.h"
#include "TrackRoute.h"
#include "gamedata/PrefKeys.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostRider.h"
#include "gameplay/RideRecorder.h"
#include "gameplay/RideRecording.h"
#include "platform/core/GameObject.h"
#include "platform/app/DesktopBackend.h"
#include "platform/render/Renderer.h"
#include "platform/vehicles/MotorbikeController.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTracks = 6;
constexpr int kBikes = 4;

const std::vector<TrackRoute>& routes() {
    static const std::vector<TrackRoute> loaded = [] {
        std::string error;
        auto r = TrackRoute::load(MOTO_ROUTES_FILE, error);
        if (!r) std::fprintf(stderr, "%s\n", error.c_str());
        return r ? *r : std::vector<TrackRoute>{};
    }();
    return loaded;
}

const TrackRoute* routeOf(int track) {
    for (const TrackRoute& r : routes()) {
        if (r.track == track) return &r;
    }
    return nullptr;
}

/// Each iteration rides the track once on every bike; the time is that of the rides alone.
void BM_TrackRide(benchmark::State& state) {
    const TrackRoute* route = routeOf(static_cast<int>(state.range(0)));
    if (!route) {
        state.SkipWithError("no route for the track");
        return;
    }
    double simulated = 0.0;
    for (auto _ : state) {
        double wall = 0.0;
        for (int bike = 0; bike < kBikes; ++bike) {
            const BotRide r = RiderBot::ride(MOTO_ASSETS_DIR, *route, bike, kFrame);
            if (!r.finished) {
                state.SkipWithError(("the bot did not finish: " + r.why).c_str());
                return;
            }
            wall += r.wallSeconds;
            simulated += r.seconds;
        }
        state.SetIterationTime(wall);
    }
    state.counters["simulated_seconds"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrackRide)
    ->DenseRange(1, kTracks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

/// The same rides of every track on every bike, watching the view shown each frame: the frames that
/// lost the bike from the safe area, and those whose camera stood inside the bike or a piece.
void BM_CameraFraming(benchmark::State& state) {
    double outOfFrame = 0.0, insideGeometry = 0.0;
    for (auto _ : state) {
        for (int track = 1; track <= kTracks; ++track) {
            const TrackRoute* route = routeOf(track);
            if (!route) {
                state.SkipWithError("no route for a track");
                return;
            }
            for (int bike = 0; bike < kBikes; ++bike) {
                const BotRide r = RiderBot::ride(MOTO_ASSETS_DIR, *route, bike, kFrame, nullptr, true);
                outOfFrame += r.outOfFrameFrames;
                insideGeometry += r.insideGeometryFrames;
                if (!r.firstOutOfFrame.empty() || !r.firstInsideGeometry.empty())
                    std::printf("track %d bike %d: %d frames out of frame (first %s), %d inside geometry (first %s)\n",
                                track, bike, r.outOfFrameFrames, r.firstOutOfFrame.c_str(), r.insideGeometryFrames,
                                r.firstInsideGeometry.c_str());
            }
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["out_of_frame"] = outOfFrame / iterations;
    state.counters["inside_geometry"] = insideGeometry / iterations;
}
BENCHMARK(BM_CameraFraming)->Unit(benchmark::kSecond)->Iterations(1);

double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

/// Three minutes of game time headless: the bot rides track 1 to 6 in turn on bike 0 (and again),
/// each until its finish. A frame's time is the main thread's CPU time in the engine's tick, so that
/// other work on the machine does not count; the label says which frame it was and what it did.
void BM_LongestFrame(benchmark::State& state) {
    constexpr double kRide = 180.0;
    double longest = 0.0;
    std::string which;
    for (auto _ : state) {
        double ridden = 0.0;
        for (int n = 0; ridden < kRide; ++n) {
            const int track = n % kTracks + 1;
            const TrackRoute* route = routeOf(track);
            if (!route) {
                state.SkipWithError("no route for a track");
                return;
            }
            RideSession session(MOTO_ASSETS_DIR);
            std::string error;
            if (!session.start(track, 0, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            session.frame(kFrame);
            RiderBot bot(session, *route);
            const double start = session.engine.time().time();
            for (;;) {
                const GameManager* game = session.game();
                const double at = session.engine.time().time() - start;
                if (ridden + at >= kRide || game->IsLevelComplete || game->IsLevelFail || at > route->limit) {
                    ridden += at;
                    break;
                }
                bot.drive();
                const long long heapBefore = bench::heapAllocations();
                const double clockBefore = session.engine.time().time();
                const double t0 = threadMicros();
                session.frame(kFrame);
                const double took = threadMicros() - t0;
                if (took > longest) {
                    longest = took;
                    const MotorbikeController* bike = session.bike();
                    char line[256];
                    std::snprintf(line, sizeof line,
                                  "track %d at %.2f s: %.0f us, %lld heap allocations, %.0f ms of game time, "
                                  "speed %.0f, bot near way point %zu",
                                  track, at, took, bench::heapAllocations() - heapBefore,
                                  (session.engine.time().time() - clockBefore) * 1e3,
                                  bike ? bike->speed() : 0.0f, bot.progress());
                    which = line;
                }
            }
        }
    }
    state.counters["longest_us"] = longest;
    state.SetLabel(which);
    std::printf("longest frame: %s\n", which.c_str());
}
BENCHMARK(BM_LongestFrame)->Unit(benchmark::kSecond)->Iterations(1);

/// Every track ridden on bike 0 in a small window: the most draw calls of any frame, and which track.
void BM_GameplayDrawCalls(benchmark::State& state) {
    int most = 0, busiest = 0;
    std::vector<int> mostOn(kTracks + 1, 0);
    for (auto _ : state) {
        for (int track = 1; track <= kTracks; ++track) {
            const TrackRoute* route = routeOf(track);
            // A track left out would lower the most: no figure rather than a flattering one.
            if (!route) {
                state.SkipWithError(("no route for track " + std::to_string(track)).c_str());
                return;
            }
            RideSession session(MOTO_ASSETS_DIR);
            // Counted at the highest quality, whatever level this GL would be given.
            session.store.setString(keys::quality, "high");
            WindowSettings window;
            window.title = "tracks bench";
            // The aspect of a normal window, fewer pixels: draw calls do not depend on the size.
            window.width = 320;
            window.height = 180;
            window.vsync = false;
            std::string error;
            auto drawn = RideWindow::open(session, window, error);
            if (!drawn) {
                state.SkipWithError(error.c_str());
                return;
            }
            const BotRide r = RiderBot::ride(session, *route, 0, kFrame, [&] {
                drawn->present();
                const int calls = drawn->renderer().stats().drawCalls;
                mostOn[static_cast<std::size_t>(track)] =
                    std::max(mostOn[static_cast<std::size_t>(track)], calls);
                if (calls > most) {
                    most = calls;
                    busiest = track;
                }
            });
            if (!r.finished) std::fprintf(stderr, "track %d in a window: %s\n", track, r.why.c_str());
        }
    }
    state.counters["drawCalls"] = most;
    state.counters["track"] = busiest;
    for (int track = 1; track <= kTracks; ++track)
        state.counters["track" + std::to_string(track)] = mostOn[static_cast<std::size_t>(track)];
}

/// The recording of a few seconds of track 1 on bike 0 with the gas held, as the store keeps a best
/// ride; empty when the ride could not be ridden.
std::vector<std::uint8_t> recordedRide(float seconds) {
    RideSession session(MOTO_ASSETS_DIR);
    std::string error;
    if (!session.start(1, 0, error)) return {};
    session.frame(kFrame);
    if (!session.holdGas()) return {};
    session.frames(static_cast<int>(seconds / kFrame), kFrame);
    const RideRecorder* recorder = RideRecorder::instance.get();
    return recorder ? recorder->recording().toFile(seconds) : std::vector<std::uint8_t>();
}

/// The draws a racing ghost adds to a frame at the highest quality: the same frame drawn with its
/// copy of the bike and rider shown and hidden, counted by the renderer.
void BM_GhostDrawCalls(benchmark::State& state) {
    const std::vector<std::uint8_t> file = recordedRide(5.0f);
    if (file.empty()) {
        state.SkipWithError("no ride recorded for the ghost");
        return;
    }
    int added = 0;
    for (auto _ : state) {
        RideSession session(MOTO_ASSETS_DIR);
        session.store.setString(keys::quality, "high");
        session.store.setBlob(keys::bestRide(1, 0), file);
        WindowSettings window;
        window.title = "ghost bench";
        window.width = 320;
        window.height = 180;
        window.vsync = false;
        std::string error;
        auto drawn = RideWindow::open(session, window, error);
        if (!drawn || !session.start(1, 0, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // A second into the ride, the ghost a little ahead of the standing bike and in view.
        drawn->frame(kFrame);
        for (int i = 0; i < 60; ++i) drawn->frame(kFrame);
        const GhostRider* ghost = session.engine.findObjectOfType<GhostRider>();
        GameObject* copy = ghost ? ghost->ghostObject() : nullptr;
        if (!copy || !ghost->ghostShown()) {
            state.SkipWithError("no ghost racing");
            return;
        }
        // Drawn here, not by a step of the ride: the same moment twice.
        Renderer& renderer = drawn->renderer();
        renderer.drawFrame();
        const int with = renderer.stats().drawCalls;
        copy->setActive(false);
        renderer.drawFrame();
        const int without = renderer.stats().drawCalls;
        copy->setActive(true);
        added = with - without;
    }
    state.counters["draw_calls"] = added;
}

bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

const bool registered = [] {
    bench::figure("longest_frame_us", "us", [](const bench::Results& r) {
        return r.counter("BM_LongestFrame/iterations:1", "longest_us");
    });
    for (int track = 1; track <= kTracks; ++track) {
        const std::string name = "BM_TrackRide/" + std::to_string(track) + "/iterations:2/manual_time";
        bench::figure("track_" + std::to_string(track) + "_ride_realtime_factor", "ratio",
                      [name](const bench::Results& r) {
                          const double nanos = r.nanos(name);
                          return nanos > 0.0 ? r.counter(name, "simulated_seconds") / (nanos * 1e-9) : 0.0;
                      });
    }
    bench::figure("camera_bike_out_of_frame_frames", "frames", [](const bench::Results& r) {
        return r.counter("BM_CameraFraming/iterations:1", "out_of_frame");
    });
    bench::figure("camera_inside_geometry_frames", "frames", [](const bench::Results& r) {
        return r.counter("BM_CameraFraming/iterations:1", "inside_geometry");
    });
    if (!hasDisplay()) {
        std::printf(
            "bench_tracks: no display (DISPLAY is not set); run it under Xvfb for gameplay_draw_calls.\n");
        return true;
    }
    benchmark::RegisterBenchmark("BM_GameplayDrawCalls", BM_GameplayDrawCalls)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    bench::figure("gameplay_draw_calls", "calls", [](const bench::Results& r) {
        return r.counter("BM_GameplayDrawCalls/iterations:1", "drawCalls");
    });
    bench::figure("gameplay_draw_calls_track", "track", [](const bench::Results& r) {
        return r.counter("BM_GameplayDrawCalls/iterations:1", "track");
    });
    benchmark::RegisterBenchmark("BM_GhostDrawCalls", BM_GhostDrawCalls)->Iterations(1)->Unit(benchmark::kMillisecond);
    bench::figure("ghost_draw_calls", "calls", [](const bench::Results& r) {
        return r.counter("BM_GhostDrawCalls/iterations:1", "draw_calls");
    });
    return true;
}();

}  // namespace
}  // namespace moto
