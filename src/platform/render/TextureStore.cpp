// Texture objects, asset loading with placeholders, and the generated textures "builtin/...".
#include "platform/render/TextureStore.h"

#include "platform/core/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/TexturePrefetch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace moto {
namespace {

// create refuses a side above this, and load passes the same limit to the decoders.
constexpr int kMaxSide = 8192;

// Calls `at` once per pixel, row by row, and packs the results as tight RGBA bytes, the layout
// create uploads.
std::vector<std::uint8_t> pattern(int size, const std::function<glm::u8vec4(int x, int y)>& at) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::u8vec4 c = at(x, y);
            // Four bytes per pixel: with size 64, pixel (3, 2) starts at byte (2 * 64 + 3) * 4 =
            // 524.
            std::uint8_t* p = &px[static_cast<std::size_t>(y * size + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return px;
}

}  // namespace

// Needs a current GL context, as do the destructor and the other methods that touch GL, unless
// forget has run.
TextureStore::TextureStore(std::shared_ptr<const AssetFiles> assets) : assets_(std::move(assets)) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureStore::~TextureStore() {
    // After forget the map is empty and white_ is 0, so nothing here reaches GL.
    for (auto& [id, e] : textures_) glDeleteTextures(1, &e.name);
    if (white_) glDeleteTextures(1, &white_);
}

void TextureStore::forget() {
    // next_ and anisotropy_ are kept on purpose: ids go on counting, and textures made in the next
    // context get the same filtering.
    textures_.clear();
    byPath_.clear();
    white_ = 0;
}

TextureId TextureStore::create(int width, int height, const std::uint8_t* rgba, bool mipmaps) {
    // 0 can stand for failure because next_ starts at 1; load relies on this to fall back to the
    // placeholder.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Log::error("texture of ", width, "x", height, " pixels refused (1 to ", kMaxSide, " on a side)");
        return 0;
    }
    Entry e;
    e.width = width;
    e.height = height;
    e.mipmaps = mipmaps;
    glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A null rgba only reserves the storage, leaving the pixels undefined until update fills them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // anisotropy_ rises above 1 only when setAnisotropy found the extension, so this parameter
        // is never sent to a GL without it.
        if (anisotropy_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
    } else {
        // GL's default minifying filter reads mipmaps; without a chain the texture would be
        // incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    // Ids are not reused after destroy, so a stale one finds nothing instead of somebody else's
    // texture.
    const TextureId id = next_++;
    textures_.emplace(id, e);
    return id;
}

void TextureStore::update(TextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) {
        Log::error("update of texture ", texture, ", which does not exist");
        return;
    }
    const Entry& e = it->second;
    // The rectangle may touch the edge but not cross it: on a 64 wide texture x = 32 with width 32
    // passes, x = 33 does not.
    if (!rgba || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > e.width ||
        y + height > e.height) {
        Log::error("update of texture ", texture, " (", e.width, "x", e.height, ") outside it: ", x, ",", y,
                   " ", width, "x", height);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The smaller levels still hold the old pixels. Every update rebuilds the whole chain, however
    // small the rectangle.
    if (e.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void TextureStore::destroy(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    // Otherwise load would keep answering this path with the dead id. Loads of one path share an
    // id with no count of users, so destroying it takes it from all of them.
    if (!it->second.path.empty()) byPath_.erase(it->second.path);
    glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
}

TextureId TextureStore::load(const std::string& path, bool mipmaps) {
    // The first load of a path decides: a later call with another `mipmaps` gets the same texture,
    // and a cached placeholder is not retried until it is destroyed.
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    TextureId id = 0;
    if (path.starts_with("builtin/")) {
        id = generated(path);
    } else {
        const std::filesystem::path file =
            path.starts_with("file://") ? std::filesystem::path(path.substr(7)) : std::filesystem::path(path);
        std::string error;
        std::optional<PixelImage> image;
        std::string where = file.string();
        if (file.is_relative()) {
            where = assets_->describe(path);
            // take gives each picture once, so a path loaded again after destroy is read from the
            // assets.
            if (prefetch_) image = prefetch_->take(path);
            if (!image) {
                if (const std::optional<std::string> bytes = assets_->read(path, error))
                    image = decodeImage(*bytes, error, kMaxSide);
            }
        } else {
            image = loadImage(file, error, kMaxSide);
        }
        if (image) {
            // If create refuses the size it logs that itself and leaves id at 0, which leads to
            // the placeholder below.
            id = create(image->width, image->height, image->rgba.data(), mipmaps);
        } else {
            Log::error("texture \"", path, "\": ", error, " (", where, "); drawing a placeholder");
        }
    }
    if (!id) id = placeholder(path);
    // destroy needs the path to clear the cache entry.
    textures_[id].path = path;
    byPath_[path] = id;
    return id;
}

TextureId TextureStore::placeholder(const std::string& path) {
    (void)path;
    const auto px = pattern(16, [](int x, int y) {
        // Cells of 4 pixels: (0, 0) sums to 0 and is dark, (4, 0) sums to 1 and is magenta.
        return ((x / 4 + y / 4) % 2) ? glm::u8vec4(255, 0, 255, 255) : glm::u8vec4(20, 20, 20, 255);
    });
    const TextureId id = create(16, 16, px.data());
    glBindTexture(GL_TEXTURE_2D, textures_[id].name);
    // Replaces the linear filters create set, so the cells keep hard edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

// Returns 0 for an unknown name. What it makes has mipmaps whatever load was asked for.
TextureId TextureStore::generated(const std::string& name) {
    std::vector<std::uint8_t> px;
    // A compile-time constant, so the lambdas below can use it without capturing it.
    const int n = 64;
    if (name == "builtin/checker") {
        px = pattern(n, [](int x, int y) {
            // Two cells of 32 fill each side, an even number, so the checks continue across a
            // repeat.
            return ((x / 32 + y / 32) % 2) ? glm::u8vec4(235, 235, 235, 255)
                                           : glm::u8vec4(170, 170, 175, 255);
        });
    } else if (name == "builtin/grid") {
        px = pattern(n, [](int x, int y) {
            // Two pixels on each side, so repeated tiles meet in a line four wide.
            const bool line = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
            // A fixed speckle from 0 to 8: at (10, 10), 2240 ^ 100 = 2212, and 2212 % 9 = 7.
            const std::uint8_t noise = static_cast<std::uint8_t>(((x * 73 + y * 151) ^ (x * y)) % 9);
            return line ? glm::u8vec4(90, 110, 80, 255)
                        : glm::u8vec4(120 + noise, 160 + noise, 100 + noise, 255);
        });
    } else if (name == "builtin/arrows") {
        px = pattern(n, [](int x, int y) {
            // Chevrons pointing up the texture (towards v = 1).
            const int d = y - 8 - (x < n / 2 ? n / 2 - x : x - n / 2) / 2;
            // d can be negative and % keeps the sign, hence the added 32: at (0, 0) d is -24,
            // which wraps to 8 and is on.
            const bool on = ((d % 32) + 32) % 32 < 10;
            return on ? glm::u8vec4(255, 210, 40, 255) : glm::u8vec4(40, 40, 45, 255);
        });
    } else if (name == "builtin/stripes") {
        px = pattern(n, [](int x, int y) {
            // Diagonal bands 16 wide; stepping 64 in x or y adds 4 to the quotient, so its parity
            // holds across the seam.
            return ((x + y) / 16) % 2 ? glm::u8vec4(220, 40, 40, 255) : glm::u8vec4(240, 240, 240, 255);
        });
    } else if (name == "builtin/white") {
        px = pattern(n, [](int, int) { return glm::u8vec4(255); });
    } else if (std::vector<std::uint8_t> surface = ProceduralTextures::make(name.substr(8));
               !surface.empty()) {
        // Has its own side length, not n, so it is uploaded here.
        return create(ProceduralTextures::kSize, ProceduralTextures::kSize, surface.data(), true);
    } else {
        Log::error("texture \"", name,
                   "\": no such generated texture (builtin/checker, builtin/grid, builtin/arrows, "
                   "builtin/stripes, builtin/white, or builtin/ and one of ",
                   ProceduralTextures::names(), "); drawing a placeholder");
        return 0;
    }
    return create(n, n, px.data(), true);
}

void TextureStore::setAnisotropy(float wanted) {
    float most = 1.0f;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    } else {
        most = 1.0f;
    }
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    // With a limit of 8, 16 becomes 8 and 0 becomes 1.
    const float a = std::clamp(wanted, 1.0f, std::max(most, 1.0f));
    if (a == anisotropy_) return;
    const bool supported = most > 1.0f;
    anisotropy_ = a;
    if (!supported) return;
    // Runs for a drop to 1 as well, so textures already made lose the stronger filtering.
    for (auto& [id, e] : textures_) {
        if (!e.mipmaps) continue;
        glBindTexture(GL_TEXTURE_2D, e.name);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
    }
}

glm::ivec2 TextureStore::size(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? glm::ivec2(0) : glm::ivec2(it->second.width, it->second.height);
}

unsigned TextureStore::glName(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? white_ : it->second.name;
}

}  // namespace moto
