// A swinging track piece: eases toward one end, turns back short of it, and swings forever.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace moto {

class Registry;

class Limit_rotation final : public Component {
public:
    /// Which local Euler angles swing.
    bool X = false;
    bool Y = false;
    bool Z = false;
    /// The ends of the swing, degrees.
    float MinRotationValue = 0.0f;
    float MaxRotationValue = 0.0f;
    /// The fraction of the remaining angle covered per second.
    float SpeedValue = 0.0f;
    /// Degrees before an end at which the swing turns back; 0 never turns back.
    float wait = 0.0f;
    /// True while swinging toward MinRotationValue.
    bool isRotateRight = false;
    /// The local Euler angles being written.
    glm::vec3 tempAngle{0.0f};
    /// The current swing angle.
    float tempZValue = 0.0f;

    void onStarted() override;
    void onFrameStep() override;

    static void registerType(Registry& registry);
};

}  // namespace moto
