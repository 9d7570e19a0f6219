// A speed zone that raises the bike's top speed while the bike is inside it.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class BoostCarSpeed final : public Component {
public:
    /// Kept for the scenes that set it; nothing reads it.
    bool IsEngineTorque = false;
    /// Added to the controller's forward speed limit, in its speed unit (metres per second x 2.7).
    float EngineTorqueIncrementValue = 0.0f;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void registerType(Registry& registry);
};

}  // namespace moto
