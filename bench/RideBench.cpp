// A headless minute on the test track with the chase camera: simulated seconds per wall second.
#include "Figures.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/geometry/ProceduralMeshes.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicles/BikeCameraRig.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/VehicleTypes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRideSeconds = 60.0f;

/// One ride: full gas over the kicker and round the loop, steering now and then.
bool rideOnce() {
    Engine engine(std::string(MOTO_SOURCE_DIR) + "/assets");
    Input input(engine);
    PhysicsWorld physics(engine);
    registerPhysicsTypes(Registry::global());
    registerVehicleTypes(Registry::global());
    ensureProceduralMeshes();
    if (!engine.scenes().loadNow(std::string(MOTO_SOURCE_DIR) + "/tests/vehicles/fixtures/track.json").ok)
        return false;
    auto* bike = engine.findObjectOfType<MotorbikeController>();
    engine.createObject("Main Camera").addComponent<BikeCameraRig>()->target = bike;
    const int frames = static_cast<int>(kRideSeconds / kFrame);
    for (int i = 0; i < frames; ++i) {
        bike->forwardAmount = 1.0f;
        bike->steerAmount = (i / 300) % 3 == 2 ? 0.5f : 0.0f;
        engine.tick(kFrame);
    }
    benchmark::DoNotOptimize(bike->speed());
    engine.shutdown();
    return true;
}

void BM_RideMinute(benchmark::State& state) {
    for (auto _ : state) {
        if (!rideOnce()) state.SkipWithError("the track fixture did not load");
    }
}
BENCHMARK(BM_RideMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

const bool figures = [] {
    // 60 simulated seconds divided by the mean wall time of one ride.
    bench::figure("ride_realtime_factor", "ratio", [](const bench::Results& r) {
        const double nanos = r.nanos("BM_RideMinute/iterations:3");
        return nanos > 0.0 ? kRideSeconds / (nanos * 1e-9) : 0.0;
    });
    return true;
}();

}  // namespace
}  // namespace moto
