// A spinning track piece: turns about its own axes every frame, every physics step, or both.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class RotateObject final : public Component {
public:
    bool Xaxis = false;
    bool Yaxis = false;
    bool Zaxis = false;
    /// Turn in every frame step, by the frame's game time.
    bool IsInUpdate = false;
    /// Degrees per second; a negative speed turns the other way.
    float speed = 0.0f;
    /// Turn in every physics step, by the physics step.
    bool IsInPhysicsStep = false;

    void onFrameStep() override;
    void onPhysicsStep() override;

    static void registerType(Registry& registry);

private:
    void turn(float seconds);
};

}  // namespace moto
