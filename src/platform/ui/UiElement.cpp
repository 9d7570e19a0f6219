// Point-in-element tests in the element's own units, so rotated rectangles hit exactly.
#include "platform/ui/UiElement.h"

namespace moto {

bool UiElement::contains(glm::vec2 screenPoint) const {
    if (!invertible) return false;
    const glm::vec2 p = glm::vec2(fromScreen * glm::vec3(screenPoint, 1.0f));
    const glm::vec2 lo = placement.min, hi = placement.max();
    return p.x >= lo.x && p.y >= lo.y && p.x < hi.x && p.y < hi.y;
}

}  // namespace moto
