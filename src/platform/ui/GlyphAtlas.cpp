// Shelf packing of glyph cells on a few pages; a full atlas clears its least recently used page.
#include "platform/ui/GlyphAtlas.h"

#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace moto {
namespace {

// Transparent texels between cells: filtering at a cell's edge reads its neighbour's border.
constexpr int kPadding = 1;

/// A page's worth of transparent pixels. From calloc, whose large blocks come from the system
/// already zero and untouched: a vector would write all 4 MB of a page only for the driver to read
/// them once.
struct Transparent {
    explicit Transparent(int side)
        : pixels(static_cast<std::uint8_t*>(
              std::calloc(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 4u))) {}
    ~Transparent() { std::free(pixels); }
    Transparent(const Transparent&) = delete;
    Transparent& operator=(const Transparent&) = delete;
    std::uint8_t* pixels;
};

}  // namespace

GlyphAtlas::GlyphAtlas(OverlayCanvas& canvas, int side, int maxPages)
    : canvas_(canvas), side_(std::max(side, 1)), maxPages_(std::max(maxPages, 1)) {}

void GlyphAtlas::beginFrame() {
    ++frame_;
    if (!clearPending_) return;
    clearPending_ = false;
    // Every page was in use last frame; the one used least recently goes now, before any text asks.
    if (pages_.empty()) return;
    const auto oldest = std::min_element(
        pages_.begin(), pages_.end(), [](const Page& a, const Page& b) { return a.lastUsed < b.lastUsed; });
    clear(static_cast<int>(oldest - pages_.begin()));
}

void GlyphAtlas::startOver() {
    for (int p = 0; p < pageCount(); ++p) clear(p);
    slots_.clear();
    clearPending_ = false;
    current_ = pages_.empty() ? -1 : 0;
}

void GlyphAtlas::release() {
    for (const Page& p : pages_) {
        if (p.texture) canvas_.destroyTexture(p.texture);
    }
    pages_.clear();
    slots_.clear();
    clearPending_ = false;
    current_ = -1;
}

void GlyphAtlas::clear(int page) {
    Page& p = pages_[static_cast<std::size_t>(page)];
    // Cleared whole: the padding of the new cells must not keep pieces of the old ones.
    const Transparent clean(p.side);
    if (clean.pixels) {
        canvas_.updateTexture(p.texture, 0, 0, p.side, p.side, clean.pixels);
    } else {
        Log::error("text: no memory to clear a glyph atlas page; old glyphs may show at the edges of new ones");
    }
    p.cursorX = p.cursorY = p.rowHeight = 0;
    std::erase_if(slots_, [page](const auto& entry) { return entry.second.page == page; });
    current_ = page;
    ++clearings_;
}

bool GlyphAtlas::fits(const Page& page, glm::ivec2 cell) const {
    if (page.cursorX + cell.x <= page.side) return page.cursorY + cell.y <= page.side;
    return page.cursorY + page.rowHeight + cell.y <= page.side;  // on a new shelf
}

int GlyphAtlas::pageFor(glm::ivec2 cell) {
    if (current_ >= 0 && fits(pages_[static_cast<std::size_t>(current_)], cell)) return current_;
    if (pageCount() < maxPages_) {
        Page page;
        // The first page is a quarter of the others: a first screen's texts fit, and the start
        // does not wait for the upload of a whole page of transparent pixels.
        const int firstSide = side_ / 2;
        const bool small = pages_.empty() && maxPages_ > 1 && cell.x <= firstSide && cell.y <= firstSide;
        page.side = small ? firstSide : side_;
        const Transparent clean(page.side);
        page.texture = clean.pixels ? canvas_.createTexture(page.side, page.side, clean.pixels) : 0;
        if (!page.texture) {
            if (pages_.empty()) {
                failed_ = true;
                Log::error("text: the glyph atlas texture could not be made; texts will not be drawn");
                return -1;
            }
            maxPages_ = pageCount();  // fill the pages there are
        } else {
            pages_.push_back(page);
            current_ = pageCount() - 1;
            return current_;
        }
    }
    if (!warnedFull_) {
        Log::info("text: the glyph atlas's ", pageCount(), " pages are full; clearing the least used ones");
        warnedFull_ = true;
    }
    // Among the pages that hold the cell once cleared (the small first one may not).
    const auto oldest = std::min_element(pages_.begin(), pages_.end(), [cell](const Page& a, const Page& b) {
        const bool aHolds = cell.x <= a.side && cell.y <= a.side, bHolds = cell.x <= b.side && cell.y <= b.side;
        return aHolds != bHolds ? aHolds : a.lastUsed < b.lastUsed;
    });
    // None holds it only when the pages could not all be made (the others hold any cell).
    if (cell.x > oldest->side || cell.y > oldest->side) return -1;
    if (oldest->lastUsed == frame_) {
        // Every page holds glyphs already drawn this frame: clear one when the next frame starts.
        clearPending_ = true;
        return -1;
    }
    clear(static_cast<int>(oldest - pages_.begin()));
    return current_;
}

