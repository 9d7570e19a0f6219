// A smoothed follow camera that holds its target at a fixed spot of the screen.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

namespace moto {

class GameObject;

class SmoothCamera2D final : public Component {
public:
    float dampTime = 0.15f;
    glm::vec3 velocity{0.0f};
    Handle<GameObject> target;
    /// The screen spot, as viewport coordinates from the bottom left, and its depth.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.5f;

    void onStarted() override;
    void onFrameStep() override;
};

}  // namespace moto
