// The base of every drawn interface element: colour, raycast target and the colour transition tint.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace moto {

class UiPainter;
struct UiElement;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    /// Takes pointers: the topmost raycast target under a pointer gets its events.
    bool raycastTarget = true;

    /// Set by a control's colour transition; multiplies the colour when drawn.
    glm::vec4 tint() const { return tint_; }
    void setTint(glm::vec4 tint) { tint_ = tint; }
    /// Colour × tint × the canvas groups' alpha.
    glm::vec4 drawColor(const UiElement& element) const;

    virtual void draw(const UiElement& element, UiPainter& painter) = 0;

private:
    glm::vec4 tint_{1.0f};
};

}  // namespace moto
