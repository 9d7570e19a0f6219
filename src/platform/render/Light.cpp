// The light's direction and its registration with the renderer.
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace moto {

// Takes the light's direction from its object's transform and keeps the renderer's registration in
// step with the enabled state. Destruction also unregisters it, provided an engine and renderer
// still exist.
glm::vec3 Light::direction() const {
    return transform().forward();
}

void Light::onEnabled() {
    if (Renderer* r = engine().service<Renderer>()) r->add(*this);
}

void Light::onDisabled() {
    if (Renderer* r = engine().service<Renderer>()) r->remove(*this);
}

Light::~Light() {
    if (Engine* e = Engine::currentOrNull()) {
        if (Renderer* r = e->service<Renderer>()) r->remove(*this);
    }
}

}  // namespace moto
