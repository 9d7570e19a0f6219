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
    // An unusable size returns no lines and a line height of 0.
    if (!std::isfinite(fontSize) || fontSize <= 0.0f) return out;
    if (!std::isfinite(lineSpacing)) lineSpacing = 1.0f;
    const bool wrap = std::isfinite(wrapWidth) && wrapWidth > 0.0f;
    out.lineHeight = fonts.lineHeight(fontSize) * lineSpacing;

    std::vector<char32_t> text = utf8::decode(utf8);
    // With carriage returns gone, a "\r\n" pair counts as one line break.
    std::erase(text, U'\r');
    // An empty text has no lines and no height, yet keeps its lineHeight. A lone "\n" gives two
    // empty lines.
    if (text.empty()) return out;
    std::vector<float> adv(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        adv[i] = text[i] == U'\n' ? 0.0f : fonts.advance(text[i] == U'\t' ? U' ' : text[i], fontSize);
    }

    // Places the characters begin..end as one line, each at the sum of the advances before it, and
    // widens the block if needed. The trimming applies to unwrapped lines as well, so "ab  "
    // measures the same as "ab".
    auto emit = [&](std::size_t begin, std::size_t end) {
        // Trailing spaces of a wrapped line take no room.
        while (end > begin && isSpace(text[end - 1])) --end;
        Line line;
        float x = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            line.glyphs.push_back({text[i] == U'\t' ? U' ' : text[i], x});
            x += adv[i];
        }
        line.width = x;
        out.width = std::max(out.width, x);
        out.lines.push_back(std::move(line));
    };

    std::size_t lineStart = 0;
    // The test includes text.size() so that a text ending in a line break still gets its last,
    // empty line.
    while (lineStart <= text.size()) {
        float x = 0.0f;
        std::size_t i = lineStart;
        std::size_t lastBreak = std::string_view::npos;  // a position where the line may end
        bool broke = false;
        for (; i < text.size() && text[i] != U'\n'; ++i) {
            // This runs before the overflow test, so a CJK character that does not fit can itself
            // be the place to break.
            if (i > lineStart && (breaksAnywhere(text[i]) || breaksAnywhere(text[i - 1]))) lastBreak = i;
            if (isSpace(text[i])) lastBreak = i + 1;
            // With a width of 50 and advances of 10, "aaa bbb" overflows at its second "b" (50 +
            // 10), goes back to the break after the space and emits "aaa". Without a break
            // position the line ends before the overflowing character. Requiring i > lineStart
            // puts at least one character on a line, so the loop advances even when the width is
            // narrower than a glyph. Spaces may hang over the edge because emit trims them.
            if (wrap && !isSpace(text[i]) && x + adv[i] > wrapWidth + 1e-3f && i > lineStart) {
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
        // lineStart already points at the rest of the paragraph, which is scanned again as a new
        // line with x back at 0.
        if (broke) continue;
        emit(lineStart, i);
        if (i >= text.size()) break;
        lineStart = i + 1;  // past the line break
    }
    out.height = static_cast<float>(out.lines.size()) * out.lineHeight;
    return out;
}

}  // namespace moto
