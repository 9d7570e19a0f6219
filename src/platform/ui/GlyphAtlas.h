// Rasterised glyphs packed into one texture of the overlay canvas, made on first use.
#pragma once

#include "platform/render/Overlay.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace moto {

class FontLibrary;

class GlyphAtlas {
public:
    struct Slot {
        glm::vec4 uv{0.0f};  // u0, v0, u1, v1 with v0 at the bottom
        glm::ivec2 size{0};  // pixels
    };

    explicit GlyphAtlas(OverlayCanvas& canvas, int side = 1024);

    /// The glyph at a pixel size, rasterised and packed when first asked for; null for a glyph
    /// that draws nothing (a space, no font) or when the atlas could not be made.
    const Slot* glyph(FontLibrary& fonts, char32_t codePoint, int pixelSize);
    TextureId texture() const { return texture_; }

private:
    void reset();

    OverlayCanvas& canvas_;
    int side_;
    TextureId texture_ = 0;
    bool failed_ = false;
    bool warnedFull_ = false;
    std::unordered_map<std::uint64_t, std::optional<Slot>> slots_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    int rowHeight_ = 0;
};

}  // namespace moto
