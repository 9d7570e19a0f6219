// The gallery service and its frame step.
#include "platform/gallery/Gallery.h"

#include "platform/core/Engine.h"

namespace moto {

// Ties a gallery's registration as service and module to its lifetime, and hands queued files to
// the game one frame at a time.
Gallery::Gallery(Engine& engine) : engine_(engine) {
    engine.setService<Gallery>(this);
    engine.addModule(*this);
}

Gallery::~Gallery() {
    engine_.removeModule(*this);
    // A gallery installed later keeps its place as the service.
    if (engine_.service<Gallery>() == this) engine_.setService<Gallery>(nullptr);
}

Gallery* Gallery::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<Gallery>() : nullptr;
}

void Gallery::frameBegin(Engine&) {
    picked_ = std::move(queued_);
    // A moved-from vector has unspecified content, so it is emptied explicitly.
    queued_.clear();
}

}  // namespace moto