namespace {

std::uint64_t keyOf(char32_t codePoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
}

// Below this many new glyphs in a text, rasterising them one by one costs less than the threads.
constexpr std::size_t kPreparedAtOnce = 24;

}  // namespace

void GlyphAtlas::prepare(FontLibrary& fonts, const std::vector<char32_t>& codePoints, int pixelSize) {
    if (failed_) return;
    std::vector<char32_t> missing;
    for (const char32_t cp : codePoints) {
        if (cp == U' ' || slots_.contains(keyOf(cp, pixelSize))) continue;
        if (std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
    }
    if (missing.size() < kPreparedAtOnce) return;
    const std::vector<GlyphBitmap> bitmaps = fonts.rasterizeAll(missing, pixelSize);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        // One that came out blank is left to glyph(), which rasterises it again and remembers it.
        if (bitmaps[i].width <= 0 || bitmaps[i].height <= 0) continue;
        if (!place(keyOf(missing[i], pixelSize), bitmaps[i]) && failed_) return;
    }
}

const GlyphAtlas::Slot* GlyphAtlas::glyph(FontLibrary& fonts, char32_t codePoint, int pixelSize) {
    if (failed_) return nullptr;
    const std::uint64_t key = keyOf(codePoint, pixelSize);
    if (auto it = slots_.find(key); it != slots_.end()) {
        if (!it->second.slot) return nullptr;
        pages_[static_cast<std::size_t>(it->second.page)].lastUsed = frame_;
        return &*it->second.slot;
    }

    GlyphBitmap bitmap;
    if (!fonts.rasterize(codePoint, pixelSize, bitmap)) {
        slots_.emplace(key, Entry{});
        return nullptr;
    }
    return place(key, bitmap);
}

const GlyphAtlas::Slot* GlyphAtlas::place(std::uint64_t key, const GlyphBitmap& bitmap) {
    const glm::ivec2 cell(bitmap.width + kPadding, bitmap.height + kPadding);
    if (cell.x > side_ || cell.y > side_) {
        slots_.emplace(key, Entry{});
        return nullptr;
    }
    const int page = pageFor(cell);
    if (page < 0) return nullptr;
    Page& p = pages_[static_cast<std::size_t>(page)];
    if (p.cursorX + cell.x > p.side) {
        p.cursorX = 0;
        p.cursorY += p.rowHeight;
        p.rowHeight = 0;
    }
    const int x = p.cursorX, y = p.cursorY;
    canvas_.updateTexture(p.texture, x, y, bitmap.width, bitmap.height, bitmap.rgba.data());
    p.cursorX += cell.x;
    p.rowHeight = std::max(p.rowHeight, cell.y);
    p.lastUsed = frame_;

    const float s = static_cast<float>(p.side);
    Slot slot;
    slot.size = {bitmap.width, bitmap.height};
    slot.texture = p.texture;
    slot.uv = {static_cast<float>(x) / s, 1.0f - static_cast<float>(y + bitmap.height) / s,
               static_cast<float>(x + bitmap.width) / s, 1.0f - static_cast<float>(y) / s};
    return &*slots_.emplace(key, Entry{slot, page}).first->second.slot;
}

}  // namespace moto
