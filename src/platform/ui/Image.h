// A coloured or textured rectangle: panels, button faces, flags, fill bars.
#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace moto {

class Image : public Graphic {
public:
    /// An asset path ("textures/flag_usa.png"); empty draws plain colour.
    std::string sprite;
    /// Draws only this fraction of the rectangle, from the left (a horizontal fill bar).
    float fillAmount = 1.0f;

    void draw(const UiElement& element, UiPainter& painter) override;
};

}  // namespace moto
