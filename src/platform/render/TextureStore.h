// The renderer's textures by id: made from pixels, loaded from files, generated, or placeholders (internal).
#pragma once

#include "platform/assets/AssetFiles.h"
#include "platform/render/Overlay.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace moto {

class TexturePrefetch;

class TextureStore {
public:
    /// Relative paths are assets; absolute and "file://" ones are the player's own pictures.
    explicit TextureStore(std::shared_ptr<const AssetFiles> assets);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    /// RGBA8, rows from the top; 0 and an error line for a bad size.
    TextureId create(int width, int height, const std::uint8_t* rgba, bool mipmaps = false);
    /// (x, y) is the top left of the rectangle, counted like the pixel rows, from the top.
    void update(TextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba);
    void destroy(TextureId texture);
    /// Cached by path; a missing or broken file is one error line and a magenta checker, never 0.
    /// Without mipmaps for pictures drawn near their own size (the interface's): the chain would
    /// only cost memory, and on software GL a shader variant of its own at the first frame.
    TextureId load(const std::string& path, bool mipmaps = true);
    /// Pictures already decoded off the main thread, taken in place of reading them; null for none.
    void setPrefetch(TexturePrefetch* prefetch) { prefetch_ = prefetch; }
    glm::ivec2 size(TextureId texture) const;
    /// Anisotropic filtering of every mipmapped texture, now and later, capped by what the GL has
    /// (plain trilinear where it has none).
    void setAnisotropy(float wanted);
    float anisotropy() const { return anisotropy_; }
    /// The GL texture to bind; plain white for 0 and for ids that are gone.
    unsigned glName(TextureId texture) const;
    /// The context that held its GL objects is gone: drops their names without a GL call. Ids
    /// handed out before read as gone (plain white); new ids never repeat them.
    void forget();

private:
    struct Entry {
        unsigned name = 0;
        int width = 0;
        int height = 0;
        bool mipmaps = false;
        std::string path;  // when loaded by path
    };

    TextureId placeholder(const std::string& path);
    TextureId generated(const std::string& name);

    std::shared_ptr<const AssetFiles> assets_;
    std::unordered_map<TextureId, Entry> textures_;
    std::unordered_map<std::string, TextureId> byPath_;
    TextureId next_ = 1;
    unsigned white_ = 0;
    float anisotropy_ = 1.0f;
    TexturePrefetch* prefetch_ = nullptr;
};

}  // namespace moto
