// Draws a raw image as one quad with its uv rectangle.
#include "platform/ui/RawImage.h"

#include "platform/ui/Picture.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiPainter.h"

namespace moto {

void RawImage::draw(const UiElement& element, UiPainter& painter) {
    const TextureId id = picture_ ? painter.pictureTexture(picture_) : painter.assetTexture(texture);
    const glm::vec4 uv{uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    painter.quad(element, element.placement.min, element.placement.max(), uv, id, drawColor(element));
}

}  // namespace moto
