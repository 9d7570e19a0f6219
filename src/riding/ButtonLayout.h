// Puts the gameplay screen's riding buttons where the player's stored layout has them.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace moto {

class ButtonUI;

/// Next to the ButtonUI on the riding panel. Registered as "ButtonLayout" with the operation Apply.
/// The back button in tilt mode takes the brake's place.
class ButtonLayout final : public Component {
public:
    /// Reads the layout for the screen's shape and places the buttons.
    void apply();
    void onStarted() override { apply(); }
    /// A window that changes size gets the layout of its new shape.
    void onFrameStep() override;

private:
    glm::vec2 canvasSize() const;
    glm::vec2 placedFor_{0.0f};
};

}  // namespace moto
