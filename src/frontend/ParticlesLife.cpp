// The effect's countdown.
#include "frontend/ParticlesLife.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace moto {

// Counts down from 5 seconds, replacing any value life had before.
void ParticlesLife::onStarted() {
    life = 5.0f;
}

void ParticlesLife::onFrameStep() {
    const bool alive = life >= 0.0f;
    life -= time().deltaTime();
    // Only the frame that crosses zero destroys: 0.01 less 0.02 does, later frames find alive
    // false.
    if (alive && life < 0.0f) engine().destroy(gameObject());
}

void ParticlesLife::registerType(Registry& registry) {
    registry.add<ParticlesLife>("ParticlesLife").field("life", &ParticlesLife::life);
}

}  // namespace moto
