// One drawable, hittable element of the laid-out interface, in draw order.
#pragma once

#include "platform/ui/RectPlacement.h"

#include <glm/glm.hpp>

namespace moto {

class GameObject;
class Graphic;

struct UiElement {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    RectPlacement placement;
    /// Screen pixels back to the element's units; unusable when the element is squashed flat.
    glm::mat3 fromScreen{1.0f};
    bool invertible = true;
    /// The canvas groups' combined opacity.
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    /// The screen rectangle (x, y, width, height) of the masks above it; none is drawn or hit
    /// outside it.
    glm::vec4 clip{0.0f};
    bool clipped = false;

    bool insideClip(glm::vec2 screenPoint) const;
    bool contains(glm::vec2 screenPoint) const;
};

}  // namespace moto
