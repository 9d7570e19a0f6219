// What interface graphics draw with: quads in element units, cached textures and the glyph atlas.
#pragma once

#include "platform/render/Overlay.h"
#include "platform/ui/GlyphAtlas.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace moto {

struct Picture;
struct UiElement;

/// Lives as long as the overlay canvas it draws on. Textures belong to the renderer, which frees
/// them when it goes; the painter frees only those of pictures nobody shows any more.
class UiPainter {
public:
    explicit UiPainter(OverlayCanvas& canvas);

    OverlayCanvas& canvas() { return canvas_; }
    GlyphAtlas& glyphs() { return atlas_; }
    /// A texture from the assets by path, loaded once.
    TextureId assetTexture(const std::string& path);
    /// The texture of a picture, uploaded once while the picture lives.
    TextureId pictureTexture(const std::shared_ptr<const Picture>& picture);
    /// Frees the textures of pictures that no longer exist.
    void collectPictures();
    /// Gives back the glyph pages and the pictures' textures, which are made again from their
    /// sources when next drawn; the assets' textures stay with the renderer's store.
    void release();

    /// A quad over the element's local rectangle lo..hi; fully transparent ones are skipped.
    void quad(const UiElement& element, glm::vec2 lo, glm::vec2 hi, const glm::vec4& uv, TextureId texture,
              const glm::vec4& color);

private:
    struct PictureTexture {
        std::weak_ptr<const Picture> picture;
        TextureId texture = 0;
    };

    OverlayCanvas& canvas_;
    GlyphAtlas atlas_;
    std::map<std::string, TextureId> assets_;
    std::map<const Picture*, PictureTexture> pictures_;
};

}  // namespace moto
