// The menu and the ride scene headless: their loads (menu to ride ready), a minute on track 1 with
// the gas held, the recording's bytes per second, one ghost's step, a steady frame's heap
// allocations with the recorder and a ghost racing (counted by the replaced global operator new of
// this program) and the heap's peak from the menu through the ride.
#include "AllocationCounter.h"
#include "Figures.h"
#include "RideSession.h"
#include "gamedata/PrefKeys.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostRider.h"
#include "gameplay/RideRecorder.h"
#include "gameplay/RideRecording.h"
#include "platform/core/GameObject.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRideSeconds = 60.0f;

/// The game headless on track 1 and bike 0, as the menu starts a first ride.
struct Game : RideSession {
    Game() : RideSession(std::string(MOTO_SOURCE_DIR) + "/assets") {}

    bool load() {
        std::string error;
        if (!start(1, 0, error)) std::fprintf(stderr, "%s\n", error.c_str());
        return error.empty();
    }
};

/// The recording of `seconds` of track 1 on bike 0 with the gas held, as the store keeps a best ride.
std::vector<std::uint8_t> recordedRide(float seconds) {
    Game game;
    if (!game.load()) return {};
    game.engine.tick(kFrame);
    if (!game.holdGas()) return {};
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) game.engine.tick(kFrame);
    const RideRecorder* recorder = RideRecorder::instance.get();
    return recorder ? recorder->recording().toFile(seconds) : std::vector<std::uint8_t>();
}

/// The heap in use now: malloc's arenas and its own mappings.
double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

void BM_MenuLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        state.ResumeTiming();
        const SceneLoadResult loaded = game->engine.scenes().loadNow("menu");
        if (!loaded.ok) {
            state.SkipWithError(loaded.error.c_str());
            break;
        }
        game->engine.tick(kFrame);  // the menu's created and started hooks
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the menu, as the track list starts a ride: the ride scene's load and its first frame, which
// runs the created and started hooks of every bike and track.
void BM_GameplayLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        const bool menu = game->engine.scenes().loadNow("menu").ok;
        for (int i = 0; menu && i < 30; ++i) game->engine.tick(kFrame);
        state.ResumeTiming();
        if (!menu || !game->load()) {
            state.SkipWithError("the menu or the GamePlay scene did not load");
            break;
        }
        game->engine.tick(kFrame);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameplayLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// The most heap in use from the menu through a minute's ride, sampled every frame.
void BM_RidePeakHeap(benchmark::State& state) {
    double peak = 0.0;
    for (auto _ : state) {
        Game game;
        if (!game.engine.scenes().loadNow("menu").ok) {
            state.SkipWithError("the menu did not load");
            return;
        }
        for (int i = 0; i < 60; ++i) {
            game.engine.tick(kFrame);
            peak = std::max(peak, heapBytes());
        }
        if (!game.load()) {
            state.SkipWithError("the GamePlay scene did not load");
            return;
        }
        peak = std::max(peak, heapBytes());
        game.engine.tick(kFrame);
        if (!game.holdGas()) {
            state.SkipWithError("no gas button to hold");
            return;
        }
        for (int i = 0; i < static_cast<int>(kRideSeconds / kFrame); ++i) {
            game.engine.tick(kFrame);
            peak = std::max(peak, heapBytes());
        }
    }
    state.counters["peak_mb"] = peak / (1024.0 * 1024.0);
}
BENCHMARK(BM_RidePeakHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GameplayRideMinute(benchmark::State& state) {
    Game game;
    if (!game.load()) {
        state.SkipWithError("the GamePlay scene did not load");
        return;
    }
    game.engine.tick(kFrame);
    // Without the gas held the bike stands still: neither a ride's cost nor a ride's recording.
    if (!game.holdGas()) {
        state.SkipWithError("no gas button to hold");
        return;
    }
    const int frames = static_cast<int>(kRideSeconds / kFrame);
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) game.engine.tick(kFrame);
    }
    benchmark::DoNotOptimize(GameManager::_instance->HiddenTimer);
    if (const RideRecorder* recorder = RideRecorder::instance.get()) {
        const RideRecording& recording = recorder->recording();
        const double recorded = recording.frameCount() * static_cast<double>(recording.header().step);
        if (recorded > 0.0)
            state.counters["recording_bytes_per_second"] = static_cast<double>(recording.payload().size()) / recorded;
    }
}
BENCHMARK(BM_GameplayRideMinute)->Unit(benchmark::kMillisecond)->Iterations(1);

// One ghost's work per frame: the pose between two recorded steps, put on its copy of the bike and
// rider. Its draws are counted in a window, by bench_tracks.
void BM_GhostFrame(benchmark::State& state) {
    const std::vector<std::uint8_t> file = recordedRide(30.0f);
    Game game;
    game.store.setBlob(keys::bestRide(1, 0), file);
    if (!game.load()) {
        state.SkipWithError("the GamePlay scene did not load");
        return;
    }
    game.engine.tick(kFrame);
    GhostRider* ghost = game.engine.findObjectOfType<GhostRider>();
    if (!ghost || !ghost->hasGhost) {
        state.SkipWithError("no ghost to race");
        return;
    }
    float t = 0.0f;
    for (auto _ : state) {
        ghost->showAt(t);
        t = t > 29.0f ? 0.0f : t + kFrame;
    }
}
BENCHMARK(BM_GhostFrame)->Unit(benchmark::kMicrosecond);

