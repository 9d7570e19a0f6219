// Draws an image as one quad cut to its fill amount, or as a nine-slice frame.
#include "platform/ui/Image.h"

#include "platform/ui/UiElement.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace moto {

// Turns an element's placement into quads for the painter: draw emits one quad cut to the fill, or
// hands over to drawSliced for up to nine. Both take texture coordinates from cellOf and colour
// from drawColor. Without a cell, the single quad still covers the whole rectangle, while the
// sliced path draws nothing.
std::optional<Image::Cell> Image::cellOf(UiPainter& painter, TextureId texture) const {
    const glm::vec2 size(painter.canvas().textureSize(texture));
    if (size.x <= 0.0f || size.y <= 0.0f) return std::nullopt;
    const glm::vec4 r = spriteRect;
    const bool whole = !(r.z > 0.0f && r.w > 0.0f) || !std::isfinite(r.x + r.y + r.z + r.w);
    if (whole) return Cell{{0.0f, 0.0f, 1.0f, 1.0f}, size};
    // Rows count from the top of the picture; v runs up from its bottom.
    return Cell{{r.x / size.x, 1.0f - (r.y + r.w) / size.y, (r.x + r.z) / size.x, 1.0f - r.y / size.y},
                {r.z, r.w}};
}

void Image::draw(const UiElement& element, UiPainter& painter) {
    // The sliced path ignores fillAmount and preserveAspect; a NaN or infinite border falls
    // through to the single quad.
    if (std::isfinite(border) && border > 0.0f && !sprite.empty()) {
        drawSliced(element, painter, painter.assetTexture(sprite));
        return;
    }
    // Tested before clamping, since std::clamp would let a NaN through into the quad's corners.
    const float fill = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    const RectPlacement& p = element.placement;
    const TextureId texture = painter.assetTexture(sprite);
    const std::optional<Cell> cell = texture ? cellOf(painter, texture) : std::nullopt;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec2 lo = p.min, size = p.size;
    if (cell) {
        uv = cell->uv;
        if (preserveAspect) {
            // The smaller ratio fits both axes: a 50x50 cell in a 200x100 rectangle gets scale 2,
            // so it is drawn 100x100 and starts 50 further right.
            const float scale = std::min(size.x / cell->pixels.x, size.y / cell->pixels.y);
            lo += 0.5f * (size - cell->pixels * scale);
            size = cell->pixels * scale;
        }
    }
    const glm::vec2 hi{lo.x + size.x * fill, lo.y + size.y};
    // Cut by the same fraction as the quad's width, so a partial fill crops the picture instead of
    // squeezing it.
    uv.z = uv.x + (uv.z - uv.x) * fill;
    painter.quad(element, lo, hi, uv, texture, drawColor(element));
}

void Image::drawSliced(const UiElement& element, UiPainter& painter, TextureId texture) {
    const std::optional<Cell> cell = cellOf(painter, texture);
    if (!cell) return;
    const RectPlacement& p = element.placement;
    // The corners keep one element unit per texture pixel, shrunk together on a rectangle too small.
    const float edge = std::min({border, p.size.x * 0.5f, p.size.y * 0.5f});
    // Border as a share of the cell, then of its uv span: 16 of 64 pixels over a span of 0.5 gives
    // 0.125. The cap of one half keeps opposite cuts from crossing.
    const glm::vec2 cut = glm::min(glm::vec2(border) / cell->pixels, glm::vec2(0.5f)) *
                          glm::vec2(cell->uv.z - cell->uv.x, cell->uv.w - cell->uv.y);
    const glm::vec2 hi = p.max();
    const float xs[4] = {p.min.x, p.min.x + edge, hi.x - edge, hi.x};
    const float ys[4] = {p.min.y, p.min.y + edge, hi.y - edge, hi.y};
    const float us[4] = {cell->uv.x, cell->uv.x + cut.x, cell->uv.z - cut.x, cell->uv.z};
    const float vs[4] = {cell->uv.y, cell->uv.y + cut.y, cell->uv.w - cut.y, cell->uv.w};
    const glm::vec4 shade = drawColor(element);
    for (int row = 0; row < 3; ++row) {
        // With height 20 and border 16, edge is 10 and the middle row has no height, so it is
        // skipped.
        if (ys[row + 1] <= ys[row]) continue;
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col]) continue;
            painter.quad(element, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]},
                         {us[col], vs[row], us[col + 1], vs[row + 1]}, texture, shade);
        }
    }
}

}  // namespace moto
