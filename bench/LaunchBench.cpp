// A standing start on each bike with the gas button held: the seconds to cover 10 m (the slowest bike's
// is the figure), and bike 0's speed every quarter second for 8 s.
#include "Figures.h"
#include "LaunchTrial.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBikes = 4;
constexpr float kCurveSeconds = 8.0f;
constexpr float kCurveStep = 0.25f;
/// Reported when a bike never covers the distance within the trial.
constexpr double kNever = 99.0;

void BM_Launch(benchmark::State& state) {
    for (auto _ : state) {
        double slowest = 0.0;
        for (int bike = 0; bike < kBikes; ++bike) {
            std::string error;
            const auto trial = LaunchTrial::run(MOTO_ASSETS_DIR, bike, kCurveSeconds, kFrame, error);
            if (!trial) {
                state.SkipWithError(error.c_str());
                return;
            }
            const double tenMetres = trial->secondsTo(10.0f).value_or(kNever);
            slowest = std::max(slowest, tenMetres);
            state.counters["bike" + std::to_string(bike) + "_10m_s"] = tenMetres;
            std::printf("bike %d: 10 m in %.2f s, %.2f m after 1 s, %.2f m after 2 s\n", bike, tenMetres,
                        trial->metresAfter(1.0f), trial->metresAfter(2.0f));
            if (bike == 0) {
                // Fine enough to show a surge at a gear change: speed and the acceleration over the step.
                std::printf("bike 0 speed (m/s) and acceleration (m/s^2) every %.2f s:", kCurveStep);
                for (int i = 0; static_cast<float>(i) * kCurveStep <= kCurveSeconds + 1e-3f; ++i) {
                    const float t = static_cast<float>(i) * kCurveStep;
                    std::printf(" %.2f:%.2f/%.1f", t, trial->speedAfter(t),
                                t > 0.0f ? trial->accelerationAt(t, kCurveStep) : 0.0f);
                }
                std::printf("\n");
            }
        }
        state.counters["launch_10m_s"] = slowest;
    }
}
BENCHMARK(BM_Launch)->Unit(benchmark::kMillisecond)->Iterations(1);

const bool figures = [] {
    bench::figure("launch_10m_s", "s",
                  [](const bench::Results& r) { return r.counter("BM_Launch/iterations:1", "launch_10m_s"); });
    return true;
}();

}  // namespace
}  // namespace moto