// `state.range(0)` 1: the recorder records and a ghost races, so the figure holds everything they
// do each frame; 0: they are switched off before they start, for the difference they make.
void BM_GameplaySteadyFrameAllocations(benchmark::State& state) {
    const bool recording = state.range(0) == 1;
    const std::vector<std::uint8_t> file = recordedRide(10.0f);
    Game game;
    game.store.setBlob(keys::bestRide(1, 0), file);
    if (!game.load()) {
        state.SkipWithError("the GamePlay scene did not load");
        return;
    }
    if (!recording) {
        GameObject* holder = game.engine.find("RideRecorder");
        for (Component* c : holder ? holder->getComponents<Component>() : std::vector<Component*>()) {
            c->setEnabled(false);
        }
    }
    game.engine.tick(kFrame);
    if (!game.holdGas()) {
        state.SkipWithError("no gas button to hold");
        return;
    }
    for (int i = 0; i < 120; ++i) game.engine.tick(kFrame);  // past the start and its one-time work
    RideRecorder* recorder = RideRecorder::instance.get();
    if (!recorder) {
        state.SkipWithError("the ride has no recorder");
        return;
    }
    // The ride in progress is written every few seconds, not every frame: counted on its own below.
    const float saveInterval = recorder->saveInterval;
    recorder->saveInterval = 1e9f;
    constexpr int kFrames = 300;
    long long allocations = 0;
    // MOTO_ALLOCATION_STACKS=1 prints where each of them comes from.
    const bool stacks = std::getenv("MOTO_ALLOCATION_STACKS") != nullptr;
    for (auto _ : state) {
        const long long before = bench::heapAllocations();
        bench::printAllocationStacks(stacks);
        for (int i = 0; i < kFrames; ++i) game.engine.tick(kFrame);
        bench::printAllocationStacks(false);
        allocations = bench::heapAllocations() - before;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / kFrames;
    const GhostRider* ghost = game.engine.findObjectOfType<GhostRider>();
    state.counters["ghost"] = ghost && ghost->hasGhost ? 1.0 : 0.0;
    if (!recording) return;
    // One save and the frame that commits it, less a frame without one.
    recorder->saveInterval = saveInterval;
    game.engine.tick(kFrame);
    long long before = bench::heapAllocations();
    game.engine.tick(kFrame);
    const long long plain = bench::heapAllocations() - before;
    before = bench::heapAllocations();
    recorder->SaveRide();
    game.engine.tick(kFrame);
    state.counters["allocations_per_save"] = static_cast<double>(bench::heapAllocations() - before - plain);
}
BENCHMARK(BM_GameplaySteadyFrameAllocations)->Arg(1)->Arg(0)->Iterations(1);

const bool figures = [] {
    bench::figure("menu_load_ms", "ms",
                  [](const bench::Results& r) { return r.nanos("BM_MenuLoad/iterations:5") / 1e6; });
    bench::figure("gameplay_load_ms", "ms",
                  [](const bench::Results& r) { return r.nanos("BM_GameplayLoad/iterations:5") / 1e6; });
    bench::figure("ride_peak_heap_mb", "MB", [](const bench::Results& r) {
        return r.counter("BM_RidePeakHeap/iterations:1", "peak_mb");
    });
    bench::figure("gameplay_ride_realtime_factor", "ratio", [](const bench::Results& r) {
        const double nanos = r.nanos("BM_GameplayRideMinute/iterations:1");
        return nanos > 0.0 ? kRideSeconds / (nanos * 1e-9) : 0.0;
    });
    bench::figure("ride_frame_allocations", "allocations", [](const bench::Results& r) {
        return r.counter("BM_GameplaySteadyFrameAllocations/1/iterations:1", "allocations_per_frame");
    });
    bench::figure("recording_frame_allocations", "allocations", [](const bench::Results& r) {
        return r.counter("BM_GameplaySteadyFrameAllocations/1/iterations:1", "allocations_per_frame") -
               r.counter("BM_GameplaySteadyFrameAllocations/0/iterations:1", "allocations_per_frame");
    });
    bench::figure("ride_save_allocations", "allocations", [](const bench::Results& r) {
        return r.counter("BM_GameplaySteadyFrameAllocations/1/iterations:1", "allocations_per_save");
    });
    bench::figure("recording_bytes_per_second", "B/s", [](const bench::Results& r) {
        return r.counter("BM_GameplayRideMinute/iterations:1", "recording_bytes_per_second");
    });
    bench::figureMicros("ghost_frame_us", "BM_GhostFrame");
    return true;
}();

}  // namespace
}  // namespace moto
