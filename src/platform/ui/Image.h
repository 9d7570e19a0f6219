// A coloured or textured rectangle: panels, button faces, flags, fill bars.
#pragma once

#include "platform/render/Overlay.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace moto {

class Image : public Graphic {
public:
    /// An asset path ("textures/flag_usa.png"); empty draws plain colour.
    std::string sprite;
    /// Draws only this fraction of the rectangle, from the left (a horizontal fill bar).
    float fillAmount = 1.0f;
    /// Texture pixels at each edge of the sprite that keep their size while the middle stretches
    /// (a nine-slice frame: rounded corners stay round on any size of button); 0 stretches it whole.
    float border = 0.0f;
    /// Draws the sprite at its own shape, as large as fits and centred (an icon on any button).
    bool preserveAspect = false;

    void draw(const UiElement& element, UiPainter& painter) override;

private:
    void drawSliced(const UiElement& element, UiPainter& painter, TextureId texture);
};

}  // namespace moto
