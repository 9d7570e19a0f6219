// Greedy line breaking: whole words while they fit, CJK characters one by one.
#include "platform/ui/TextLayout.h"

#include "platform/core/Utf8.h"
#include "platform/ui/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

/// Chinese, Japanese and Korean text, and full-width forms, may break between any two characters.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

TextLayout TextLayout::build(FontLibrary& fonts, std::string_view utf8, float fontSize, float wrapWidth,
                             float lineSpacing) {
    TextLayout out;
    out.rebuild(fonts, utf8, fontSize, wrapWidth, lineSpacing);
    return out;
}

// Lays the half-open range begin..end of `text_` as one line, reading the widths `rebuild` has put
// in `advances_`. An empty range still adds a line with no glyphs, so blank lines take up height.
void TextLayout::emit(std::size_t begin, std::size_t end) {
    // Trailing spaces of a wrapped line take no room.
    while (end > begin && isSpace(text_[end - 1])) --end;
    Line line;
    line.first = glyphs_.size();
    float x = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        // `x` is measured from the line's own left edge; aligning the line is left to the drawing
        // code.
        glyphs_.push_back({text_[i] == U'\t' ? U' ' : text_[i], x});
        x += advances_[i];
    }
    line.count = glyphs_.size() - line.first;
    line.width = x;
    width_ = std::max(width_, x);
    lines_.push_back(line);
}

void TextLayout::rebuild(FontLibrary& fonts, std::string_view utf8, float fontSize, float wrapWidth,
                         float lineSpacing) {
    lines_.clear();
    glyphs_.clear();
    width_ = height_ = lineHeight_ = 0.0f;
    if (!std::isfinite(fontSize) || fontSize <= 0.0f) return;
    if (!std::isfinite(lineSpacing)) lineSpacing = 1.0f;
    const bool wrap = std::isfinite(wrapWidth) && wrapWidth > 0.0f;
    lineHeight_ = fonts.lineHeight(fontSize) * lineSpacing;

    utf8::decode(utf8, text_);
    // A CR LF pair thus counts as one line break.
    std::erase(text_, U'\r');
    const std::vector<char32_t>& text = text_;
    if (text.empty()) return;
    advances_.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A tab is measured as the space that `emit` stores for it, so width and glyph agree.
        advances_[i] = text[i] == U'\n' ? 0.0f : fonts.advance(text[i] == U'\t' ? U' ' : text[i], fontSize);
    }
    const std::vector<float>& adv = advances_;

    std::size_t lineStart = 0;
    // `<=` lets a text ending in a line break get its last, empty line: "a\n" gives two lines.
    while (lineStart <= text.size()) {
        float x = 0.0f;
        std::size_t i = lineStart;
        std::size_t lastBreak = std::string_view::npos;  // a position where the line may end
        bool broke = false;
        for (; i < text.size() && text[i] != U'\n'; ++i) {
            if (i > lineStart && (breaksAnywhere(text[i]) || breaksAnywhere(text[i - 1]))) lastBreak = i;
            if (isSpace(text[i])) lastBreak = i + 1;
            // Spaces may overhang the width, since `emit` trims them. `i > lineStart` puts at
            // least one character on each line, so the loop moves on however narrow the width.
            if (wrap && !isSpace(text[i]) && x + adv[i] > wrapWidth + 1e-3f && i > lineStart) {
                // With advances of 10 and a width of 35, "ab cd" overflows at `c` (40);
                // `lastBreak` is 3, so "ab" is emitted with width 20 and the next line starts at
                // `c`. Without a break position the word is cut before the character that
                // overflowed.
                const std::size_t end =
                    lastBreak != std::string_view::npos && lastBreak > lineStart ? lastBreak : i;
                emit(lineStart, end);
                lineStart = end;
                while (lineStart < text.size() && isSpace(text[lineStart])) ++lineStart;
                broke = true;
                break;
            }
            x += adv[i];
        }
        if (broke) continue;
        emit(lineStart, i);
        if (i >= text.size()) break;
        lineStart = i + 1;  // past the line break
    }
    height_ = static_cast<float>(lines_.size()) * lineHeight_;
}

}  // namespace moto
