// Point-in-element tests in the element's own units, so rotated rectangles hit exactly.
#include "platform/ui/UiElement.h"

namespace moto {

bool UiElement::insideClip(glm::vec2 p) const {
    return !clipped || (p.x >= clip.x && p.y >= clip.y && p.x < clip.x + clip.z && p.y < clip.y + clip.w);
}

bool UiElement::contains(glm::vec2 screenPoint) const {
    if (!invertible || !insideClip(screenPoint)) return false;
    const glm::vec2 p = glm::vec2(fromScreen * glm::vec3(screenPoint, 1.0f));
    const glm::vec2 lo = placement.min, hi = placement.max();
    return p.x >= lo.x && p.y >= lo.y && p.x < hi.x && p.y < hi.y;
}

}  // namespace moto
