// Drawing the busiest view of the busiest track (track 6) at 1280x720: milliseconds per frame at each
// quality level (and the main thread's CPU time of a frame at low, the frame's cost apart from the
// software rasteriser), the draw calls at the highest (the shadow maps' apart), and the heap allocations
// of a drawn frame at the highest level: the game's own on the main thread, and all of them with the
// GL driver's (MOTO_ALLOCATION_STACKS=1 prints where each of the game's own comes from).
// Counters beside them: the triangles sent to the GL and the whole process's CPU time of a frame,
// the rasteriser's threads included, which holds steadier than the wall time on a loaded machine.
// Needs a display: run it under Xvfb (xvfb-run -s "-screen 0 1280x720x24" ./bench_frame).
#include "AllocationCounter.h"
#include "Figures.h"
#include "RideSession.h"
#include "RiderBot.h"
#include "TrackRoute.h"
#include "gamedata/PrefKeys.h"
#include "platform/app/DesktopBackend.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTrack = 6;
constexpr int kTimedFrames = 40;

const TrackRoute* route() {
    static const std::vector<TrackRoute> loaded = [] {
        std::string error;
        auto r = TrackRoute::load(MOTO_ROUTES_FILE, error);
        if (!r) std::fprintf(stderr, "%s\n", error.c_str());
        return r ? *r : std::vector<TrackRoute>{};
    }();
    for (const TrackRoute& r : loaded) {
        if (r.track == kTrack) return &r;
    }
    return nullptr;
}

std::unique_ptr<DesktopBackend> smallWindow(RideSession& session, std::string& error) {
    // The ride's own setting would pick the level found for this GL; the views are found at high.
    session.store.setString(keys::quality, "high");
    WindowSettings window;
    window.title = "frame bench";
    // Small while riding to the view: only the view itself is drawn at the measured size.
    window.width = 320;
    window.height = 180;
    window.vsync = false;
    window.resizable = true;
    return DesktopBackend::create(session.engine, window, error);
}

/// The frame of the bot's ride of track 6 on bike 0 with the most draw calls (the ride is the same
/// every time at a fixed frame time).
int busiestFrame(std::string& error) {
    RideSession session(MOTO_ASSETS_DIR);
    auto backend = smallWindow(session, error);
    if (!backend) return -1;
    backend->renderer().addOverlay(session.ui, 0);
    int frame = 0, most = -1, at = -1;
    RiderBot::ride(session, *route(), 0, kFrame, [&] {
        backend->pumpEvents(session.engine);
        backend->present(session.engine);
        const int calls = backend->renderer().stats().drawCalls;
        if (calls > most) most = calls, at = frame;
        ++frame;
    });
    backend->renderer().removeOverlay(session.ui);
    session.engine.shutdown();
    return at;
}

/// The main thread's CPU time: a frame's own work, apart from the rasteriser's threads and waits.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct FrameCost {
    double wallMs = 0.0;
    double cpuMs = 0.0;
    double allCpuMs = 0.0;
};

FrameCost drawFrames(DesktopBackend& backend, RideSession& session, int count) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    const double allStart = processCpuMs();
    for (int i = 0; i < count; ++i) {
        backend.renderer().drawFrame();
        backend.present(session.engine);
    }
    FrameCost cost;
    cost.cpuMs = (threadCpuMs() - cpuStart) / count;
    cost.allCpuMs = (processCpuMs() - allStart) / count;
    cost.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / count;
    return cost;
}

