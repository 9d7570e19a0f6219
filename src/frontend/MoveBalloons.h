// Sweeps its object back and forth between two values of x and/or z: balloons drifting over the menu.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace moto {

class Registry;

class MoveBalloons final : public Component {
public:
    bool MoveOnX = false;
    /// Kept for the scenes that set it; height never changes.
    bool MoveOnY = false;
    bool MoveOnZ = false;
    float Min = 0.0f;
    float Max = 0.0f;
    /// Units per second.
    float Speed = 0.0f;
    /// Moving towards Max; x and z share it, so a turn on x turns z in the same frame.
    bool isforward = false;
    /// Working copy of the local position.
    glm::vec3 temp{0.0f};

    void onStarted() override;
    void onFrameStep() override;

    static void registerType(Registry& registry);

private:
    float sweep(float v, float step);
};

}  // namespace moto
