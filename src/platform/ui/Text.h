// A text label: UTF-8 (Chinese included), size, colour, one of nine alignments, wrapping.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moto {

/// Where the text block sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    /// Texts start dark grey, so a label on a white button reads without setting a colour.
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

    std::string text;
    /// In reference pixels of the canvas.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Breaks lines at the rectangle's width; without it lines run on past the edge.
    bool wrap = true;
    float lineSpacing = 1.0f;

    /// The width of the text's longest line, unwrapped.
    float preferredWidth() const;
    /// The height of the text wrapped at the rectangle's current width.
    float preferredHeight() const;

    void draw(const UiElement& element, UiPainter& painter) override;

private:
    /// A layout kept until the text or what it was laid out for changes; laying out again reuses
    /// its memory, so a steady frame allocates nothing for its texts.
    struct Cached {
        TextLayout layout;
        std::string text;
        float fontSize = 0.0f;
        float wrapWidth = 0.0f;
        float lineSpacing = 0.0f;
        std::uint32_t fonts = 0;
        bool valid = false;
    };

    float wrapWidth() const;
    const TextLayout& laidOut(Cached& cache, float wrapWidth) const;

    // Measuring (unwrapped, for the preferred width) and drawing lay out at different widths.
    mutable Cached measured_;
    mutable Cached drawn_;
    std::vector<char32_t> codePoints_;  // the drawn glyphs' code points, for the atlas to prepare
};

}  // namespace moto