void BM_BusiestView(benchmark::State& state) {
    if (!route()) {
        state.SkipWithError("no route for track 6");
        return;
    }
    std::string error;
    const int target = busiestFrame(error);
    if (target < 0) {
        state.SkipWithError(error.empty() ? "the ride drew no frame" : error.c_str());
        return;
    }
    for (auto _ : state) {
        RideSession session(MOTO_ASSETS_DIR);
        auto backend = smallWindow(session, error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            return;
        }
        backend->renderer().addOverlay(session.ui, 0);
        int frame = 0;
        bool measured = false, resized = true;
        RiderBot::ride(session, *route(), 0, kFrame, [&] {
            backend->pumpEvents(session.engine);
            backend->present(session.engine);
            if (frame++ != target) return;
            SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1280, 720);
            for (int i = 0; i < 200 && session.engine.screen().width() != 1280; ++i) {
                SDL_Delay(5);
                backend->pumpEvents(session.engine);
            }
            state.counters["width"] = session.engine.screen().width();
            // Timed in the small window the figures would say nothing of a 1280x720 frame.
            if (session.engine.screen().width() != 1280 || session.engine.screen().height() != 720) {
                resized = false;
                return;
            }
            Renderer& renderer = backend->renderer();
            for (QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
                const std::string name = RenderQuality::name(level);
                renderer.setQuality(level);
                drawFrames(*backend, session, 5);  // textures, maps and shader variants made on first use
                const FrameCost cost = drawFrames(*backend, session, kTimedFrames);
                state.counters["frame_ms_" + name] = cost.wallMs;
                state.counters["frame_cpu_ms_" + name] = cost.cpuMs;
                state.counters["frame_all_cpu_ms_" + name] = cost.allCpuMs;
                state.counters["drawCalls_" + name] = renderer.stats().drawCalls;
                state.counters["shadowDrawCalls_" + name] = renderer.stats().shadowDrawCalls;
                state.counters["triangles_" + name] = renderer.stats().triangles;
                state.counters["shadowTriangles_" + name] = renderer.stats().shadowTriangles;
            }
            // The game's own on this thread, and everything the process took, the driver's included.
            const long long before = bench::heapAllocations();
            const long long ownBefore = bench::ownAllocations();
            bench::countOwnAllocations(true);
            bench::printAllocationStacks(std::getenv("MOTO_ALLOCATION_STACKS") != nullptr);
            drawFrames(*backend, session, 10);
            bench::printAllocationStacks(false);
            bench::countOwnAllocations(false);
            state.counters["allocations_per_frame"] =
                static_cast<double>(bench::ownAllocations() - ownBefore) / 10.0;
            state.counters["allocations_with_driver_per_frame"] =
                static_cast<double>(bench::heapAllocations() - before) / 10.0;
            measured = true;
            // The ride goes on to its end: cheaply.
            renderer.setQuality(QualityLevel::Low);
            SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 320, 180);
        });
        if (!resized) state.SkipWithError("the window did not take the size of 1280x720");
        else if (!measured) state.SkipWithError("the second ride did not reach the busiest frame");
        backend->renderer().removeOverlay(session.ui);
        session.engine.shutdown();
    }
    state.counters["frame"] = target;
}

const bool registered = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf(
            "bench_frame: no display (DISPLAY is not set); run it under Xvfb. Its figures are skipped.\n");
        return false;
    }
    benchmark::RegisterBenchmark("BM_BusiestView", BM_BusiestView)->Iterations(1)->Unit(benchmark::kSecond);
    const std::string name = "BM_BusiestView/iterations:1";
    for (const char* level : {"low", "medium", "high"}) {
        const std::string key = std::string("frame_ms_") + level;
        bench::figure(key, "ms", [name, key](const bench::Results& r) { return r.counter(name, key); });
    }
    bench::figure("frame_cpu_ms_low", "ms",
                  [name](const bench::Results& r) { return r.counter(name, "frame_cpu_ms_low"); });
    bench::figure("frame_ms_high_to_low", "ratio", [name](const bench::Results& r) {
        const double low = r.counter(name, "frame_ms_low");
        return low > 0.0 ? r.counter(name, "frame_ms_high") / low : 0.0;
    });
    // The cameras' draws, as gameplay_draw_calls counts them; the shadow maps' draws apart.
    bench::figure("frame_draw_calls_high", "calls",
                  [name](const bench::Results& r) { return r.counter(name, "drawCalls_high"); });
    // Everything a frame at the lowest level draws.
    bench::figure("frame_draw_calls_low", "calls",
                  [name](const bench::Results& r) { return r.counter(name, "drawCalls_low"); });
    bench::figure("frame_shadow_draw_calls_high", "calls",
                  [name](const bench::Results& r) { return r.counter(name, "shadowDrawCalls_high"); });
    bench::figure("frame_draw_allocations", "allocations",
                  [name](const bench::Results& r) { return r.counter(name, "allocations_per_frame"); });
    bench::figure("frame_draw_allocations_with_driver", "allocations", [name](const bench::Results& r) {
        return r.counter(name, "allocations_with_driver_per_frame");
    });
    return true;
}();

}  // namespace
}  // namespace moto
