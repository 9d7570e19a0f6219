// Keeping a ragdoll's bones and the vehicle it rides on from colliding.
#include "platform/physics/Ragdoll.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace moto {
namespace {

// Switches off collisions between a figure's rigid bodies and the vehicle body that carries it,
// walking the figure's object tree depth first.
template <class Visit>
void eachBody(GameObject& object, const Visit& visit) {
    for (const auto& c : object.components()) {
        if (auto* body = dynamic_cast<RigidBody*>(c.get())) visit(*body);
    }
    for (GameObject* child : object.children()) eachBody(*child, visit);
}

}  // namespace

int Ragdoll::boneCount() const {
    int count = 0;
    eachBody(gameObject(), [&](RigidBody&) { ++count; });
    return count;
}

void Ragdoll::onEnabled() {
    // A vehicle that is already set wins. Otherwise the climb starts at the parent, so the
    // figure's own body is not taken, and ends at the first RigidBody found.
    if (!vehicle) {
        for (GameObject* p = gameObject().parent(); p && !vehicle; p = p->parent()) {
            vehicle = p->getComponent<RigidBody>();
        }
    }
    RigidBody* carrier = vehicle.get();
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!carrier || !world) return;
    eachBody(gameObject(), [&](RigidBody& bone) { world->ignoreCollision(bone, *carrier); });
}

}  // namespace moto
