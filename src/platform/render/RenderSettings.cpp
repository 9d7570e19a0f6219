// The scene's sky: an explicit material while it lives, else the first enabled Skybox.
#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/Skybox.h"

namespace moto {
namespace {

// A handle, so a sky destroyed with its scene reads as none instead of dangling.
Handle<Material>& explicitSky() {
    static Handle<Material> sky;
    return sky;
}

}  // namespace

Material* RenderSettings::skybox() {
    if (Material* m = explicitSky().get()) return m;
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    // Asked several times a frame: found without a list of every sky.
    Material* found = nullptr;
    engine->firstObjectOfType<Skybox>([&found](const Skybox& s) {
        found = s.enabled() ? s.resolved() : nullptr;
        return found != nullptr;
    });
    return found;
}

void RenderSettings::setSkybox(Material* material) {
    explicitSky() = Handle<Material>(material);
}

}  // namespace moto
