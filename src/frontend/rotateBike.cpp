// The turntable's step.
#include "frontend/rotateBike.h"

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace moto {

// Turns the object by y degrees per step; at 50 steps a second, 0.5 gives 25 degrees a second.
void rotateBike::onPhysicsStep() {
    transform().rotate({0.0f, y, 0.0f});
}

void rotateBike::registerType(Registry& registry) {
    registry.add<rotateBike>("rotateBike").field("y", &rotateBike::y);
}

}  // namespace moto
