// The rider on the test track headless: one IK pass, a minute's ride with a crash every 10 s, and a
// steady riding frame's heap allocations (counted by the replaced global operator new of this program).
#include "AllocationCounter.h"
#include "Figures.h"
#include "ads/AdsTypes.h"
#include "frontend/FrontendTypes.h"
#include "gameplay/GameplayTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/geometry/ProceduralMeshes.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderTypes.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/VehicleTypes.h"
#include "riding/BikeAnimation.h"
#include "riding/RidingTypes.h"

#include <benchmark/benchmark.h>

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

// Called for each Track, so it runs repeatedly on the one global registry.
void registerEverything() {
    Registry& r = Registry::global();
    registerAnimTypes(r);
    registerAudioTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    registerUiTypes(r);
    registerVehicleTypes(r);
    registerAdsTypes(r);
    registerFrontendTypes(r);
    registerGameplayTypes(r);
    registerRidingTypes(r);
}

/// The test track with the game's headless services, gas held on the on-screen button.
struct Track {
    Track()
        : engine(std::string(MOTO_SOURCE_DIR) + "/assets"),
          input(engine),
          physics(engine),
          animation(engine),
          ui(engine),
          events(engine) {
        registerEverything();
        ensureProceduralMeshes();
        audio = std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioDevice>());
        // The shared pointer refers to this object's own member, so only one Track may exist at a
        // time: a second one's destructor would clear the pointer under the first. The settings
        // are stored before load() so that they are in place when the scene starts.
        PreferenceStore::setShared(&store);
        store.setInt("sound", 1);
        store.setString("control", "buttons");
    }
    ~Track() {
        // Shuts the scene down while the store and the services are still alive, and only then
        // withdraws the shared store.
        engine.shutdown();
        PreferenceStore::setShared(nullptr);
    }
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    bool load() {
        if (!engine.scenes().loadNow(std::string(MOTO_SOURCE_DIR) + "/assets/scenes/TestTrack.json").ok)
            return false;
        // One frame runs before the lookups, so the scene's objects have had a first update when
        // the button is held.
        engine.tick(kFrame);
        GameObject* gas = engine.find("GasInput");
        bike = engine.findObjectOfType<MotorbikeController>();
        rig = engine.findObjectOfType<BikeAnimation>();
        // The null tests come first because hold() dereferences gas. An empty string from it is
        // taken as success.
        return gas && bike && rig && events.hold(*gas).empty();
    }
    /// Puts the bike on the stunt lane 40 m before the hurdle, at full speed.
    void launch() {
        // Needs a successful load(), since bike is null until then. Pose and both velocities are
        // all overwritten, so no tumbling from the last crash carries over. At 30 m/s the 40 m
        // take about 1.3 s.
        RigidBody* body = bike->rigidBody();
        body->setPosition({-30.0f, 0.7f, -130.0f});
        body->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        body->setVelocity({0.0f, 0.0f, -30.0f});
        body->setAngularVelocity(glm::vec3(0.0f));
    }

    // Declared before the engine, so it is destroyed after it. The services below each take the
    // engine by reference and so follow it.
    PreferenceStore store;
    Engine engine;
    Input input;
    PhysicsWorld physics;
    AnimationSystem animation;
    UiSystem ui;
    EventSystem events;
    std::unique_ptr<AudioSystem> audio;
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
