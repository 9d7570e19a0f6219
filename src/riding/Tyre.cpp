// The carrying tyre: re-parenting keeps the bike's world pose, so it neither jumps in nor out.
#include "riding/Tyre.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "riding/MainCollider.h"

namespace moto {

void Tyre::onTriggerEnter(Collider& other) {
    if (mainColliderBike(other)) other.gameObject().setParent(gameObject().parent(), true);
}

void Tyre::onTriggerExit(Collider& other) {
    if (mainColliderBike(other)) other.gameObject().setParent(nullptr, true);
}

void Tyre::registerType(Registry& registry) {
    registry.add<Tyre>("Tyre");
}

}  // namespace moto
