// Turns the scene's sky slowly about the up axis, in game time.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class SkyRotator final : public Component {
public:
    float degreesPerSecond = 1.0f;

    void onFrameStep() override;
};

}  // namespace moto
