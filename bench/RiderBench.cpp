// The rider on the test track headless: one IK pass, a minute's ride with a crash every 10 s, and a
// steady riding frame's heap allocations (counted by the replaced global operator new of this program).
#include "AllocationCounter.h"
#include "Figures.h"
#include "RideSession.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/MotorbikeController.h"
#include "riding/BikeAnimation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace moto {
namespace {

// Runs the game's test track without a window or sound device and takes three measurements of the
// rider. Each benchmark creates a Track, which sets up the services, and must see load() succeed
// before it uses the bike or the rig. The IK and allocation benchmarks first let the ride settle
// for 120 frames, while the crash ride relaunches the bike at intervals. Results reach the figures
// as times or counters looked up by benchmark name.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRideSeconds = 60.0f;
constexpr float kCrashEvery = 10.0f;

/// The test track with the game's headless services, gas held on the on-screen button.
struct Track : RideSession {
    Track() : RideSession(std::string(MOTO_SOURCE_DIR) + "/assets") {}

    bool load() {
        std::string error;
        if (!RideSession::load(std::string(MOTO_SOURCE_DIR) + "/assets/scenes/TestTrack.json", error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        engine.tick(kFrame);
        bike = engine.findObjectOfType<MotorbikeController>();
        rig = engine.findObjectOfType<BikeAnimation>();
        return bike && rig && holdGas();
    }
    /// Puts the bike on the stunt lane 40 m before the hurdle, at full speed.
    void launch() {
        RigidBody* body = bike->rigidBody();
        body->setPosition({-30.0f, 0.7f, -130.0f});
        body->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        body->setVelocity({0.0f, 0.0f, -30.0f});
        body->setAngularVelocity(glm::vec3(0.0f));
    }

    MotorbikeController* bike = nullptr;
    BikeAnimation* rig = nullptr;
};

void BM_RiderIKPass(benchmark::State& state) {
    Track track;
    if (!track.load()) {
        state.SkipWithError("the test track did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) track.engine.tick(kFrame);
    Animator* rider = track.rig->animator.get();
    // The engine is not ticked here, so the pass is repeated on its own, without physics or
    // animation updates in the time.
    for (auto _ : state) rider->runIKPass(0);
    benchmark::DoNotOptimize(rider->ikPosition(IKGoal::LeftFoot));
}
BENCHMARK(BM_RiderIKPass)->Unit(benchmark::kMicrosecond);

void BM_RagdollRideMinute(benchmark::State& state) {
    int crashes = 0;
    for (auto _ : state) {
        // Building and loading the track are kept out of the ride's time.
        state.PauseTiming();
        auto track = std::make_unique<Track>();
        if (!track->load()) {
            state.SkipWithError("the test track did not load");
            break;
        }
        state.ResumeTiming();
        const int frames = static_cast<int>(kRideSeconds / kFrame);
        const int every = static_cast<int>(kCrashEvery / kFrame);
        for (int i = 0; i < frames; ++i) {
            // Frame 0 launches too, so the first attempt begins with the ride.
            if (i % every == 0) track->launch();
            const bool before = track->bike->crash;
            track->engine.tick(kFrame);
            // Counts only the change from false to true, so a crash flag that stays up for many
            // frames adds one.
            crashes += !before && track->bike->crash;
        }
        state.PauseTiming();
        // Destroyed by hand while the clock is stopped. Left to the end of the loop body, the
        // shutdown would fall after ResumeTiming and be timed.
        track.reset();
        state.ResumeTiming();
    }
    // The count runs over all rides, so it is divided down to crashes per ride.
    state.counters["crashes"] = static_cast<double>(crashes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RagdollRideMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RiderSteadyFrameAllocations(benchmark::State& state) {
    Track track;
    if (!track.load()) {
        state.SkipWithError("the test track did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) track.engine.tick(kFrame);  // past the start and its one-time work
    constexpr int kFrames = 300;
    long long allocations = 0;
    for (auto _ : state) {
        // The counter covers the whole program, so nothing but the ticks may stand between the two
        // readings.
        const long long before = bench::heapAllocations();
        for (int i = 0; i < kFrames; ++i) track.engine.tick(kFrame);
        allocations = bench::heapAllocations() - before;
    }
    // Divided as a double, so rare allocations still show: 3 in 300 frames give 0.01.
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / kFrames;
}
BENCHMARK(BM_RiderSteadyFrameAllocations)->Iterations(1);

const bool figures = [] {
    // This benchmark fixes no iteration count, so its name carries no suffix, unlike the ones
    // below.
    bench::figureMicros("ik_pass_us", "BM_RiderIKPass");
    // 60 simulated seconds, six crashes and rests, over the mean wall time of one ride.
    bench::figure("ragdoll_ride_realtime_factor", "ratio", [](const bench::Results& r) {
        // A mean of 1.5e9 ns is 1.5 s, giving 60 / 1.5 = 40 times real time. The test for zero
        // avoids a division by zero when there is no time to use.
        const double nanos = r.nanos("BM_RagdollRideMinute/iterations:3");
        return nanos > 0.0 ? kRideSeconds / (nanos * 1e-9) : 0.0;
    });
    bench::figure("ragdoll_ride_crashes", "crashes", [](const bench::Results& r) {
        return r.counter("BM_RagdollRideMinute/iterations:3", "crashes");
    });
    bench::figure("rider_frame_allocations", "allocations", [](const bench::Results& r) {
        return r.counter("BM_RiderSteadyFrameAllocations/iterations:1", "allocations_per_frame");
    });
    return true;
}();

}  // namespace
}  // namespace moto
