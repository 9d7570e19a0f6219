// A speed zone at a checkpoint: the bike's top speed is raised while the bike is inside it.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class SpeedCheckPoint final : public Component {
public:
    /// Added to the controller's forward speed limit, in its speed unit (metres per second x 2.7).
    float SpeedIncrement = 0.0f;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void registerType(Registry& registry);
};

}  // namespace moto
