// The physics components' names, fields and operations for scene files, scenarios and the game.
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Registry.h"
#include "platform/geometry/CheckedMeshName.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace moto {
namespace {

// Ties the physics components to string names in a Registry, so that their values can be read,
// written and triggered by name. Nearly every write goes through the component's own setter, which
// means the checks there hold for named access too. freezeField makes one boolean out of one
// constraint bit; its lambdas capture the axis by value because they outlive the call. Collider
// and Joint are registered before the types that name them as their base.
void freezeField(TypeBuilder<RigidBody>& type, const char* name, RigidBodyConstraints axis) {
    type.computed<bool>(
        name, [axis](RigidBody& b) { return b.frozen(axis); },
        [axis](RigidBody& b, const bool& on) { b.setFrozen(axis, on); });
}

}  // namespace

void registerPhysicsTypes(Registry& registry) {
    auto body = registry.add<RigidBody>("RigidBody");
    // A refused value never lands in the component: writing 0 to "mass" logs an error in setMass
    // and the old mass stays. "isSleeping" has no setter; the operations Sleep and WakeUp change
    // that state.
    body.property("mass", &RigidBody::mass, &RigidBody::setMass)
        .property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
        .property("drag", &RigidBody::drag, &RigidBody::setDrag)
        .property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag)
        .property("isKinematic", &RigidBody::isKinematic, &RigidBody::setIsKinematic)
        .property("constraints", &RigidBody::constraints, &RigidBody::setConstraints)
        .property("velocity", &RigidBody::velocity, &RigidBody::setVelocity)
        .property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::setAngularVelocity)
        .computed<bool>("isSleeping", [](RigidBody& b) { return b.isSleeping(); })
        .op("Sleep", &RigidBody::sleep)
        .op("WakeUp", &RigidBody::wakeUp);
    // These six switches are views of the bits that "constraints" holds as one integer. Writing
    // one leaves the other five as they were, while writing "constraints" changes what all six
    // read. When data sets both, the later write decides.
    freezeField(body, "freezePositionX", FreezePositionX);
    freezeField(body, "freezePositionY", FreezePositionY);
    freezeField(body, "freezePositionZ", FreezePositionZ);
    freezeField(body, "freezeRotationX", FreezeRotationX);
    freezeField(body, "freezeRotationY", FreezeRotationY);
    freezeField(body, "freezeRotationZ", FreezeRotationZ);

    registry.add<Collider>("Collider")
        .property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
        .property("center", &Collider::center, &Collider::setCenter)
        .property("friction", &Collider::friction, &Collider::setFriction)
        .property("bounciness", &Collider::bounciness, &Collider::setBounciness);
    registry.add<BoxCollider>("BoxCollider")
        .base<Collider>()
        .property("size", &BoxCollider::size, &BoxCollider::setSize);
    registry.add<SphereCollider>("SphereCollider")
        .base<Collider>()
        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    registry.add<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
    // The mesh name is wrapped in CheckedMeshName on the way out and unwrapped on the way in, so
    // the registry sees a type of its own here while MeshCollider deals in the bare name.
    registry.add<MeshCollider>("MeshCollider")
        .base<Collider>()
        .property("convex", &MeshCollider::convex, &MeshCollider::setConvex)
        .computed<CheckedMeshName>(
            "mesh", [](MeshCollider& c) { return CheckedMeshName{c.meshName()}; },
            [](MeshCollider& c, const CheckedMeshName& n) { c.setMeshName(n.value); });

    // Joint works with a plain pointer and the registry with a Handle, so both lambdas convert. An
    // empty handle reaches setConnectedBody as null.
    registry.add<Joint>("Joint")
        .computed<Handle<RigidBody>>(
            "connectedBody", [](Joint& j) { return Handle<RigidBody>(j.connectedBody()); },
            [](Joint& j, const Handle<RigidBody>& b) { j.setConnectedBody(b.get()); })
        .property("anchor", &Joint::anchor, &Joint::setAnchor)
        .property("axis", &Joint::axis, &Joint::setAxis)
        .property("secondaryAxis", &Joint::secondaryAxis, &Joint::setSecondaryAxis)
        .property("enableCollision", &Joint::enableCollision, &Joint::setEnableCollision)
        .computed<bool>("isActing", [](Joint& j) { return j.isActing(); });
    registry.add<FixedJoint>("FixedJoint").base<Joint>();
    // "angle" can only be read, since it is a result of the simulation; the limits are what can be
    // set.
    registry.add<HingeJoint>("HingeJoint")
        .base<Joint>()
        .property("useLimits", &HingeJoint::useLimits, &HingeJoint::setUseLimits)
        .property("minAngle", &HingeJoint::minAngle, &HingeJoint::setMinAngle)
        .property("maxAngle", &HingeJoint::maxAngle, &HingeJoint::setMaxAngle)
        .computed<float>("angle", [](HingeJoint& h) { return h.angle(); });
    // "vehicle" is bound straight to the member, with no setter run. Ragdoll reads it in
    // onEnabled, so a new value takes effect the next time the ragdoll is enabled.
    registry.add<Ragdoll>("Ragdoll")
        .field("vehicle", &Ragdoll::vehicle)
        .computed<int>("boneCount", [](Ragdoll& r) { return r.boneCount(); });
    registry.add<ConeTwistJoint>("ConeTwistJoint")
        .base<Joint>()
        .property("swing1", &ConeTwistJoint::swing1, &ConeTwistJoint::setSwing1)
        .property("swing2", &ConeTwistJoint::swing2, &ConeTwistJoint::setSwing2)
        .property("twist", &ConeTwistJoint::twist, &ConeTwistJoint::setTwist);
}

}  // namespace moto
