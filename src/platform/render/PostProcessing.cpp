// The colour grade's registration with the renderer.
#include "platform/render/PostProcessing.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace moto {

// Keeps the component on the renderer's list of grades while it is enabled, and takes it off again
// on disabling and on destruction, when the engine may already be gone.
void PostProcessing::onEnabled() {
    if (Renderer* r = engine().service<Renderer>()) r->add(*this);
}

void PostProcessing::onDisabled() {
    if (Renderer* r = engine().service<Renderer>()) r->remove(*this);
}

PostProcessing::~PostProcessing() {
    if (Engine* e = Engine::currentOrNull()) {
        if (Renderer* r = e->service<Renderer>()) r->remove(*this);
    }
}

}  // namespace moto
