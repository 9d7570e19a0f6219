// Breaks a text into lines and places its glyphs, in the units of the font size.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <string_view>
#include <vector>

namespace moto {

class FontLibrary;

/// A laid-out text. Positions are relative to the top left of the text block, x to the right and
/// y downwards (line tops), in the same unit as the font size. Laying out again into the same
/// layout reuses its memory, so a label that changes every frame allocates only when it grows.
class TextLayout {
public:
    struct Glyph {
        char32_t codePoint;
        float x;
    };
    struct Line {
        std::size_t first = 0;  // index into glyphs()
        std::size_t count = 0;
        float width = 0.0f;
    };

    /// Wraps at spaces (and between CJK characters) when wrapWidth > 0; a word wider than the
    /// width breaks between characters. Line breaks in the text always break.
    static TextLayout build(FontLibrary& fonts, std::string_view utf8, float fontSize, float wrapWidth,
                            float lineSpacing = 1.0f);
    /// The same into this layout, replacing what it held.
    void rebuild(FontLibrary& fonts, std::string_view utf8, float fontSize, float wrapWidth,
                 float lineSpacing = 1.0f);

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    float width() const { return width_; }    // the widest line
    float height() const { return height_; }  // lines × line height
    float lineHeight() const { return lineHeight_; }

private:
    void emit(std::size_t begin, std::size_t end);

    std::vector<Line> lines_;
    std::vector<Glyph> glyphs_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float lineHeight_ = 0.0f;
    // Scratch of the last build, kept for its memory.
    std::vector<char32_t> text_;
    std::vector<float> advances_;
};

}  // namespace moto
