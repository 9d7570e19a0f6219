// Breaks a text into lines and places its glyphs, in the units of the font size.
#pragma once

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace moto {

class FontLibrary;

/// A laid-out text. Positions are relative to the top left of the text block, x to the right and
/// y downwards (line tops), in the same unit as the font size.
struct TextLayout {
    struct Glyph {
        char32_t codePoint;
        float x;
    };
    struct Line {
        std::vector<Glyph> glyphs;
        float width = 0.0f;
    };
    std::vector<Line> lines;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // lines × line height
    float lineHeight = 0.0f;

    /// Wraps at spaces (and between CJK characters) when wrapWidth > 0; a word wider than the
    /// width breaks between characters. Line breaks in the text always break.
    static TextLayout build(FontLibrary& fonts, std::string_view utf8, float fontSize, float wrapWidth,
                            float lineSpacing = 1.0f);
};

}  // namespace moto
