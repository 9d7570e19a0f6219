// The x-scrolling arrow texture.
#include "frontend/MoveArrow.h"

#include "frontend/ScrollingTexture.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"

namespace moto {

// Takes a material once at start, then every frame shifts its texture offset towards negative x by
// speed times frame time.
void MoveArrow::onStarted() {
    mat = ScrollingTexture::ownMaterial(*this);
}

void MoveArrow::onFrameStep() {
    Material* m = mat.get();
    if (!m) return;
    const glm::vec2 moved = ScrollingTexture::scrolled(m->textureOffset, {-time().deltaTime() * speed, 0.0f});
    // At speed 0.5 a 0.02 s frame moves x by -0.01; y is put back to 0.
    m->textureOffset = {moved.x, 0.0f};
}

void MoveArrow::registerType(Registry& registry) {
    registry.add<MoveArrow>("MoveArrow").field("speed", &MoveArrow::speed).field("mat", &MoveArrow::mat);
}

}  // namespace moto
