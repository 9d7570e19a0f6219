// A texture shown over a rectangle with a chosen part of it (uv rectangle): photos, pictures.
#pragma once

#include "platform/ui/Graphic.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace moto {

struct Picture;

class RawImage : public Graphic {
public:
    /// An asset path; a picture set from code is drawn instead when there is one.
    std::string texture;
    /// x, y, width, height in texture coordinates, y from the bottom.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    /// Pixels made by game code (a photo from the gallery); null shows `texture` again.
    void setPicture(std::shared_ptr<const Picture> picture) { picture_ = std::move(picture); }
    const std::shared_ptr<const Picture>& picture() const { return picture_; }

    void draw(const UiElement& element, UiPainter& painter) override;

private:
    std::shared_ptr<const Picture> picture_;
};

}  // namespace moto
