// An explosive barrel: the bike's first touch throws it with an impulse and removes the barrel group.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;
class Registry;

class BarrelsExplosion final : public Component {
public:
    /// World units; the impulse fades to nothing at this distance from the barrel (0 reaches everywhere).
    float Radius = 0.0f;
    /// Impulse strength.
    float Force = 0.0f;
    /// Upward lift of the explosion.
    float UpForce = 0.0f;
    /// The explosion effect, copied where the barrel group stands (an inactive template in the scene).
    Handle<GameObject> ExpParticles;
    /// Set by the first touch of the bike; a barrel explodes once.
    bool isExplode = false;

    /// Seconds after the touch at which the barrel group goes.
    static constexpr float kGroupRemoval = 0.5f;
    /// Seconds the copied effect stays: long enough for its smoke to clear and its sound to end.
    static constexpr float kEffectLifetime = 4.0f;

    void onCreated() override;
    void onStarted() override;
    void onContactEnter(const Contact& contact) override;

    static void registerType(Registry& registry);

private:
    void explodeAt(const GameObject& group);
};

}  // namespace moto
