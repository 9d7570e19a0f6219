// The y-scrolling arrow texture.
#include "frontend/MoveBoxArrow.h"

#include "frontend/ScrollingTexture.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"

namespace moto {

// Takes a material once at start, then every frame shifts its texture offset towards negative y by
// speed times frame time.
void MoveBoxArrow::onStarted() {
    mat = ScrollingTexture::ownMaterial(*this);
}

void MoveBoxArrow::onFrameStep() {
    Material* m = mat.get();
    if (!m) return;
    const glm::vec2 moved = ScrollingTexture::scrolled(m->textureOffset, {0.0f, -time().deltaTime() * speed});
    // At speed 0.5 a 0.02 s frame moves y by -0.01; x is put back to 0.
    m->textureOffset = {0.0f, moved.y};
}

void MoveBoxArrow::registerType(Registry& registry) {
    registry.add<MoveBoxArrow>("MoveBoxArrow")
        .field("speed", &MoveBoxArrow::speed)
        .field("mat", &MoveBoxArrow::mat);
}

}  // namespace moto
