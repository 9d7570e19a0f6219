// The skeleton's bones by role, holding the bind pose, and the two-bone solve of each limb.
#include "platform/anim/Skeleton.h"

#include "platform/anim/Animator.h"
#include "platform/anim/TwoBoneIK.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <cmath>

namespace moto {
namespace {

// Keeps the pose of a humanoid figure's bones, stored by role in arrays that share one index.
// Creation records each bone's local pose, and holdBindPose later writes it back so that clips
// start from a known pose. seedGoals then copies the posed limb ends into the animator's goals,
// and solve pulls the limbs towards whatever those goals have become. Solving works on world
// positions and rotations, while the bind pose is local to each bone's parent.
constexpr std::array<std::string_view, Skeleton::kBoneCount> kNames = {
    "hips",     "spine",         "chest",         "head",      "leftUpperArm", "leftLowerArm",
    "leftHand", "rightUpperArm", "rightLowerArm", "rightHand", "leftUpperLeg", "leftLowerLeg",
    "leftFoot", "rightUpperLeg", "rightLowerLeg", "rightFoot",
};

// The enumerator's value is the index into kNames, bones_ and bind_ alike, so a bone added or
// moved in HumanBone needs the same change in kNames and kBoneCount.
std::size_t slot(HumanBone bone) {
    return static_cast<std::size_t>(bone);
}

// Relies on limbs being listed upper, lower, end: LeftUpperArm is 4, so two steps give 6,
// LeftHand.
HumanBone next(HumanBone bone, int steps) {
    return static_cast<HumanBone>(static_cast<int>(bone) + steps);
}

}  // namespace

std::string_view Skeleton::boneName(HumanBone bone) {
    return kNames[slot(bone)];
}

GameObject* Skeleton::bone(HumanBone bone) const {
    return bones_[slot(bone)].get();
}

// Once the bind pose has been captured, a newly assigned bone's current local pose becomes its
// bind pose, so assign it before posing it. Null empties the role and leaves the stored pose
// unused.
void Skeleton::setBone(HumanBone bone, GameObject* object) {
    bones_[slot(bone)] = Handle<GameObject>(object);
    if (captured_ && object) {
        bind_[slot(bone)] = {object->transform().localPosition(), object->transform().localRotation()};
    }
}

void Skeleton::onCreated() {
    captureBindPose();
}

void Skeleton::captureBindPose() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (const GameObject* b = bones_[i].get())
            bind_[i] = {b->transform().localPosition(), b->transform().localRotation()};
    }
    captured_ = true;
}

void Skeleton::holdBindPose() {
    // Before a capture bind_ holds only zero positions and identity rotations, which would
    // collapse the figure onto its joints.
    if (!captured_) return;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        GameObject* b = bones_[i].get();
        if (!b) continue;
        Transform& t = b->transform();
        // Unchanged bones are not written: a moved transform costs physics a sync.
        if (t.localPosition() != bind_[i].position) t.setLocalPosition(bind_[i].position);
        if (t.localRotation() != bind_[i].rotation) t.setLocalRotation(bind_[i].rotation);
    }
}

// Call it after the clips have posed the bones and before goals are placed, since it overwrites
// all goals whose end bone exists. Weights are not touched.
void Skeleton::seedGoals(Animator& animator) const {
    struct Limb {
        IKGoal goal;
        HumanBone end;
    };
    for (auto [goal, end] :
         {Limb{IKGoal::LeftHand, HumanBone::LeftHand}, Limb{IKGoal::RightHand, HumanBone::RightHand},
          Limb{IKGoal::LeftFoot, HumanBone::LeftFoot}, Limb{IKGoal::RightFoot, HumanBone::RightFoot}}) {
        if (const GameObject* b = bone(end)) {
            animator.setIKPosition(goal, b->transform().position());
            animator.setIKRotation(goal, b->transform().rotation());
        }
    }
}

void Skeleton::solve(const Animator& animator) {
    // Must come before the arms: turning the spine or chest moves the shoulders that the arm
    // solves start from.
    if (bodyReach) bendTowardsHands(animator);
    solveLimb(animator, IKGoal::LeftHand, HumanBone::LeftUpperArm, HumanBone::Chest, true);
    solveLimb(animator, IKGoal::RightHand, HumanBone::RightUpperArm, HumanBone::Chest, false);
    solveLimb(animator, IKGoal::LeftFoot, HumanBone::LeftUpperLeg, HumanBone::Hips, true);
    solveLimb(animator, IKGoal::RightFoot, HumanBone::RightUpperLeg, HumanBone::Hips, false);
}

