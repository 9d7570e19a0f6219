// A coloured or textured rectangle: panels, button faces, flags, fill bars.
#pragma once

#include "platform/render/Overlay.h"
#include "platform/ui/Graphic.h"

#include <optional>
#include <string>

namespace moto {

class Image : public Graphic {
public:
    /// An asset path ("textures/flag_usa.png"); empty draws plain colour.
    std::string sprite;
    /// The part of the sprite's texture to draw, in pixels from its top left corner (x, y, width,
    /// height): one cell of a sheet, so that a screen of icons draws from one texture. An empty
    /// rectangle draws the whole texture.
    glm::vec4 spriteRect{0.0f};
    /// Draws only this fraction of the rectangle, from the left (a horizontal fill bar).
    float fillAmount = 1.0f;
    /// Texture pixels at each edge of the sprite that keep their size while the middle stretches
    /// (a nine-slice frame: rounded corners stay round on any size of button); 0 stretches it whole.
    float border = 0.0f;
    /// Draws the sprite at its own shape, as large as fits and centred (an icon on any button).
    bool preserveAspect = false;

    void draw(const UiElement& element, UiPainter& painter) override;

private:
    struct Cell {
        glm::vec4 uv;       // u0, v0, u1, v1 with v0 at the bottom
        glm::vec2 pixels;   // its size in texture pixels
    };
    /// The cell of the texture that spriteRect names; none when the texture has no size.
    std::optional<Cell> cellOf(UiPainter& painter, TextureId texture) const;
    void drawSliced(const UiElement& element, UiPainter& painter, TextureId texture);
};

}  // namespace moto
