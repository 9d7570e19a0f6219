// SDL_ttf behind the font library: open once, measure at one size, rasterise at the sizes drawn.
#include "platform/ui/FontLibrary.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace moto {
namespace {

// Advances are measured once at this size and scaled; hinting makes small sizes differ by a pixel.
constexpr int kMeasureSize = 64;
// Each open size holds one font per source of the chain, so this bounds the number of open fonts.
constexpr std::size_t kMaxOpenSizes = 8;
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackLine = 1.2f;
// SDL_ttf reads a font held in memory through an int length.
constexpr std::size_t kMaxFontBytes = 64u << 20;
// Glyphs rasterised at once are shared out between at most this many threads (the caller's
// among them), each with at least this many: fewer are not worth a thread's start and fonts.
constexpr unsigned kMaxRasterThreads = 4;
constexpr std::size_t kGlyphsPerThread = 16;

/// A font file of the chain: on disk, or an asset's bytes, which SDL_ttf reads in place.
struct FontSource {
    std::string label;
    std::filesystem::path file;
    // Null means the font is read from file. Otherwise the open fonts point into this string, so
    // it must outlive them.
    std::shared_ptr<const std::string> bytes;

    TTF_Font* open(int pixelSize) const {
        if (!bytes) return TTF_OpenFont(file.string().c_str(), pixelSize);
        // Nothing is copied here. The cast to int is sound because load turns away assets above
        // kMaxFontBytes.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        // The 1 hands the stream over to SDL_ttf, which closes it together with the font, or at
        // once if opening fails.
        return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    }
};

/// One glyph as white RGBA with the coverage in alpha; false when it draws nothing.
bool renderGlyph(TTF_Font* font, char32_t cp, GlyphBitmap& out) {
    SDL_Surface* glyph =
        TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (!glyph) return false;  // a blank glyph (space) has nothing to draw
    // RGBA32 means the bytes lie as R, G, B, A in memory on any machine, which the plain copy
    // below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyph);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const auto rowBytes = static_cast<std::size_t>(out.width) * 4u;
    for (int y = 0; y < out.height; ++y) {
        // Copied row by row because the surface may pad its rows: a glyph 3 pixels wide needs 12
        // bytes per row, while the pitch can be larger.
        std::copy_n(src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rowBytes,
                    out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (out.width > 0 && out.height > 0) return true;
    out = {};
    return false;
}

}  // namespace

// Owns the SDL_ttf session and its fonts. The same index means the same font in measure, opened
// and each list in bySize, and it is what advances stores; code that adds or removes a font must
// keep them in step.
struct FontLibrary::Impl {
    std::vector<std::filesystem::path> files = defaultFontFiles();
    std::shared_ptr<const AssetFiles> assets;
    bool loaded = false;
    bool ttfStarted = false;
    std::vector<TTF_Font*> measure;  // one per file that opened, at kMeasureSize
    std::vector<FontSource> opened;
    std::map<int, std::vector<TTF_Font*>> bySize;                  // raster fonts by pixel size
    std::vector<int> sizeOrder;                                    // least recently opened first
    std::unordered_map<char32_t, std::pair<float, int>> advances;  // advance at kMeasureSize, font index
    float lineSkip = 0.0f;
    float ascentPx = 0.0f;

    ~Impl() { close(); }

    // Order matters: fonts close before opened drops the bytes they read from, and before TTF_Quit
    // ends the library. Afterwards loaded is false, so the next use loads the chain afresh.
    void close() {
        for (auto& [size, fonts] : bySize) {
            for (TTF_Font* f : fonts) TTF_CloseFont(f);
        }
        bySize.clear();
        sizeOrder.clear();
        for (TTF_Font* f : measure) TTF_CloseFont(f);
        measure.clear();
        opened.clear();
        advances.clear();
        if (ttfStarted) TTF_Quit();
        ttfStarted = false;
        loaded = false;
    }

    void load() {
        if (loaded) return;
        // Set before anything can fail, so a failed start or an empty chain is logged once and not
        // tried again on each call until close resets it.
        loaded = true;
        if (TTF_Init() != 0) {
            Log::error("fonts: SDL_ttf could not start: ", TTF_GetError(), "; texts will not be drawn");
            return;
        }
        ttfStarted = true;
        std::string tried;
        std::vector<FontSource> chain;
        // Assets go into the chain ahead of the files, and fontIndexFor takes the first font that
        // has a character, so a game's own fonts win over the system's.
        if (assets) {
            for (const std::string& name : assets->list("fonts")) {
                const std::string ext = std::filesystem::path(name).extension().string();
                // The comparison is case-sensitive: a name ending in .TTF is skipped.
                if (ext != ".ttf" && ext != ".otf" && ext != ".ttc") continue;
                std::string error;
                std::optional<std::string> bytes = assets->read(name, error);
                if (!bytes || bytes->size() > kMaxFontBytes) {
                    Log::warn("fonts: cannot read ", assets->describe(name), ": ",
                              bytes ? "the file is too large" : error);
                    continue;
                }
                chain.push_back(
                    {assets->describe(name), {}, std::make_shared<const std::string>(std::move(*bytes))});
            }
        }
        for (const auto& file : files) {
            std::error_code ec;
            // A missing file is just noted for the error text below; it gets no warning, as
            // another font may do. The error code keeps the test from throwing.
            if (std::filesystem::is_regular_file(file, ec))
                chain.push_back({file.string(), file, nullptr});
            else
                tried += (tried.empty() ? "" : ", ") + file.string();
        }
        for (auto& source : chain) {
            tried += (tried.empty() ? "" : ", ") + source.label;
            TTF_Font* f = source.open(kMeasureSize);
            if (!f) {
                Log::warn("fonts: cannot open ", source.label, ": ", TTF_GetError());
                continue;
            }
            // Both lists grow together and a source that failed enters neither, which keeps their
            // indexes equal.
            measure.push_back(f);
            opened.push_back(std::move(source));
        }
        if (measure.empty()) {
            Log::error(
                "fonts: no font file could be opened (tried ", tried.empty() ? "none" : tried,
                "); install fonts-dejavu-core and fonts-droid-fallback. Texts are measured with a fixed "
                "advance and not drawn");
            return;
        }
        // Line height and ascent come from the first font alone, so a line does not change height
        // when a character comes from a later one.
        lineSkip = static_cast<float>(TTF_FontLineSkip(measure[0]));
        ascentPx = static_cast<float>(TTF_FontAscent(measure[0]));
    }

    int fontIndexFor(char32_t cp) {
        for (std::size_t i = 0; i < measure.size(); ++i) {
            if (TTF_GlyphIsProvided32(measure[i], static_cast<Uint32>(cp))) return static_cast<int>(i);
        }
        // No font has the character: the first one stands in, so the index is valid as long as any
        // font is open.
        return 0;
    }

    // Needs at least one open font, so callers check available() first. Results are cached, and
    // the reference stays good when more characters are added, until close clears the map.
    const std::pair<float, int>& entry(char32_t cp) {
        auto it = advances.find(cp);
        if (it != advances.end()) return it->second;
        const int index = fontIndexFor(cp);
        int adv = 0;
        if (TTF_GlyphMetrics32(measure[static_cast<std::size_t>(index)], static_cast<Uint32>(cp), nullptr,
                               nullptr, nullptr, nullptr, &adv) != 0) {
            // 0.6 of 64 is 38.4, kept as 38.
            adv = static_cast<int>(kFallbackAdvance * kMeasureSize);
        }
        return advances.emplace(cp, std::pair<float, int>{static_cast<float>(adv), index}).first->second;
    }

    TTF_Font* rasterFont(int index, int pixelSize) {
        auto it = bySize.find(pixelSize);
        if (it == bySize.end()) {
            // A ninth size closes the one opened longest ago. Using a size again does not renew
            // its place, so even a busy size can be closed and opened again later. Pointers from
            // an earlier call are dead once their size goes.
            if (sizeOrder.size() >= kMaxOpenSizes) {
                const int oldest = sizeOrder.front();
                sizeOrder.erase(sizeOrder.begin());
                for (TTF_Font* f : bySize[oldest]) {
                    if (f) TTF_CloseFont(f);
                }
                bySize.erase(oldest);
            }
            std::vector<TTF_Font*> fonts;
            // A font that fails to open at this size stays in the list as null, so that the
            // indexes still match; callers must check for it.
            for (const auto& source : opened) fonts.push_back(source.open(pixelSize));
            it = bySize.emplace(pixelSize, std::move(fonts)).first;
            sizeOrder.push_back(pixelSize);
        }
        return it->second[static_cast<std::size_t>(index)];
    }
};

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}

FontLibrary::~FontLibrary() = default;

std::vector<std::filesystem::path> FontLibrary::defaultFontFiles() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
}

