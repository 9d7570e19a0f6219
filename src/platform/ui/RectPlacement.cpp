// Corner and bounds arithmetic of placed interface rectangles.
#include "platform/ui/RectPlacement.h"

#include <algorithm>

namespace moto {

// Maps local points through the 2D matrix, with a third component of 1 so that its translation
// applies; corners, centre and bounds all build on this.
glm::vec2 RectPlacement::toScreenPoint(glm::vec2 local) const {
    return glm::vec2(toScreen * glm::vec3(local, 1.0f));
}

std::array<glm::vec2, 4> RectPlacement::screenCorners() const {
    return screenCorners(min, max());
}

std::array<glm::vec2, 4> RectPlacement::screenCorners(glm::vec2 a, glm::vec2 b) const {
    return {toScreenPoint(a), toScreenPoint({b.x, a.y}), toScreenPoint(b), toScreenPoint({a.x, b.y})};
}

glm::vec2 RectPlacement::screenCentre() const {
    return toScreenPoint(min + size * 0.5f);
}

// Takes the extremes of all four corners, because rotation can make any of them the outermost.
glm::vec4 RectPlacement::screenBounds() const {
    const auto c = screenCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (const glm::vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

// The first column's length ignores rotation: scale 2 turned by 90 degrees gives (0, 2), still 2.
float RectPlacement::pixelsPerUnit() const {
    return glm::length(glm::vec2(toScreen[0]));
}

}  // namespace moto
