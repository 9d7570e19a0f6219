// The seam between the renderer and the interface layer: screen-space quads drawn by the UI camera.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace moto {

/// A texture of the renderer; 0 is none, which draws as plain white (so the tint is the colour).
using TextureId = std::uint32_t;

/// What the interface layer draws with. Coordinates are window pixels, origin at the bottom left.
class OverlayCanvas {
public:
    virtual ~OverlayCanvas() = default;

    /// RGBA8 pixels, rows from top to bottom. Returns 0 (and logs) when it cannot be made.
    virtual TextureId createTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual void updateTexture(TextureId texture, int x, int y, int width, int height,
                               const std::uint8_t* rgba) = 0;
    virtual void destroyTexture(TextureId texture) = 0;
    /// A texture from the assets by path ("textures/flag_usa.png"); a visible placeholder and one
    /// log line when it is missing or broken, never 0.
    virtual TextureId loadTexture(const std::string& assetPath) = 0;
    virtual glm::ivec2 textureSize(TextureId texture) const = 0;

    /// Corners counter-clockwise from the bottom left; uv is (u0, v0, u1, v1) with v0 at the bottom.
    virtual void drawQuad(const std::array<glm::vec2, 4>& corners, const glm::vec4& uv, TextureId texture,
                          const glm::vec4& color) = 0;
    /// Limits drawing to a window rectangle (x, y, width, height) until popClip.
    virtual void pushClip(const glm::vec4& rect) = 0;
    virtual void popClip() = 0;

    virtual glm::ivec2 size() const = 0;
};

/// Something drawn on top of the 3D view by the camera whose culling mask holds the "UI" layer
/// (or after every camera when none does).
class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    virtual void drawOverlay(OverlayCanvas& canvas) = 0;
    /// Every texture made on the canvas went with the GL context: forget their ids, without
    /// giving them back, and make what is needed again at the next draw.
    virtual void canvasLost() {}
};

}  // namespace moto
