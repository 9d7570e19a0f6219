// What both rider animations do alike: the ragdoll switch, the probe, the re-seat and the limbs on the bike.
#pragma once

#include "riding/IKPointsClass.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <vector>

namespace moto {

class Animator;
class Component;
class Collider;
class GameObject;
class Transform;
struct RaycastHit;

class RiderRig {
public:
    /// For every rigid body under `player` (itself included) the kinematic switch becomes the
    /// opposite of `active`; then every collider under it is enabled exactly when `active` is set.
    static void setRagdoll(GameObject& player, bool active);
    /// Forward from the probe point while grounded; in the air forward and a little down (not
    /// normalised): the engine's forward is -Z, so the probe's local (0, -0.25, 1) forward is
    /// (0, -0.25, -1) here.
    static glm::vec3 probeDirection(const Transform& eventPoint, bool grounded);
    /// The probe: a ray of length 1 from the point along `direction`.
    static std::optional<RaycastHit> probe(const Component& owner, const Transform& eventPoint,
                                           const glm::vec3& direction);
    /// The hit belongs to another hierarchy than `owner`'s and is tagged "Hurdle".
    static bool isHurdle(const Collider& hit, const Component& owner);
    /// Parents the rider to `seat` and puts him back at his captured pose, writing only what changed.
    static void seat(GameObject& player, GameObject& seat, const glm::vec3& position,
                     const glm::quat& rotation);
    /// The rider's IK pass: with `ikActive` off only the right hand's weights drop to 0; otherwise
    /// all weights are 1, the left hand is placed, the right hand and foot only while `speed` > -1,
    /// the left foot only while `bikeSpeed` > 30.
    static void placeLimbs(Animator& animator, const IKPointsClass& points, bool ikActive, float speed,
                           float bikeSpeed);
    /// Moves towards `to` by at most `step`; a remainder under a hundredth of a step (float rounding)
    /// counts as arrived, so a countdown by frame times ends on the frame its time is up.
    static float moveTowards(float from, float to, float step);
    /// The record as scene files write it: rightHand, leftHand, rightFoot, leftFoot.
    static std::vector<Handle<GameObject>> toList(const IKPointsClass& points);
    /// Anything but four entries is one error line naming `where`, and changes nothing.
    static void fromList(const std::vector<Handle<GameObject>>& list, IKPointsClass& points,
                         const Component& where);
};

}  // namespace moto
