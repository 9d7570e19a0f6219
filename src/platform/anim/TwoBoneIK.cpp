// Law of cosines for the middle joint, the pole for the bend plane, shortest turns for both bones.
#include "platform/anim/TwoBoneIK.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

// Solves a two-bone limb in closed form. The goal's distance is clamped to what the bones can
// span, the law of cosines places the middle joint on the pole's side, and turnBetween turns the
// old bone directions into the new ones. Work is done on positions alone; the caller applies the
// resulting turns to its rotations.
constexpr float kTiny = 1e-6f;

glm::vec3 anyPerpendicular(const glm::vec3& v) {
    // Expects a unit vector. Switching axis at 0.9 keeps the cross product well away from zero
    // length.
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

/// The part of `v` across `dir` (a unit vector), normalised; false when there is almost none.
bool across(const glm::vec3& v, const glm::vec3& dir, glm::vec3& out) {
    const glm::vec3 p = v - dir * glm::dot(v, dir);
    const float length = glm::length(p);
    if (!(length > 1e-4f)) return false;
    out = p / length;
    return true;
}

}  // namespace

glm::quat TwoBoneIK::turnBetween(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    // Written as a negated test so that NaN lengths also give the identity.
    if (!(lf > kTiny) || !(lt > kTiny)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 a = from / lf;
    const glm::vec3 b = to / lt;
    const float d = glm::dot(a, b);
    // For opposite directions both 1 + d and the cross product vanish, leaving nothing to
    // normalise.
    if (d < -0.999999f) return glm::angleAxis(glm::pi<float>(), anyPerpendicular(a));
    const glm::vec3 c = glm::cross(a, b);
    // Normalising (1 + d, cross) halves the angle without trigonometry: at 90 degrees d is 0 and w
    // becomes 0.707, the cosine of 45.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

TwoBoneTurns TwoBoneIK::solve(const TwoBoneChain& chain, const glm::vec3& goal, const glm::vec3& pole) {
    TwoBoneTurns out;
    out.mid = chain.mid;
    out.end = chain.end;
    const glm::vec3 upper = chain.mid - chain.root;
    const glm::vec3 lower = chain.end - chain.mid;
    const float a = glm::length(upper);
    const float b = glm::length(lower);
    if (!(a > kTiny) || !(b > kTiny)) return out;

    const glm::vec3 toGoal = goal - chain.root;
    const float distance = glm::length(toGoal);
    glm::vec3 dir;
    if (distance > kTiny) {
        dir = toGoal / distance;
    } else {
        const glm::vec3 current = chain.end - chain.root;
        dir = glm::length(current) > kTiny ? glm::normalize(current) : upper / a;
    }
    const float shortest = std::abs(a - b);
    const float longest = a + b;
    out.reached = distance >= shortest && distance <= longest;
    // Never quite straight or quite folded: the bend plane stays defined.
    const float margin = 1e-5f * longest;
    // Bones of 3 and 4 span 1 to 7, so a goal at 10 gives a reach just under 7, with reached
    // false. The margin also keeps reach above zero for the division below.
    const float reach = std::clamp(distance, shortest + margin, longest - margin);

    glm::vec3 side;
    // When the pole lies along the goal direction, the present bend decides the side, and for a
    // straight limb any perpendicular does.
    if (!across(pole, dir, side) && !across(upper, dir, side)) side = anyPerpendicular(dir);
    // With a = 3, b = 4 and reach = 5 the cosine is 18 / 30 = 0.6 and the sine 0.8, putting the
    // joint 1.8 along dir and 2.4 to the side.
    const float cosRoot = std::clamp((a * a + reach * reach - b * b) / (2.0f * a * reach), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
    out.mid = chain.root + a * (cosRoot * dir + sinRoot * side);
    out.end = chain.root + reach * dir;

    out.rootTurn = turnBetween(upper, out.mid - chain.root);
    // The root turn carries the lower bone along, so midTurn covers only what remains and must be
    // applied on top of rootTurn.
    const glm::vec3 endAfterRoot = chain.root + out.rootTurn * (chain.end - chain.root);
    out.midTurn = turnBetween(endAfterRoot - out.mid, out.end - out.mid);
    return out;
}

}  // namespace moto
