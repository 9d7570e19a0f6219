// The OverlayCanvas of the GL renderer: quads collected into batches by texture and clip (internal).
#pragma once

#include "platform/render/Overlay.h"

#include <memory>
#include <optional>
#include <vector>

namespace moto {

class GlProgram;
class TextureStore;

class OverlayBatcher final : public OverlayCanvas {
public:
    OverlayBatcher(TextureStore& textures, GlProgram& program);
    ~OverlayBatcher() override;

    /// Starts collecting for a screen of that size.
    void begin(glm::ivec2 screen);
    /// Draws what was collected; returns the draw calls and triangles used.
    glm::ivec2 end();

    TextureId createTexture(int width, int height, const std::uint8_t* rgba) override;
    void updateTexture(TextureId texture, int x, int y, int width, int height,
                       const std::uint8_t* rgba) override;
    void destroyTexture(TextureId texture) override;
    TextureId loadTexture(const std::string& assetPath) override;
    glm::ivec2 textureSize(TextureId texture) const override;
    void drawQuad(const std::array<glm::vec2, 4>& corners, const glm::vec4& uv, TextureId texture,
                  const glm::vec4& color) override;
    void pushClip(const glm::vec4& rect) override;
    void popClip() override;
    glm::ivec2 size() const override { return screen_; }
    /// The context that held its GL objects is gone: drops their names without a GL call.
    void forget() { vao_ = vbo_ = sampler_ = 0; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        std::uint32_t color;
    };
    struct Batch {
        TextureId texture;
        std::optional<glm::ivec4> clip;
        int first;
        int count;
    };

    std::optional<glm::ivec4> currentClip() const;

    TextureStore& textures_;
    GlProgram& program_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned sampler_ = 0;
    glm::ivec2 screen_{1, 1};
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<glm::vec4> clips_;  // intersected, in window pixels
};

}  // namespace moto
