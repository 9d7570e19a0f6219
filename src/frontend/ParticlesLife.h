// Removes its object a few seconds after it starts: effects that clean up after themselves.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class ParticlesLife final : public Component {
public:
    /// Seconds left; 5 when it starts.
    float life = 0.0f;

    void onStarted() override;
    void onFrameStep() override;

    static void registerType(Registry& registry);
};

}  // namespace moto
