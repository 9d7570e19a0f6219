// An overlay canvas that records what the interface draws, for headless drawing checks.
#pragma once

#include "platform/render/Overlay.h"

#include <map>
#include <string>
#include <vector>

namespace moto::test {

// Stands in for a real drawing surface: it keeps each quad it is given, counts texture work and
// hands out made-up texture ids, so tests can inspect a draw without a GPU. Everything accumulates
// over draws until the test clears it.
class RecordingCanvas : public OverlayCanvas {
public:
    struct Quad {
        std::array<glm::vec2, 4> corners;
        glm::vec4 uv;
        TextureId texture;
        glm::vec4 color;
    };
    std::vector<Quad> quads;
    std::map<std::string, TextureId> loaded;
    int created = 0;
    int updated = 0;
    int destroyed = 0;
    glm::ivec2 screen{1280, 720};

    std::vector<glm::ivec2> createdSizes;

    TextureId createTexture(int width, int height, const std::uint8_t*) override {
        createdSizes.push_back({width, height});
        // Created textures count up from 101 and loaded ones from 10, so a test can tell an
        // uploaded picture by its id.
        return static_cast<TextureId>(100 + ++created);
    }
    void updateTexture(TextureId, int, int, int, int, const std::uint8_t*) override { ++updated; }
    void destroyTexture(TextureId) override { ++destroyed; }
    TextureId loadTexture(const std::string& path) override {
        auto it = loaded.find(path);
        if (it != loaded.end()) return it->second;
        return loaded[path] = static_cast<TextureId>(10 + loaded.size());
    }
    glm::ivec2 textureSize(TextureId) const override { return {64, 64}; }
    void drawQuad(const std::array<glm::vec2, 4>& corners, const glm::vec4& uv, TextureId texture,
                  const glm::vec4& color) override {
        quads.push_back({corners, uv, texture, color});
    }
    // Clips are ignored, so quads outside a mask are recorded too.
    void pushClip(const glm::vec4&) override {}
    void popClip() override {}
    glm::ivec2 size() const override { return screen; }
};

}  // namespace moto::test
