// Draws an image as one quad cut to its fill amount, or as a nine-slice frame.
#include "platform/ui/Image.h"

#include "platform/ui/UiElement.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace moto {

void Image::draw(const UiElement& element, UiPainter& painter) {
    if (std::isfinite(border) && border > 0.0f && !sprite.empty()) {
        drawSliced(element, painter, painter.assetTexture(sprite));
        return;
    }
    const float fill = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    const RectPlacement& p = element.placement;
    const TextureId texture = painter.assetTexture(sprite);
    glm::vec2 lo = p.min, size = p.size;
    if (preserveAspect && texture) {
        const glm::vec2 pixels(painter.canvas().textureSize(texture));
        if (pixels.x > 0.0f && pixels.y > 0.0f) {
            const float scale = std::min(size.x / pixels.x, size.y / pixels.y);
            lo += 0.5f * (size - pixels * scale);
            size = pixels * scale;
        }
    }
    const glm::vec2 hi{lo.x + size.x * fill, lo.y + size.y};
    painter.quad(element, lo, hi, {0.0f, 0.0f, fill, 1.0f}, texture, drawColor(element));
}

void Image::drawSliced(const UiElement& element, UiPainter& painter, TextureId texture) {
    const glm::ivec2 pixels = painter.canvas().textureSize(texture);
    if (pixels.x <= 0 || pixels.y <= 0) return;
    const RectPlacement& p = element.placement;
    // The corners keep one element unit per texture pixel, shrunk together on a rectangle too small.
    const float edge = std::min({border, p.size.x * 0.5f, p.size.y * 0.5f});
    const glm::vec2 cut = glm::min(glm::vec2(border) / glm::vec2(pixels), glm::vec2(0.5f));
    const glm::vec2 hi = p.max();
    const float xs[4] = {p.min.x, p.min.x + edge, hi.x - edge, hi.x};
    const float ys[4] = {p.min.y, p.min.y + edge, hi.y - edge, hi.y};
    const float us[4] = {0.0f, cut.x, 1.0f - cut.x, 1.0f};
    const float vs[4] = {0.0f, cut.y, 1.0f - cut.y, 1.0f};
    const glm::vec4 shade = drawColor(element);
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] <= ys[row]) continue;
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col]) continue;
            painter.quad(element, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]},
                         {us[col], vs[row], us[col + 1], vs[row + 1]}, texture, shade);
        }
    }
}

}  // namespace moto
