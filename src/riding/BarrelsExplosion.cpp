// The barrel: effect at the group's place, one impulse on the bike's body, the group gone 0.5 s
// later. A barrel with no group of its own counts as its own group.
#include "riding/BarrelsExplosion.h"

#include "gamedata/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneReferences.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/PreferenceStore.h"
#include "riding/CheckedNumber.h"

namespace moto {

void BarrelsExplosion::onCreated() {
    isExplode = false;
}

void BarrelsExplosion::onStarted() {
    reportUnsetReferences(*this);
}

void BarrelsExplosion::onContactEnter(const Contact& contact) {
    if (isExplode || !contact.otherCollider || !contact.otherCollider->compareTag("Player")) return;
    isExplode = true;
    RigidBody* body = contact.otherRigidBody;
    if (!body) return;
    GameObject* parent = gameObject().parent();
    GameObject& group = parent ? *parent : gameObject();
    explodeAt(group);
    body->addExplosionForce(Force, transform().position(), Radius, UpForce, ForceMode::Impulse);
    engine().destroy(group, kGroupRemoval);
}

void BarrelsExplosion::explodeAt(const GameObject& group) {
    const GameObject* effect = ExpParticles.get();
    if (!effect) return;  // reported at start
    // A template kept active under an inactive parent comes out of the copy active and already
    // sounding: it is placed and muted before the next frame moves or mixes anything.
    GameObject* copy = engine().instantiate(*effect);
    if (!copy) return;
    copy->transform().setPositionAndRotation(group.transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Sound effects follow the player's sound setting, like every other sound of the ride.
    if (PreferenceStore::shared().getInt(keys::sound, 1) == 0) {
        for (AudioSource* source : copy->getComponentsInChildren<AudioSource>(true)) source->setMute(true);
    }
    copy->setActive(true);
    engine().destroy(*copy, kEffectLifetime);
}

void BarrelsExplosion::registerType(Registry& registry) {
    auto type = registry.add<BarrelsExplosion>("BarrelsExplosion");
    checkedField<NumberRule::NotNegative>(type, "Radius", &BarrelsExplosion::Radius);
    checkedField<NumberRule::NotNegative>(type, "Force", &BarrelsExplosion::Force);
    checkedField<NumberRule::Finite>(type, "UpForce", &BarrelsExplosion::UpForce);
    type.field("ExpParticles", &BarrelsExplosion::ExpParticles)
        .field("isExplode", &BarrelsExplosion::isExplode);
}

}  // namespace moto
