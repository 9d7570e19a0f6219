// Draws an image as one quad, cut to its fill amount.
#include "platform/ui/Image.h"

#include "platform/ui/UiElement.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace moto {

void Image::draw(const UiElement& element, UiPainter& painter) {
    const float fill = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    const RectPlacement& p = element.placement;
    const glm::vec2 hi{p.min.x + p.size.x * fill, p.max().y};
    painter.quad(element, p.min, hi, {0.0f, 0.0f, fill, 1.0f}, painter.assetTexture(sprite),
                 drawColor(element));
}

}  // namespace moto
