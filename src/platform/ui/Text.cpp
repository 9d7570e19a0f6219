// Measures texts for layout and draws them glyph by glyph from the atlas.
#include "platform/ui/Text.h"

#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace moto {

// Measures a label and draws it as one textured quad per visible glyph. Measuring and drawing both
// go through TextLayout::build with the same font size and line spacing, so a measured height
// matches the drawn block while the rectangle's width stays the same. A wrap width of 0 tells the
// layout not to wrap, which is also the result for a text on no active canvas.
float Text::wrapWidth() const {
    if (!wrap) return 0.0f;
    auto p = UiLayout::placementOf(gameObject());
    return p ? p->size.x : 0.0f;
}

const TextLayout& Text::laidOut(Cached& cache, float width) const {
    FontLibrary& fonts = FontLibrary::shared();
    const auto size = static_cast<float>(fontSize);
    if (!cache.valid || cache.text != text || cache.fontSize != size || cache.wrapWidth != width ||
        cache.lineSpacing != lineSpacing || cache.fonts != fonts.generation()) {
        cache.layout.rebuild(fonts, text, size, width, lineSpacing);
        cache.text = text;
        cache.fontSize = size;
        cache.wrapWidth = width;
        cache.lineSpacing = lineSpacing;
        cache.fonts = fonts.generation();
        cache.valid = true;
    }
    return cache.layout;
}

float Text::preferredWidth() const {
    return laidOut(measured_, 0.0f).width();
}

float Text::preferredHeight() const {
    return laidOut(measured_, wrapWidth()).height();
}

void Text::draw(const UiElement& element, UiPainter& painter) {
    const glm::vec4 c = drawColor(element);
    if (text.empty() || fontSize <= 0 || c.a <= 0.0f) return;
    FontLibrary& fonts = FontLibrary::shared();
    if (!fonts.available()) return;
    const RectPlacement& p = element.placement;
    const auto size = static_cast<float>(fontSize);
    const TextLayout& layout = laidOut(drawn_, wrap ? p.size.x : 0.0f);

    const int anchor = std::clamp(static_cast<int>(alignment), 0, 8);
    const int column = anchor % 3, row = anchor / 3;
    // Element units are y-up; the layout's lines run downwards from the block's top.
    float top = p.max().y;
    if (row == 1) top = p.min.y + (p.size.y + layout.height()) * 0.5f;
    if (row == 2) top = p.min.y + layout.height();

    // Glyphs are rasterised at the size they cover on the screen, then mapped back to units.
    const float pixelsPerUnit = p.pixelsPerUnit();
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 1, 256);
    const float unitsPerPixel = size / static_cast<float>(pixelSize);

    const std::vector<TextLayout::Glyph>& glyphs = layout.glyphs();
    // A long text new to the atlas has its glyphs rasterised together, on a few threads.
    codePoints_.clear();  // kept between frames, so a steady frame allocates nothing
    for (const TextLayout::Glyph& g : glyphs) codePoints_.push_back(g.codePoint);
    painter.glyphs().prepare(fonts, codePoints_, pixelSize);
    for (std::size_t i = 0; i < layout.lines().size(); ++i) {
        const TextLayout::Line& line = layout.lines()[i];
        float left = p.min.x;
        if (column == 1) left = p.min.x + (p.size.x - line.width) * 0.5f;
        if (column == 2) left = p.max().x - line.width;
        const float lineTop = top - static_cast<float>(i) * layout.lineHeight();
        for (std::size_t k = line.first; k < line.first + line.count; ++k) {
            const TextLayout::Glyph& g = glyphs[k];
            if (g.codePoint == U' ') continue;
            const GlyphAtlas::Slot* slot = painter.glyphs().glyph(fonts, g.codePoint, pixelSize);
            if (!slot) continue;
            const glm::vec2 lo{left + g.x, lineTop - static_cast<float>(slot->size.y) * unitsPerPixel};
            const glm::vec2 hi{lo.x + static_cast<float>(slot->size.x) * unitsPerPixel, lineTop};
            painter.quad(element, lo, hi, slot->uv, slot->texture, c);
        }
    }
}

}  // namespace moto
