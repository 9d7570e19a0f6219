// Joints as Bullet constraints: built from the poses they were first made in, in the world while needed.
#include "platform/physics/ConstraintTable.h"

#include "platform/core/Log.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include <algorithm>

namespace moto {
namespace {

// Turns joints into Bullet constraints and keeps them in step with their bodies. sync() looks up
// both ends of each joint, drops what can no longer hold, rebuilds what changed, and keeps a
// constraint in the world only while at least one end is non-kinematic. The first build stores the
// rest pose on the joint and later ones reuse it, so a rebuild does not adopt a pose that has
// drifted.
float radians(float degrees) {
    return glm::radians(degrees);
}

/// Bullet's hinge turns about the frame's z; ours about its x (the joint's axis), with the
/// secondary axis as the hinge's zero direction.
btTransform hingeFrame(const btTransform& frame) {
    const btMatrix3x3 toHinge(0, 0, 1,   // x' = our y, y' = our z, z' = our x
                              1, 0, 0,   //
                              0, 1, 0);  //
    return btTransform(frame.getBasis() * toHinge, frame.getOrigin());
}

}  // namespace

ConstraintTable::~ConstraintTable() {
    clear();
}

void ConstraintTable::clear() {
    for (auto& r : joints_) drop(*r);
    joints_.clear();
}

JointRecord& ConstraintTable::add(Joint& joint) {
    auto r = std::make_unique<JointRecord>();
    r->joint = &joint;
    // The record lives on the heap, so this reference stays valid when the vector grows or the
    // pointer moves.
    JointRecord& record = *r;
    joints_.push_back(std::move(r));
    return record;
}

void ConstraintTable::remove(Joint& joint) {
    for (auto& r : joints_) {
        // The Bullet world holds a raw pointer, so the constraint must leave it before the record
        // is erased.
        if (r->joint == &joint) drop(*r);
    }
    std::erase_if(joints_, [&](const std::unique_ptr<JointRecord>& r) { return r->joint == &joint; });
}

void ConstraintTable::changed(JointRecord& record) {
    record.dirty = true;
}

// Drops every constraint that has this body at either end, since it refers to the Bullet body
// directly. The records stay, so sync() can build them again.
void ConstraintTable::bodyLeaving(const BodyRecord& body) {
    for (auto& r : joints_) {
        if (r->own == &body || r->other == &body) drop(*r);
    }
}

void ConstraintTable::drop(JointRecord& r) {
    // Leaving the world comes before freeing. The joint's stored reference pose is not touched.
    if (r.constraint && r.inWorld) bullet_.world().removeConstraint(r.constraint.get());
    r.constraint.reset();
    r.inWorld = false;
    r.own = nullptr;
    r.other = nullptr;
}

void ConstraintTable::build(JointRecord& r, BodyRecord& own, BodyRecord* other) {
    drop(r);
    Joint& j = *r.joint;
    // Bullet frames carry no scale, so it goes into the anchor: (0, 1, 0) on an object scaled by 2
    // becomes (0, 2, 0).
    const glm::vec3 anchor = j.anchor() * own.object->transform().lossyScale();
    const btTransform frameOwn(toBt(j.frameRotation()), toBt(anchor));
    // Stores the joint frame as seen from the other object, or in world space without one. With no
    // rotation and a zero anchor, own at x = 3 and other at x = 1 store x = 2; a rebuild after own
    // has drifted to x = 5 still aims for 2.
    if (!j.hasReference_) {
        const btTransform inWorld = poseOf(*own.object) * frameOwn;
        const btTransform reference = other ? poseOf(*other->object).inverse() * inWorld : inWorld;
        j.referencePosition_ = toGlm(reference.getOrigin());
        j.referenceRotation_ = toGlm(reference.getRotation());
        j.hasReference_ = true;
    }
    const btTransform frameOther(toBt(j.referenceRotation_), toBt(j.referencePosition_));
    // The other body goes first and the joint's own second, an order the hinge's signs depend on.
    // Bullet's shared fixed body stands in for the world.
    btRigidBody& a = other ? *other->rb : btTypedConstraint::getFixedBody();
    btRigidBody& b = *own.rb;
    const JointLimits limits = j.limits();
    switch (limits.kind) {
        case JointLimits::Kind::Fixed:
            r.constraint = std::make_unique<btFixedConstraint>(a, b, frameOther, frameOwn);
            break;
        case JointLimits::Kind::Hinge: {
            // The limits swap places as well as sign: ours of -30 to 90 become -90 to 30, so the
            // lower one still comes first.
            auto hinge =
                std::make_unique<btHingeConstraint>(a, b, hingeFrame(frameOther), hingeFrame(frameOwn));
            // Bullet measures the turn of the first body's frame against the second's, the other
            // way round from ours.
            if (limits.useLimits) hinge->setLimit(radians(-limits.maxAngle), radians(-limits.minAngle));
            r.constraint = std::move(hinge);
            break;
        }
        case JointLimits::Kind::ConeTwist: {
            auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameOther, frameOwn);
            // Bullet's first swing turns about the frame's z, which moves the axis towards y.
            cone->setLimit(radians(limits.swing1), radians(limits.swing2), radians(limits.twist));
            r.constraint = std::move(cone);
            break;
        }
    }
    r.own = &own;
    r.other = other;
    r.dirty = false;
}

