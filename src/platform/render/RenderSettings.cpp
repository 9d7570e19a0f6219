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
    for (Skybox* s : engine->findObjectsOfType<Skybox>()) {
        if (!s->enabled()) continue;
        if (Material* m = s->resolved()) return m;
    }
    return nullptr;
}

void RenderSettings::setSkybox(Material* material) {
    explicitSky() = Handle<Material>(material);
}

}  // namespace moto
