// Collider settings and registration with the physics world.
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <cmath>

namespace moto {

// Keeps a collider registered with the physics world while it is enabled, with world_ telling
// whether it is registered now. Setters check a value before storing it; those that affect the
// built shape also notify the world, which does nothing for an unregistered collider.
Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onEnabled() {
    if (world_) return;
    // With no physics service the collider stays unregistered, and its setters merely store their
    // values.
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->addCollider(*this);
}

void Collider::onDisabled() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    // Setting the same value again must not cost a rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::error(typeName(), " on ", gameObject().path(),
                   ": the centre must be finite; it stays as it was");
        return;
    }
    center_ = center;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0.0f) return refuse("friction", friction);
    // No rebuild is needed: the contact callback reads friction from the collider, so contact
    // points added later use the new value.
    friction_ = friction;
}

void Collider::setBounciness(float bounciness) {
    if (!std::isfinite(bounciness) || bounciness < 0.0f || bounciness > 1.0f)
        return refuse("bounciness", bounciness);
    bounciness_ = bounciness;
}

RigidBody* Collider::attachedRigidBody() const {
    // The search starts at the collider's own object, and a disabled body is passed over in favour
    // of one further up.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (RigidBody* b = o->getComponent<RigidBody>(); b && b->isActiveAndEnabled()) return b;
    }
    return nullptr;
}

void Collider::shapeChanged() {
    if (world_) world_->colliderChanged(*this);
}

void Collider::refuse(const char* what, float value) const {
    Log::error(typeName(), " on ", gameObject().path(), ": ", what, " cannot be ", value,
               "; it stays as it was");
}

}  // namespace moto