void FontLibrary::setAssets(std::shared_ptr<const AssetFiles> assets) {
    // The old fonts are closed before their sources change; the next call that needs a font loads
    // the new chain.
    impl_->close();
    impl_->assets = std::move(assets);
    ++generation_;
}

void FontLibrary::setFontFiles(std::vector<std::filesystem::path> files) {
    impl_->close();
    impl_->files = std::move(files);
    ++generation_;
}

bool FontLibrary::available() {
    impl_->load();
    return !impl_->measure.empty();
}

float FontLibrary::advance(char32_t cp, float size) {
    if (!available()) return kFallbackAdvance * size;
    // Scaled from the measuring size: an advance of 40 at 64 becomes 10 at size 16. Layout
    // therefore grows evenly with size and opens no raster font.
    return impl_->entry(cp).first * size / kMeasureSize;
}

float FontLibrary::lineHeight(float size) {
    if (!available()) return kFallbackLine * size;
    return impl_->lineSkip * size / kMeasureSize;
}

float FontLibrary::ascent(float size) {
    if (!available()) return size;
    return impl_->ascentPx * size / kMeasureSize;
}

bool FontLibrary::rasterize(char32_t cp, int pixelSize, GlyphBitmap& out) {
    if (!available()) return false;
    // Keeps a zero, negative or huge size from reaching SDL_ttf.
    pixelSize = std::clamp(pixelSize, 1, 256);
    const int index = impl_->entry(cp).second;
    TTF_Font* font = impl_->rasterFont(index, pixelSize);
    // False covers both a font that did not open and a glyph with nothing to draw, such as a
    // space.
    return font && renderGlyph(font, cp, out);
}

