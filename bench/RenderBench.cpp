// Drawing the demo scene in a window: time per frame, with and without the colour grade, and its
// draw calls and triangles.
// Needs a display: run it under Xvfb (xvfb-run -s "-screen 0 1280x720x24" ./bench_render).
#include "Figures.h"
#include "platform/app/DesktopBackend.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace moto {
namespace {

const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

// Shared body of both benchmarks. The library may call it several times with growing iteration
// counts, and each call builds its own engine, window and scene before the timed loop, so loading
// is never part of the frame time.
void demoFrames(benchmark::State& state, bool graded) {
    registerRenderTypes(Registry::global());
    registerUiTypes(Registry::global());  // the demo has an interface panel
    registerAudioTypes(Registry::global());
    Engine engine(kAssets);
    Input input(engine);
    WindowSettings window;
    window.title = "render bench";
    // With vsync on, presenting would wait for the display and the result would show its refresh
    // rate instead of the cost of a frame.
    window.vsync = false;
    std::string error;
    auto backend = DesktopBackend::create(engine, window, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    UiSystem ui(engine);
    backend->renderer().addOverlay(ui, 0);
    if (SceneLoadResult loaded = engine.scenes().loadNow(kAssets + "/scenes/demo.json"); !loaded.ok) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    if (graded) {
        Camera* main = Camera::main();
        if (!main) {
            state.SkipWithError("the demo scene has no main camera");
            return;
        }
        // Added before the warm-up frames, so its first frames are not timed either.
        main->gameObject().addComponent<PostProcessing>();
    }
    // Five untimed frames, about 0.083 simulated seconds, keep first-frame work out of the
    // measurement.
    for (int i = 0; i < 5; ++i) engine.tick(1.0f / 60.0f);
    // The step is fixed at 1/60 s however long a frame really takes, so the scene advances equally
    // per iteration on a slow or a fast machine.
    for (auto _ : state) {
        backend->pumpEvents(engine);
        engine.tick(1.0f / 60.0f);
        backend->present(engine);
    }
    const RenderStats stats = backend->renderer().stats();
    // Plain counters: the values are reported as they stand, not divided by iterations or time.
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    // Detached while both still exist; `ui`, declared after `backend`, is destroyed first.
    backend->renderer().removeOverlay(ui);
    engine.shutdown();
}

void BM_DemoFrame(benchmark::State& state) {
    demoFrames(state, false);
}

void BM_DemoFrameGraded(benchmark::State& state) {
    demoFrames(state, true);
}

// The minimum time becomes part of the benchmark's name ("/min_time:2.000"), so changing it here
// means changing the names looked up below.
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DemoFrameGraded)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Runs during static initialisation, before main. An empty DISPLAY counts as unset, and returning
// early registers none of the figures.
const bool figures = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf(
            "bench_render: no display (DISPLAY is not set); run it under Xvfb. Its figures are skipped.\n");
        return false;
    }
    bench::figureMicros("demo_frame", "BM_DemoFrame/min_time:2.000");
    bench::figureMicros("demo_frame_graded", "BM_DemoFrameGraded/min_time:2.000");
    // Both counts come from the ungraded run.
    bench::figure("demo_draw_calls", "calls", [](const bench::Results& r) {
        return r.counter("BM_DemoFrame/min_time:2.000", "drawCalls");
    });
    bench::figure("demo_triangles", "triangles", [](const bench::Results& r) {
        return r.counter("BM_DemoFrame/min_time:2.000", "triangles");
    });
    return true;
}();

}  // namespace
}  // namespace moto
