// The rider bot on every track: simulated seconds per wall second of its rides, headless; and, in a
// window, the most draw calls of any frame of a ride over every track.
// The draw calls need a display: run it under Xvfb (xvfb-run -s "-screen 0 1280x720x24" ./bench_tracks).
#include "Figures.h"
#include "RideSession.h"
#include "RiderBot.h"
#include "TrackRoute.h"
#include "gamedata/PrefKeys.h"
#include "platform/app/DesktopBackend.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

/// Every track ridden on bike 0 in a small window: the most draw calls of any frame, and which track.
void BM_GameplayDrawCalls(benchmark::State& state) {
    int most = 0, busiest = 0;
    std::vector<int> mostOn(kTracks + 1, 0);
    for (auto _ : state) {
        for (int track = 1; track <= kTracks; ++track) {
            const TrackRoute* route = routeOf(track);
            if (!route) continue;
            RideSession session(MOTO_ASSETS_DIR);
            // Counted at the highest quality, whatever level this GL would be given.
            session.store.setString(keys::quality, "high");
            WindowSpec window;
            window.title = "tracks bench";
            // The aspect of a normal window, fewer pixels: draw calls do not depend on the size.
            window.width = 320;
            window.height = 180;
            window.vsync = false;
            std::string error;
            auto backend = DesktopBackend::create(session.engine, window, error);
            if (!backend) {
                state.SkipWithError(error.c_str());
                return;
            }
            backend->renderer().addOverlay(session.ui, 0);
            const BotRide r = RiderBot::ride(session, *route, 0, kFrame, [&] {
                backend->pumpEvents(session.engine);
                backend->present(session.engine);
                const int calls = backend->renderer().stats().drawCalls;
                mostOn[static_cast<std::size_t>(track)] =
                    std::max(mostOn[static_cast<std::size_t>(track)], calls);
                if (calls > most) {
                    most = calls;
                    busiest = track;
                }
            });
            if (!r.finished) std::fprintf(stderr, "track %d in a window: %s\n", track, r.why.c_str());
            backend->renderer().removeOverlay(session.ui);
            session.engine.shutdown();
        }
    }
    state.counters["drawCalls"] = most;
    state.counters["track"] = busiest;
    for (int track = 1; track <= kTracks; ++track)
        state.counters["track" + std::to_string(track)] = mostOn[static_cast<std::size_t>(track)];
}

bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

const bool registered = [] {
    for (int track = 1; track <= kTracks; ++track) {
        const std::string name = "BM_TrackRide/" + std::to_string(track) + "/iterations:2/manual_time";
        bench::figure("track_" + std::to_string(track) + "_ride_realtime_factor", "ratio",
                      [name](const bench::Results& r) {
                          const double nanos = r.nanos(name);
                          return nanos > 0.0 ? r.counter(name, "simulated_seconds") / (nanos * 1e-9) : 0.0;
                      });
    }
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
    return true;
}();

}  // namespace
}  // namespace moto
