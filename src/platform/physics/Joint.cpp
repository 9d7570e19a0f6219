// Joint settings, the joint's frame and registration with the physics world.
#include "platform/physics/Joint.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <cmath>

namespace moto {
namespace {

// Keeps a joint's settings and passes changes to the physics world it is registered with. Enabling
// registers the joint, disabling or destroying it removes it, and world_ tells which state it is
// in; setters on an unregistered joint only store their values. A new body, anchor or axis also
// drops the stored reference frame, so the joint next holds the bodies as they are posed then.
bool finiteVector(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Joint::~Joint() {
    if (world_) world_->removeJoint(*this);
}

void Joint::onEnabled() {
    if (world_) return;
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->addJoint(*this);
}

void Joint::onDisabled() {
    if (world_) world_->removeJoint(*this);
}

void Joint::changed() {
    if (world_) world_->jointChanged(*this);
}

void Joint::refuse(const char* what) const {
    Log::error(typeName(), " on ", gameObject().path(), ": ", what, "; it stays as it was");
}

RigidBody* Joint::connectedBody() const {
    return connectedBody_.get();
}

void Joint::setConnectedBody(RigidBody* body) {
    if (body && &body->gameObject() == &gameObject()) return refuse("a joint cannot hold a body to itself");
    if (connectedBody_.get() == body) return;
    connectedBody_ = Handle<RigidBody>(body);
    // Remembers that a body was named, so a handle that has since gone empty can be told from a
    // joint to the world.
    connectedSet_ = body != nullptr;
    hasReference_ = false;
    changed();
}

void Joint::setAnchor(const glm::vec3& anchor) {
    if (!finiteVector(anchor)) return refuse("the anchor must be finite");
    anchor_ = anchor;
    hasReference_ = false;
    changed();
}

void Joint::setAxis(const glm::vec3& axis) {
    // The length test keeps normalize from dividing by zero.
    if (!finiteVector(axis) || glm::length(axis) < 1e-6f)
        return refuse("the axis must be a finite direction");
    axis_ = glm::normalize(axis);
    hasReference_ = false;
    changed();
}

void Joint::setSecondaryAxis(const glm::vec3& axis) {
    if (!finiteVector(axis) || glm::length(axis) < 1e-6f)
        return refuse("the secondary axis must be a finite direction");
    secondaryAxis_ = glm::normalize(axis);
    hasReference_ = false;
    changed();
}

void Joint::setEnableCollision(bool enable) {
    if (enable == enableCollision_) return;
    enableCollision_ = enable;
    changed();
}

RigidBody* Joint::body() const {
    return gameObject().getComponent<RigidBody>();
}

// Removes from the secondary axis its part along the axis: axis (1, 0, 0) with secondary (1, 1, 0)
// gives y = (0, 1, 0) and z = (0, 0, 1). The three are then perpendicular and right-handed, as
// quat_cast needs a pure rotation.
glm::quat Joint::frameRotation() const {
    const glm::vec3 x = axis_;
    glm::vec3 y = secondaryAxis_ - x * glm::dot(secondaryAxis_, x);
    if (glm::length(y) < 1e-4f) {
        // Along the axis: any direction across it will do.
        y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        y = y - x * glm::dot(y, x);
    }
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

bool Joint::isActing() const {
    return world_ && world_->jointActing(*this);
}

}  // namespace moto
