// The start scene's button: pulses in real time and leads on to the loading scene.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace moto {

class Registry;

class MyStartGame final : public Component {
public:
    /// Seconds into the current half of the pulse.
    float lastTime = 0.0f;
    /// Length of one half of the pulse, in seconds.
    float animationTime = 1.0f;
    glm::vec3 from{1.0f};
    glm::vec3 to{1.25f};

    /// Unscaled time, so the pulse goes on while the game's time scale is 0.
    void onFrameStep() override;
    /// Loads build index 2, the loading scene.
    void startGame();

    static void registerType(Registry& registry);
};

}  // namespace moto
