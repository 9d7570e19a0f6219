// The showroom's turntable: turns its object about its own vertical axis every physics step.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class rotateBike final : public Component {
public:
    /// Degrees per physics step, so the turn rate follows the physics rate, not the frame rate.
    float y = 0.0f;

    void onPhysicsStep() override;

    static void registerType(Registry& registry);
};

}  // namespace moto
