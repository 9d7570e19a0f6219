// One engine frame of a 1,000-object scene, with and without 200 routines waiting.
#include "Figures.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace moto {
namespace {

struct Spinner : Component {
    float angle = 0.0f;
    void onFrameStep() override { angle += time().deltaTime() * 90.0f; }
};

struct Mover : Component {
    float x = 0.0f;
    void onPhysicsStep() override { x += time().deltaTime(); }
};

// Overrides no hook, so it adds a component to each object without any step work of its own.
struct Idle : Component {};

struct Waiter : Component {
    Routine loop() {
        // Never finishes, so the number of routines stays constant. At 1/60 s a tick, a 5 s wait
        // spans about 300 ticks, so nearly every frame finds the routine still waiting.
        for (;;) co_await waitSeconds(5.0f);
    }
};

// The waiters get objects of their own: with 200 routines the scene holds 1,200 objects.
void buildScene(Engine& engine, int routines) {
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = engine.createObject("Object" + std::to_string(i));
        o.addComponent<Spinner>();
        o.addComponent<Mover>();
        o.addComponent<Idle>();
    }
    for (int i = 0; i < routines; ++i) {
        Waiter* w = engine.createObject("Waiter").addComponent<Waiter>();
        w->startRoutine(w->loop());
    }
}

void frame(benchmark::State& state, int routines) {
    Engine engine;
    buildScene(engine, routines);
    // One tick outside the timing loop keeps the scene's first-frame work out of the measurement.
    engine.tick(1.0f / 60.0f);
    for (auto _ : state) engine.tick(1.0f / 60.0f);
    // An item is one frame, so the reported items per second are frames per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_Frame1000Objects(benchmark::State& state) {
    frame(state, 0);
}
void BM_Frame1000ObjectsWith200Routines(benchmark::State& state) {
    frame(state, 200);
}

BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame1000ObjectsWith200Routines)->Unit(benchmark::kMicrosecond);

// Initialised for its side effect, which registers the figures before main runs. The names must
// equal the run names exactly.
const bool figures = [] {
    bench::figureMicros("frame_1000_objects", "BM_Frame1000Objects");
    bench::figureMicros("frame_1000_objects_200_routines", "BM_Frame1000ObjectsWith200Routines");
    return true;
}();

}  // namespace
}  // namespace moto
