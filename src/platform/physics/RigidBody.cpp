// Rigid body settings, forces and pose, applied to its Bullet body when it is in the world.
#include "platform/physics/RigidBody.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace moto {
// Takes the body out while the object still exists, so the world is not left with a pointer to a
// destroyed body. When world_ is null there is nothing to take out.
RigidBody::~RigidBody() {
    if (world_) world_->removeBody(*this);
}

void RigidBody::onEnabled() {
    // The PhysicsWorld constructor takes in bodies that are already enabled, so this one may be
    // registered by now and must not be added twice.
    if (world_) return;
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->addBody(*this);
}

void RigidBody::onDisabled() {
    if (world_) world_->removeBody(*this);
}

// Shared guard of the vector setters and forces: on false the caller returns without changing
// anything, so a NaN or infinity never reaches Bullet's velocities or the object's pose.
bool RigidBody::checkVector(const char* what, const glm::vec3& v) const {
    if (finite(v)) return true;
    Log::error("RigidBody on ", gameObject().path(), ": ", what, " is not a finite vector; it was ignored");
    return false;
}

void RigidBody::setMass(float mass) {
    // The finite test comes first because NaN <= 0 is false and would slip past the second test.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::error("RigidBody on ", gameObject().path(), ": the mass must be larger than 0, got ", mass,
                   "; it stays ", mass_);
        return;
    }
    if (mass == mass_) return;
    mass_ = mass;
    // bodyChanged is handed only the body, so the new value has to be in its field before the
    // call; the other setters keep this order too.
    if (world_) world_->bodyChanged(*this);
}

void RigidBody::setUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (world_) world_->bodyChanged(*this);
}

void RigidBody::setDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::error("RigidBody on ", gameObject().path(), ": the drag cannot be ", drag, "; it stays ", drag_);
        return;
    }
    if (drag == drag_) return;
    drag_ = drag;
    if (world_) world_->bodyChanged(*this);
}

void RigidBody::setAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::error("RigidBody on ", gameObject().path(), ": the angular drag cannot be ", drag, "; it stays ",
                   angularDrag_);
        return;
    }
    if (drag == angularDrag_) return;
    angularDrag_ = drag;
    if (world_) world_->bodyChanged(*this);
}

void RigidBody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (world_) world_->bodyChanged(*this);
}

void RigidBody::setConstraints(int constraints) {
    // Drops bits outside the six axis flags before comparing, so stray bits never count as a
    // change: 3 becomes 2, and 128 becomes 0.
    constraints &= FreezeAll;
    if (constraints == constraints_) return;
    constraints_ = constraints;
    if (world_) world_->bodyChanged(*this);
}

void RigidBody::setFrozen(RigidBodyConstraints axis, bool frozen) {
    // Example: clearing FreezePositionY (4) from FreezePosition (14) leaves 10, the X and Z flags.
    setConstraints(frozen ? (constraints_ | axis) : (constraints_ & ~axis));
}

glm::vec3 RigidBody::velocity() const {
    return record_ ? toGlm(record_->rb->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const glm::vec3& velocity) {
    if (!checkVector("the velocity", velocity)) return;
    // Without a Bullet body the value waits in velocity_, where velocity() reads it back; once
    // there is a record, the live Bullet velocity counts instead.
    if (!record_) {
        velocity_ = velocity;
        return;
    }
    if (isKinematic_) return;
    // Bullet does not apply the linear factor when a velocity is set, so it is multiplied in per
    // axis: with a factor of (1, 0, 1), a velocity of (3, 2, 1) becomes (3, 0, 1).
    record_->rb->setLinearVelocity(toBt(velocity) * record_->rb->getLinearFactor());
    // Setting a velocity does not wake a sleeping Bullet body; without this it would stay where it
    // is.
    record_->rb->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    return record_ ? toGlm(record_->rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& velocity) {
    if (!checkVector("the angular velocity", velocity)) return;
    if (!record_) {
        angularVelocity_ = velocity;
        return;
    }
    if (isKinematic_) return;
    record_->rb->setAngularVelocity(toBt(velocity) * record_->rb->getAngularFactor());
    record_->rb->activate(true);
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    // Unlike a velocity, a force is not kept for later: with no record, or on a kinematic body, it
    // is dropped silently.
    if (!checkVector("the force", force) || !record_ || isKinematic_) return;
    btRigidBody& rb = *record_->rb;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass when it integrates, so multiplying here cancels it: 3
            // m/s² on 200 kg is applied as 600 N.
            rb.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
            break;
    }
    rb.activate(true);
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (!checkVector("the force", force) || !checkVector("the position", position) || !record_ ||
        isKinematic_)
        return;
    btRigidBody& rb = *record_->rb;
    const btVector3 f = toBt(force);
    // Bullet expects the lever arm from the centre of mass in world axes, not a world point: a
    // push at (2, 1, 0) on a body centred at (2, 0, 0) has the arm (0, 1, 0).
    const btVector3 arm = toBt(position) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse, not a set velocity, so that the arm also produces spin. The
            // mass cancels for the linear part, while the spin still depends on the inertia.
            rb.applyImpulse(f * mass_, arm);
            break;
    }
    rb.activate(true);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!checkVector("the torque", torque) || !record_ || isKinematic_) return;
    btRigidBody& rb = *record_->rb;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse world inertia tensor gives the inertia itself; Bullet
            // multiplies by the inverse again when integrating, leaving `t` as the angular
            // acceleration.
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

