// Interface layout and hit testing on a 300-element canvas (20 panels of 14 buttons and labels).
#include "Figures.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace moto {
namespace {

// Times a layout pass and a pointer hit test over one fixed interface tree. The constructor builds
// it: 20 panels, each with 7 buttons that hold one label each, so 20 + 20 * 7 * 2 = 300 elements.
// Each benchmark makes its own scene before the timed loop, and the figures at the end find the
// results by benchmark name.
struct Scene {
    Engine engine;
    // Built from the engine, so it must stay declared after it: members are constructed in order
    // and destroyed in reverse.
    UiSystem ui{engine};

    Scene() {
        engine.screen().setSize(1920, 1080);
        GameObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        for (int p = 0; p < 20; ++p) {
            GameObject& panel = engine.createObject("Panel" + std::to_string(p), &canvas);
            auto* prt = panel.addComponent<RectTransform>();
            prt->anchorMin = {0.05f * static_cast<float>(p % 5), 0.25f * static_cast<float>(p / 5)};
            prt->anchorMax = prt->anchorMin + glm::vec2(0.2f, 0.25f);
            prt->sizeDelta = {-8.0f, -8.0f};
            panel.addComponent<Image>();
            for (int b = 0; b < 7; ++b) {
                GameObject& button = engine.createObject("Button" + std::to_string(b), &panel);
                auto* brt = button.addComponent<RectTransform>();
                // Rows step by 0.12 and are 0.1 high, so the last one (b = 6) spans 0.72 to 0.82
                // of the panel.
                brt->anchorMin = {0.1f, 0.12f * static_cast<float>(b)};
                brt->anchorMax = {0.9f, 0.12f * static_cast<float>(b) + 0.1f};
                brt->sizeDelta = {0.0f, 0.0f};
                button.addComponent<Image>();
                GameObject& label = engine.createObject("Label", &button);
                label.addComponent<RectTransform>()->stretch();
                label.addComponent<Text>()->text = "Button";
            }
        }
    }
};

void BM_UiLayout300(benchmark::State& state) {
    Scene scene;
    // Guards the 300 in the item count below; an error set before the loop keeps it from running.
    if (scene.ui.layout().size() != 300) state.SkipWithError("the scene does not have 300 elements");
    for (auto _ : state) benchmark::DoNotOptimize(scene.ui.layout().data());
    state.SetItemsProcessed(state.iterations() * 300);
}

void BM_UiHitTest300(benchmark::State& state) {
    Scene scene;
    scene.ui.layout();
    std::vector<glm::vec2> points;
    // Fixed multipliers scatter the points identically on each run: i = 5 gives x = 1985 % 1920 =
    // 65 and y = 1055.
    for (int i = 0; i < 64; ++i)
        points.emplace_back(static_cast<float>((i * 397) % 1920), static_cast<float>((i * 211) % 1080));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(scene.ui.raycast(points[i++ % points.size()]));
}

BENCHMARK(BM_UiLayout300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiHitTest300)->Unit(benchmark::kMicrosecond);

const bool figures = [] {
    bench::figureMicros("ui_layout_300", "BM_UiLayout300");
    bench::figureMicros("ui_hit_test_300", "BM_UiHitTest300");
    return true;
}();

}  // namespace
}  // namespace moto
