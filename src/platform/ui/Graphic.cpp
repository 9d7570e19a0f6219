// The colour a graphic is drawn with.
#include "platform/ui/Graphic.h"

#include "platform/ui/UiElement.h"

namespace moto {

glm::vec4 Graphic::drawColor(const UiElement& element) const {
    glm::vec4 c = color * tint_;
    c.a *= element.alpha;
    return glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
}

}  // namespace moto