void Skeleton::bendTowardsHands(const Animator& animator) {
    // The share of the arm's length a goal is brought within: a straight arm has no give left.
    constexpr float kReachShare = 0.99f;
    constexpr int kPasses = 4;
    // Each turn shifts both shoulders and so changes what is still missing, hence several passes.
    // Within a pass the chest works from the pose the spine's turn has just left.
    for (int pass = 0; pass < kPasses; ++pass) {
        // A pass that turned nothing leaves every later pass the same pose to look at.
        bool turned = false;
        for (HumanBone link : {HumanBone::Spine, HumanBone::Chest}) {
            GameObject* linkBone = bone(link);
            if (!linkBone) continue;
            const glm::vec3 pivot = linkBone->transform().position();
            // Each hand out of reach asks for the turn about this link that takes its shoulder
            // far enough towards its goal; the turns are blended by how far each hand is short.
            glm::vec4 blend(0.0f);
            for (auto [goal, upper] : {std::pair{IKGoal::LeftHand, HumanBone::LeftUpperArm},
                                       std::pair{IKGoal::RightHand, HumanBone::RightUpperArm}}) {
                const float weight = animator.ikPositionWeight(goal);
                const GameObject* root = bone(upper);
                const GameObject* mid = bone(next(upper, 1));
                const GameObject* end = bone(next(upper, 2));
                if (weight <= 0.0f || !root || !mid || !end) continue;
                const glm::vec3 shoulder = root->transform().position();
                const glm::vec3 elbow = mid->transform().position();
                const glm::vec3 hand = end->transform().position();
                const float reach = glm::length(elbow - shoulder) + glm::length(hand - elbow);
                // Uses the same weighted target as solveLimb, so a goal at partial weight bends
                // the body only as far as the arm will be asked to go.
                const glm::vec3 toGoal = glm::mix(hand, animator.ikPosition(goal), weight) - shoulder;
                const float distance = glm::length(toGoal);
                const float short_ = distance - reach * kReachShare;
                // The negated test also rejects NaN. Past it the distance is above zero, so the
                // division below is defined.
                if (!(short_ > 0.0f) || !std::isfinite(distance)) continue;
                // With a reach of 0.6 and a goal 0.8 away, the shortfall is 0.8 - 0.594 = 0.206,
                // so the shoulder should move 0.206 along the line to the goal.
                const glm::vec3 wanted = shoulder + toGoal * (short_ / distance);
                const glm::quat turn = TwoBoneIK::turnBetween(shoulder - pivot, wanted - pivot);
                const glm::vec4 q(turn.x, turn.y, turn.z, turn.w);
                // q and -q are the same rotation; flipping to a non-negative w keeps two similar
                // turns from cancelling in the sum.
                blend += (q.w < 0.0f ? -q : q) * short_;
            }
            // Zero when no hand is short, and a zero vector cannot be normalized.
            if (glm::length(blend) <= 1e-9f) continue;
            blend = glm::normalize(blend);
            const glm::quat turn(blend.w, blend.x, blend.y, blend.z);
            Transform& t = linkBone->transform();
            t.setRotation(glm::normalize(turn * t.rotation()));
            turned = true;
        }
        if (!turned) return;
    }
}

void Skeleton::solveLimb(const Animator& animator, IKGoal goal, HumanBone upper, HumanBone parent,
                         bool left) {
    const float positionWeight = animator.ikPositionWeight(goal);
    const float rotationWeight = animator.ikRotationWeight(goal);
    // Comes before the bone lookup, so a figure lacking a limb gets no warning while that limb's
    // goals are unused.
    if (positionWeight <= 0.0f && rotationWeight <= 0.0f) return;
    GameObject* root = bone(upper);
    GameObject* mid = bone(next(upper, 1));
    GameObject* end = bone(next(upper, 2));
    if (!root || !mid || !end) {
        // The flag is shared by all four limbs: only the first incomplete one is reported.
        if (!warned_) {
            warned_ = true;
            Log::warn("Skeleton on ", gameObject().path(), ": the limb from \"", boneName(upper),
                      "\" lacks a bone; its IK goal is left alone");
        }
        return;
    }
    Transform& rootT = root->transform();
    Transform& midT = mid->transform();
    Transform& endT = end->transform();
    if (positionWeight > 0.0f) {
        const TwoBoneChain chain{rootT.position(), midT.position(), endT.position()};
        const glm::vec3 target = glm::mix(chain.end, animator.ikPosition(goal), positionWeight);
        const bool arm = parent == HumanBone::Chest;
        glm::vec3 pole = arm ? elbowPole : kneePole;
        // Mirrors the right side's pole: (0.3, -0.4, 1) becomes (-0.3, -0.4, 1).
        if (left) pole.x = -pole.x;
        const GameObject* frame = bone(parent);
        // Without the parent bone, the pole is read in the axes of the skeleton's own object.
        const glm::quat axes = frame ? frame->transform().rotation() : gameObject().transform().rotation();
        const TwoBoneTurns turns = TwoBoneIK::solve(chain, target, axes * pole);
        const glm::quat upperRotation = turns.rootTurn * rootT.rotation();
        // Both rotations are worked out before either is written. The root's turn is included here
        // by hand, so reading the lower bone after the upper one had carried it along would apply
        // that turn twice.
        const glm::quat lowerRotation = turns.midTurn * turns.rootTurn * midT.rotation();
        rootT.setRotation(upperRotation);
        midT.setRotation(lowerRotation);
    }
    // Done last, because turning the upper bones also swings the end; the slerp starts from the
    // rotation that leaves.
    if (rotationWeight > 0.0f) {
        endT.setRotation(glm::slerp(endT.rotation(), animator.ikRotation(goal), rotationWeight));
    }
}

}  // namespace moto
