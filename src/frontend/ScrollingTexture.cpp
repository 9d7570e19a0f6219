// Material look-up and offset arithmetic for the scrolling arrows.
#include "frontend/ScrollingTexture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace moto {

// Finds the material the arrow scrollers move and computes their next offset.
Material* ScrollingTexture::ownMaterial(Component& owner) {
    auto* renderer = owner.gameObject().getComponent<MeshRenderer>();
    if (!renderer) {
        Log::error(owner.typeName(), " on ", owner.gameObject().path(), " needs a MeshRenderer to scroll");
        return nullptr;
    }
    return renderer->material();
}

glm::vec2 ScrollingTexture::scrolled(glm::vec2 offset, glm::vec2 delta) {
    glm::vec2 out = offset + delta;
    for (int i = 0; i < 2; ++i) {
        // Only whole turns are dropped: 1024.25 becomes 0.25. fmod keeps the sign, so -1024.25
        // becomes -0.25 and a backward scroll continues without a jump.
        if (std::abs(out[i]) >= 1024.0f) out[i] = std::fmod(out[i], 1.0f);
    }
    return out;
}

}  // namespace moto
