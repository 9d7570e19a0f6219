// Shelf packing of glyph cells; a full atlas starts over rather than growing.
#include "platform/ui/GlyphAtlas.h"

#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"

#include <algorithm>
#include <vector>

namespace moto {
namespace {

// Hands out glyph cells from one square texture, rasterising each code point and pixel size on
// first request and caching the outcome, blanks included. Cells fill rows left to right, and each
// row is as tall as its tallest cell plus this gap. A full atlas clears its slots and starts again
// at the top, so a returned slot pointer holds only until a later call does that.
constexpr int kPadding = 1;

}  // namespace

GlyphAtlas::GlyphAtlas(OverlayCanvas& canvas, int side) : canvas_(canvas), side_(side) {}

void GlyphAtlas::reset() {
    slots_.clear();
    cursorX_ = cursorY_ = rowHeight_ = 0;
}

const GlyphAtlas::Slot* GlyphAtlas::glyph(FontLibrary& fonts, char32_t codePoint, int pixelSize) {
    if (failed_) return nullptr;
    // The size takes the upper 32 bits and the code point the lower, so one character at two sizes
    // gets two cells.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
    if (auto it = slots_.find(key); it != slots_.end()) return it->second ? &*it->second : nullptr;

    GlyphBitmap bitmap;
    if (!fonts.rasterize(codePoint, pixelSize, bitmap)) {
        slots_.emplace(key, std::nullopt);
        return nullptr;
    }
    // An oversized cell is cached as blank; past this check, a cell is sure to fit right after a
    // reset.
    if (bitmap.width + kPadding > side_ || bitmap.height + kPadding > side_) {
        slots_.emplace(key, std::nullopt);
        return nullptr;
    }
    if (!texture_) {
        const std::vector<std::uint8_t> clear(
            static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_) * 4u, 0);
        texture_ = canvas_.createTexture(side_, side_, clear.data());
        if (!texture_) {
            failed_ = true;
            Log::error("text: the glyph atlas texture could not be made; texts will not be drawn");
            return nullptr;
        }
    }
    if (cursorX_ + bitmap.width + kPadding > side_) {
        cursorX_ = 0;
        cursorY_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (cursorY_ + bitmap.height + kPadding > side_) {
        if (!warnedFull_) Log::warn("text: the glyph atlas is full; starting it over");
        warnedFull_ = true;
        reset();
    }
    const int x = cursorX_, y = cursorY_;
    canvas_.updateTexture(texture_, x, y, bitmap.width, bitmap.height, bitmap.rgba.data());
    cursorX_ += bitmap.width + kPadding;
    rowHeight_ = std::max(rowHeight_, bitmap.height + kPadding);

    const float s = static_cast<float>(side_);
    Slot slot;
    slot.size = {bitmap.width, bitmap.height};
    // Rows count from the top but v from the bottom: a 32-pixel-high cell at y = 0 in a 1024 atlas
    // gets v from 0.96875 to 1.
    slot.uv = {static_cast<float>(x) / s, 1.0f - static_cast<float>(y + bitmap.height) / s,
               static_cast<float>(x + bitmap.width) / s, 1.0f - static_cast<float>(y) / s};
    return &*slots_.emplace(key, slot).first->second;
}

}  // namespace moto
