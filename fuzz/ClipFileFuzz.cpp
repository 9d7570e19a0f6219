// Fuzzes the animator controller files (clips, states, transitions, events) as assets/anim holds them.
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A broken invariant is a crash, so that libFuzzer keeps the input.
void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "clip fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moto;
    static const bool quiet = [] {
        Log::silence();
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto controller = AnimatorController::parse(text, "fuzz.json", error);
    require(controller != nullptr || !error.empty(), "a refused file gave no reason");
    if (!controller) return 0;
    // What the animator reads of an accepted controller must hold together.
    const int states = static_cast<int>(controller->states.size());
    require(states == 0 || (controller->entry >= 0 && controller->entry < states),
            "the entry state is outside the list");
    for (int s = 0; s < states; ++s) {
        require(controller->stateIndex(controller->states[static_cast<std::size_t>(s)].name) == s,
                "a state is not found by its own name");
        (void)controller->clipOf(s);
    }
    return 0;
}