std::vector<GlyphBitmap> FontLibrary::rasterizeAll(const std::vector<char32_t>& codePoints, int pixelSize) {
    // Results keep the order of codePoints; a glyph that could not be drawn, or is blank, stays an
    // empty bitmap at its index.
    std::vector<GlyphBitmap> out(codePoints.size());
    if (codePoints.empty() || !available()) return out;
    pixelSize = std::clamp(pixelSize, 1, 256);
    // Measuring and this thread's fonts first: the other threads only read what is made here.
    std::vector<int> index(codePoints.size());
    // entry may add to the shared map, so it has to be finished for each character before the
    // helper threads start.
    for (std::size_t i = 0; i < codePoints.size(); ++i) index[i] = impl_->entry(codePoints[i]).second;
    std::vector<TTF_Font*> own(impl_->opened.size(), nullptr);
    // The calls share one size, so a size is evicted at the first of them at most, and the
    // pointers already gathered stay open.
    for (const int i : index) own[static_cast<std::size_t>(i)] = impl_->rasterFont(i, pixelSize);

    // hardware_concurrency may report 0 when it cannot tell.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // 10 glyphs give 0, raised to one share; 40 give two; 100 give six, cut to four on a machine
    // with at least four cores.
    const std::size_t shares = std::clamp<std::size_t>(codePoints.size() / kGlyphsPerThread, 1,
                                                       std::min(cores, kMaxRasterThreads));
    // A face is used by one thread at a time, and FreeType makes and ends faces of one library
    // one at a time: each helper opens fonts of its own, under the lock, and this thread closes them.
    std::mutex opening;
    std::vector<std::vector<TTF_Font*>> helperFonts(shares, std::vector<TTF_Font*>(own.size(), nullptr));
    const auto share = [&](std::size_t s) {
        std::vector<TTF_Font*>& fonts = helperFonts[s];
        // The shares interleave: with three of them, share 1 takes glyphs 1, 4, 7 and so on. No
        // two threads write the same element of out, and out is not resized, so the writes need no
        // lock.
        for (std::size_t i = s; i < codePoints.size(); i += shares) {
            const auto f = static_cast<std::size_t>(index[i]);
            TTF_Font* font = own[f];
            if (s > 0 && font) {
                // Opened at the first glyph that needs it, so a helper opens no font that its
                // share does not use.
                if (!fonts[f]) {
                    const std::lock_guard lock(opening);
                    fonts[f] = impl_->opened[f].open(pixelSize);
                }
                font = fonts[f];
            }
            if (font) renderGlyph(font, codePoints[i], out[i]);
        }
    };
    std::vector<std::thread> helpers;
    std::vector<std::size_t> unstarted;
    for (std::size_t s = 1; s < shares; ++s) {
        try {
            helpers.emplace_back(share, s);
        } catch (const std::system_error&) {
            unstarted.push_back(s);  // no thread to be had: this one does that share too
        }
    }
    share(0);
    // Each unstarted share still uses its own row of fonts, just on this thread.
    for (const std::size_t s : unstarted) share(s);
    // Joined before the fonts are closed and the result is returned, since the helpers use both.
    // After this no other thread is opening fonts, so closing needs no lock.
    for (std::thread& t : helpers) t.join();
    for (const auto& fonts : helperFonts) {
        for (TTF_Font* f : fonts) {
            if (f) TTF_CloseFont(f);
        }
    }
    return out;
}

}  // namespace moto
