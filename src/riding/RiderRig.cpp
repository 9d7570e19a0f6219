// The rider's ragdoll switch, the obstacle probe, the seat on the bike and the hands and feet on it.
#include "riding/RiderRig.h"

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <cmath>

namespace moto {
namespace {

// Holds the stateless helpers behind a rider: switching his ragdoll, probing for hurdles, seating
// him and placing his limbs. The caller keeps the captured pose, the speeds and the timers and
// passes them in. A typical frame probes ahead, seats the rider if he is not resting from a crash,
// and later places hands and feet in the animator's IK pass.
template <class T, class Visit>
void each(GameObject& object, const Visit& visit) {
    // An inactive object ends the walk for its whole subtree, so bones below it keep their earlier
    // physics state.
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
    }
    for (GameObject* child : object.children()) each<T>(*child, visit);
}

void place(Animator& animator, IKGoal goal, const Handle<GameObject>& target) {
    const GameObject* t = target.get();
    if (!t) return;
    animator.setIKPosition(goal, t->transform().position());
    animator.setIKRotation(goal, t->transform().rotation());
}

}  // namespace

void RiderRig::setRagdoll(GameObject& player, bool active) {
    // Walked in place every frame: a riding frame allocates nothing.
    each<RigidBody>(player, [active](RigidBody& body) { body.setIsKinematic(!active); });
    each<Collider>(player, [active](Collider& collider) { collider.setEnabled(active); });
}

glm::vec3 RiderRig::probeDirection(const Transform& eventPoint, bool grounded) {
    if (grounded) return eventPoint.forward();
    // Drops 1 for every 4 forward, about 14 degrees below the probe's forward axis.
    return eventPoint.transformDirection(glm::vec3(0.0f, -0.25f, -1.0f));
}

std::optional<RaycastHit> RiderRig::probe(const Component& owner, const Transform& eventPoint,
                                          const glm::vec3& direction) {
    PhysicsWorld* world = owner.engine().service<PhysicsWorld>();
    // Without a physics world there is no hit, and so no crash.
    if (!world) return std::nullopt;
    return world->raycast(eventPoint.position(), direction, 1.0f);
}

bool RiderRig::isHurdle(const Collider& hit, const Component& owner) {
    // The bike never trips over itself.
    return &hit.root() != &owner.gameObject().root() && hit.compareTag("Hurdle");
}

void RiderRig::seat(GameObject& player, GameObject& seat, const glm::vec3& position,
                    const glm::quat& rotation) {
    // Reparenting comes first because the pose written below is local to the seat.
    if (player.parent() != &seat) player.setParent(&seat, false);
    Transform& t = player.transform();
    if (t.localPosition() != position) t.setLocalPosition(position);
    if (t.localRotation() != rotation) t.setLocalRotation(rotation);
}

void RiderRig::placeLimbs(Animator& animator, const IKPointsClass& points, bool ikActive, float speed,
                          float bikeSpeed) {
    if (!ikActive) {
        animator.setIKPositionWeight(IKGoal::RightHand, 0.0f);
        animator.setIKRotationWeight(IKGoal::RightHand, 0.0f);
        return;
    }
    for (IKGoal goal : {IKGoal::RightHand, IKGoal::LeftHand, IKGoal::RightFoot, IKGoal::LeftFoot}) {
        animator.setIKPositionWeight(goal, 1.0f);
        animator.setIKRotationWeight(goal, 1.0f);
    }
    place(animator, IKGoal::LeftHand, points.leftHand);
    // Reversing faster than 1: only the left hand stays on the bar.
    if (!(speed > -1.0f)) return;
    // A NaN speed has also returned by now, since the negated comparison is true for it.
    place(animator, IKGoal::RightHand, points.rightHand);
    place(animator, IKGoal::RightFoot, points.rightFoot);
    // Slow, the left foot follows the animation (down on the ground).
    if (bikeSpeed > 30.0f) place(animator, IKGoal::LeftFoot, points.leftFoot);
}

// Returns the target itself on arrival, so callers may compare the result with 0 exactly. With a
// step of 0.2, 2 becomes 1.8, while a remainder of 0.201 goes straight to 0 instead of needing one
// more frame. A step of 0, as in a frame without elapsed time, leaves the value as it is.
float RiderRig::moveTowards(float from, float to, float step) {
    const float gap = to - from;
    // Hundreds of frame times summed in floats miss by far less than a hundredth of a frame.
    if (std::abs(gap) <= step * 1.01f) return to;
    return from + std::copysign(step, gap);
}

// The entries carry no names, so this order and the one fromList reads must change together.
std::vector<Handle<GameObject>> RiderRig::toList(const IKPointsClass& p) {
    return {p.rightHand, p.leftHand, p.rightFoot, p.leftFoot};
}

void RiderRig::fromList(const std::vector<Handle<GameObject>>& list, IKPointsClass& points,
                        const Component& where) {
    // Checked before the indexing below, which needs all four entries.
    if (list.size() != 4) {
        Log::error(
            where.typeName(), " on ", where.gameObject().path(), ": IKPoints takes four targets (rightHand, ",
            "leftHand, rightFoot, leftFoot; null for none), got ", list.size(), "; they stay as they were");
        return;
    }
    points = IKPointsClass{list[0], list[1], list[2], list[3]};
}

}  // namespace moto
