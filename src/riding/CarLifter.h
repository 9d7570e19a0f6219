// A lift platform that rides up and down between two local heights while it is switched on.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class CarLifter final : public Component {
public:
    /// World units per second.
    float Speed = 0.0f;
    /// Local heights it rides between.
    float Min = 0.0f;
    float Max = 0.0f;
    /// The current direction: true while rising.
    bool IsUp = false;

    void onStarted() override;
    void onFrameStep() override;

    /// Where the lift turns back on its way to `target`: 0.5 short of it, toward zero.
    static float turnPoint(float target) { return target >= 0.0f ? target - 0.5f : target + 0.5f; }

    static void registerType(Registry& registry);
};

}  // namespace moto