void RigidBody::addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || radius < 0.0f || !std::isfinite(upwardsModifier) ||
        !finite(center)) {
        Log::error("RigidBody on ", gameObject().path(),
                   ": an explosion needs a finite force, centre and lift and a ",
                   "radius of 0 or more; it was ignored");
        return;
    }
    const glm::vec3 at = position();
    const float distance = glm::length(at - center);
    // The edge itself is out of reach. A radius of 0 skips this test and the division below.
    if (radius > 0.0f && distance >= radius) return;
    // Measured from the true centre, not the lowered one: at distance 2.5 with radius 10 the
    // falloff is 0.75, so a force of 400 pushes with 300.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre. A body at (3, 0, 0), an explosion at the origin
    // and a modifier of 4 give (3, 4, 0) / 5 = (0.6, 0.8, 0).
    const glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = at - from;
    const float length = glm::length(direction);
    // A body right at the lowered centre has no direction away from it; dividing by that length
    // would give NaN, so it is pushed straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    addForce(direction * (force * falloff), mode);
}

glm::vec3 RigidBody::position() const {
    // Equal stamps mean the object has not moved since the record was stamped, so Bullet's pose
    // holds. Otherwise the object is ahead of Bullet and its transform is the one to read.
    if (record_ && record_->stamp == gameObject().transform().changeStamp()) {
        return toGlm(record_->rb->getWorldTransform().getOrigin());
    }
    return gameObject().transform().position();
}

glm::quat RigidBody::rotation() const {
    if (record_ && record_->stamp == gameObject().transform().changeStamp()) {
        return toGlm(record_->rb->getWorldTransform().getRotation());
    }
    return gameObject().transform().rotation();
}

void RigidBody::setPosition(const glm::vec3& position) {
    // Only the object moves here; syncTransforms brings the Bullet body along before the next step
    // or ray cast.
    if (checkVector("the position", position)) gameObject().transform().setPosition(position);
}

void RigidBody::setRotation(const glm::quat& rotation) {
    const glm::vec4 q(rotation.x, rotation.y, rotation.z, rotation.w);
    // A quaternion of nearly zero length cannot be normalised; the limit is on the squared length,
    // so it means a length of 1e-6.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::dot(q, q) < 1e-12f) {
        Log::error("RigidBody on ", gameObject().path(),
                   ": the rotation is not a valid quaternion; it was ignored");
        return;
    }
    gameObject().transform().setRotation(glm::normalize(rotation));
}

void RigidBody::movePosition(const glm::vec3& position) {
    if (!checkVector("the position to move to", position)) return;
    movePosition_ = position;
    // Position and rotation have separate flags, so either can be requested alone. A second
    // request before the step replaces the first.
    hasMovePosition_ = true;
    if (world_) world_->moveRequested();
}

void RigidBody::moveRotation(const glm::quat& rotation) {
    const glm::vec4 q(rotation.x, rotation.y, rotation.z, rotation.w);
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::dot(q, q) < 1e-12f) {
        Log::error("RigidBody on ", gameObject().path(),
                   ": the rotation to move to is not valid; it was ignored");
        return;
    }
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
    if (world_) world_->moveRequested();
}

bool RigidBody::isSleeping() const {
    // A body outside the simulation reports false, not asleep.
    return record_ && record_->inWorld && !record_->rb->isActive();
}

void RigidBody::sleep() {
    if (!record_ || isKinematic_) return;
    btRigidBody& rb = *record_->rb;
    // Cleared so that the body does not resume its old motion when something wakes it.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    // Passing true makes Bullet wake kinematic bodies too, which it would otherwise skip.
    if (record_) record_->rb->activate(true);
}

}  // namespace moto
