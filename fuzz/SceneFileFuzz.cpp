// Fuzzes the scene-file loader: any text is either built into staged objects or refused with a reason.
#include "GameTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneBuilder.h"
#include "platform/host/HostTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehicleTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace moto {
namespace {

// Every type a scene file may name, as the game registers them; templates come from the assets.
struct Rig {
    Rig() : engine(MOTO_FUZZ_ASSETS) {
        Log::silence();
        Registry& registry = Registry::global();
        registerAnimTypes(registry);
        registerAudioTypes(registry);
        registerHostTypes(registry);
        registerPhysicsTypes(registry);
        registerRenderTypes(registry);
        registerUiTypes(registry);
        registerVehicleTypes(registry);
        registerGameTypes(registry);
    }
    Engine engine;
};

}  // namespace
}  // namespace moto

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader's refusals are its answer here; the lines would only slow the run.
    moto::Log::silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moto;
    static Rig rig;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SceneBuilder builder(rig.engine);
    std::string error;
    const auto roots = builder.buildText(text, "fuzz.json", error);
    if (!roots && error.empty()) {
        std::fprintf(stderr, "scene fuzz: a refused file gave no reason\n");
        std::abort();
    }
    if (roots) SceneBuilder::discard(rig.engine, *roots);
    return 0;
}
