// Rasterised glyphs packed into a few textures (pages) of the overlay canvas, made on first use.
#pragma once

#include "platform/render/Overlay.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace moto {

class FontLibrary;
struct GlyphBitmap;

/// Pages fill shelf by shelf; the first is half as wide and high as the others. When every page is
/// full, the page no text used for longest (of those that hold the new glyph) is
/// cleared and filled again; a page used in the frame being drawn is never cleared in that frame,
/// so no quad already drawn ever shows another glyph's cell.
class GlyphAtlas {
public:
    struct Slot {
        glm::vec4 uv{0.0f};     // u0, v0, u1, v1 with v0 at the bottom
        glm::ivec2 size{0};     // pixels
        TextureId texture = 0;  // the page that holds it
    };

    explicit GlyphAtlas(OverlayCanvas& canvas, int side = 1024, int maxPages = 4);

    /// Marks the start of a frame's drawing; a clearing put off by the frame before happens now.
    void beginFrame();
    /// The glyph at a pixel size, rasterised and packed when first asked for; null for a glyph
    /// that draws nothing (a space, no font), when the atlas could not be made, or (for this frame
    /// only) when every page is full of glyphs this frame uses.
    const Slot* glyph(FontLibrary& fonts, char32_t codePoint, int pixelSize);
    /// Rasterises and packs, all at once and in this order, the glyphs of a text not yet in the
    /// atlas, so that glyph() then finds them: a long text's glyphs are shared out between a few
    /// threads. A few new glyphs are left to glyph().
    void prepare(FontLibrary& fonts, const std::vector<char32_t>& codePoints, int pixelSize);
    /// Clears every page and forgets every glyph, as a full atlas does page by page; texts
    /// rasterise their glyphs again when next drawn. Between frames only.
    void startOver();
    /// Gives every page's texture back to the canvas and forgets every glyph; the atlas is as new
    /// and fills again when texts are next drawn.
    void release();

    int pageCount() const { return static_cast<int>(pages_.size()); }
    /// Pages cleared to make room so far.
    int clearings() const { return clearings_; }

private:
    struct Page {
        TextureId texture = 0;
        int side = 0;  // pixels
        int cursorX = 0;
        int cursorY = 0;
        int rowHeight = 0;
        std::uint64_t lastUsed = 0;  // frame
    };
    struct Entry {
        std::optional<Slot> slot;
        int page = -1;
    };

    /// Packs a rasterised glyph under its key; null when it fits nowhere this frame.
    const Slot* place(std::uint64_t key, const GlyphBitmap& bitmap);
    /// Where a cell of that size goes, opening or clearing a page when needed; -1 when nowhere.
    int pageFor(glm::ivec2 cell);
    bool fits(const Page& page, glm::ivec2 cell) const;
    void clear(int page);

    OverlayCanvas& canvas_;
    int side_;
    int maxPages_;
    bool failed_ = false;
    bool warnedFull_ = false;
    bool clearPending_ = false;
    int clearings_ = 0;
    int current_ = -1;  // the page being filled
    std::uint64_t frame_ = 1;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, Entry> slots_;
};

}  // namespace moto
