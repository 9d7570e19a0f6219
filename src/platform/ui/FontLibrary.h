// The interface's fonts: glyph measuring and rasterising through SDL_ttf, with a fallback chain.
#pragma once

#include "platform/assets/AssetFiles.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace moto {

/// A rasterised glyph cell: white RGBA with the coverage in alpha, rows from top to bottom. The
/// cell is one line high with the baseline at `ascent` pixels from its top, and starts at the pen.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// One process-wide library (fonts are not per-engine state). Each glyph comes from the
/// first font of the chain that has it, so Latin text uses DejaVu Sans and Chinese text Droid Sans
/// Fallback. With no font at all there is one error line; texts then measure with a fixed advance
/// of 0.6 em and a line of 1.2 em, and draw nothing.
class FontLibrary {
public:
    static FontLibrary& shared();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// DejaVu Sans, then Droid Sans Fallback: the system's fonts, after the assets' own.
    static std::vector<std::filesystem::path> defaultFontFiles();
    /// The fonts of fonts/ in these assets (.ttf, .otf, .ttc, sorted) come first in the chain;
    /// null leaves the files alone. Opened on next use.
    void setAssets(std::shared_ptr<const AssetFiles> assets);
    /// Replaces the chain; the fonts are opened on next use.
    void setFontFiles(std::vector<std::filesystem::path> files);
    /// Changes whenever the chain is replaced: what was measured before may measure differently now.
    std::uint32_t generation() const { return generation_; }

    /// True when at least one font of the chain opened.
    bool available();
    /// Horizontal advance of a code point at a font size (same unit as the size).
    float advance(char32_t codePoint, float size);
    /// Distance between baselines of two lines, and the baseline's depth below a line's top.
    float lineHeight(float size);
    float ascent(float size);
    /// Rasterises at a whole pixel size (clamped to 1..256); false when nothing can be drawn.
    bool rasterize(char32_t codePoint, int pixelSize, GlyphBitmap& out);
    /// The same for many glyphs at one size, shared out between a few threads with fonts of their
    /// own: the bitmaps rasterize would give, in the order asked, empty (0 x 0) where it gives false.
    std::vector<GlyphBitmap> rasterizeAll(const std::vector<char32_t>& codePoints, int pixelSize);

private:
    FontLibrary();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint32_t generation_ = 0;
};

}  // namespace moto
