// Starts a moving obstacle while the bike is near: a tyre's spin, a pendulum's swing or a lift.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;
class Registry;

class MoveObjectStart final : public Component {
public:
    /// The obstacle; its tag ("tyre", "pendolum" or "lifter") says what is switched.
    Handle<GameObject> MovingObject;

    void onStarted() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    /// The component that the obstacle's tag names, or null.
    Component* obstacleMotion() const;

    static void registerType(Registry& registry);

private:
    void switchObstacle(Collider& other, bool on);
};

}  // namespace moto