void ConstraintTable::sync(const BodyTable& bodies) {
    for (auto& p : joints_) {
        JointRecord& r = *p;
        Joint& j = *r.joint;
        RigidBody* ownBody = j.body();
        if (!ownBody) {
            // Logged once per record, not on every sync.
            if (!r.warned) {
                r.warned = true;
                Log::error(j.typeName(), " on ", j.gameObject().path(),
                           ": a joint needs a RigidBody on its object; it holds nothing");
            }
            drop(r);
            continue;
        }
        BodyRecord* own = bodies.recordOf(*ownBody);
        RigidBody* connected = j.connectedBody();
        BodyRecord* other = connected ? bodies.recordOf(*connected) : nullptr;
        // A connected body that is switched off or gone holds nothing, rather than the world.
        if (!own || (j.connectedSet_ && !other)) {
            drop(r);
            continue;
        }
        // Either end may have a new record since the last build. drop() clears both ends and the
        // constraint, so a dropped joint is rebuilt here too.
        if (r.dirty || !r.constraint || r.own != own || r.other != other) build(r, *own, other);
        // Between two kinematic bodies, or a kinematic one and the world, the constraint could
        // move nothing.
        const bool wanted = !own->body->isKinematic() || (other && !other->body->isKinematic());
        if (wanted && !r.inWorld) {
            // Bullet's flag turns collisions between the linked bodies off, hence the negation.
            bullet_.world().addConstraint(r.constraint.get(), !j.enableCollision());
            // A sleeping body would not respond to the new constraint until something else woke
            // it.
            own->rb->activate(true);
            if (other) other->rb->activate(true);
            r.inWorld = true;
        } else if (!wanted && r.inWorld) {
            // The constraint itself is kept, so a body that stops being kinematic needs no
            // rebuild.
            bullet_.world().removeConstraint(r.constraint.get());
            r.inWorld = false;
        }
    }
}

float ConstraintTable::hingeAngle(const HingeJoint& joint) const {
    const JointRecord* r = joint.record_;
    // A joint that is not acting reads as 0 degrees.
    if (!r || !r->constraint || !r->inWorld) return 0.0f;
    auto* hinge = static_cast<btHingeConstraint*>(r->constraint.get());
    // Undoes the reversed direction: -30 degrees from Bullet is 30 here.
    return -glm::degrees(static_cast<float>(hinge->getHingeAngle()));
}

int ConstraintTable::actingCount() const {
    return static_cast<int>(
        std::count_if(joints_.begin(), joints_.end(), [](const auto& r) { return r->inWorld; }));
}

}  // namespace moto
