// A humanoid skeleton: the bones below an animator by role, their bind pose, and the limb solver.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <string_view>

namespace moto {

class Animator;
class GameObject;
enum class IKGoal;

/// The bones a humanoid figure is made of; limbs go upper, lower, end.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

/// On the object of the animator that moves the figure. The bones are scene objects below it, so
/// clips drive them with ordinary rotation tracks; each is named here by its role. The pose the
/// bones are built in is the bind pose: the animator puts every bone back in it before its clips
/// play, so a bone no clip moves (or that the solver turned last frame) rests there, and a figure
/// the ragdoll threw about comes back whole.
///
/// After the IK pass hooks, `solve` turns each limb whose goal has a weight: the limb's end moves
/// towards the goal's position by the position weight, and turns towards the goal's rotation by
/// the rotation weight. Elbows bend towards `elbowPole` and knees towards `kneePole`, given for
/// the right side in the axes of the chest and of the hips; the left side mirrors them.
class Skeleton final : public Component {
public:
    static constexpr int kBoneCount = 16;

    /// "hips", "spine", "chest", "head", "leftUpperArm" ... "rightFoot": the field names.
    static std::string_view boneName(HumanBone bone);

    glm::vec3 elbowPole{0.3f, -0.4f, 1.0f};
    glm::vec3 kneePole{0.2f, 0.3f, -1.0f};
    /// When set, a hand goal beyond the arm's reach bends the spine and chest towards it before
    /// the arms are solved, as a rider leans to the bars instead of letting go of them.
    bool bodyReach = false;

    GameObject* bone(HumanBone bone) const;
    void setBone(HumanBone bone, GameObject* object);

    /// Takes the bones' local poses as the bind pose; done when the skeleton is created.
    void captureBindPose();
    bool hasBindPose() const { return captured_; }
    /// Puts the bones back in the bind pose, writing only those that left it.
    void holdBindPose();
    /// Starts each of the animator's IK goals at its limb's end as animated, so a goal that
    /// nobody places this frame leaves its limb where the clips put it.
    void seedGoals(Animator& animator) const;
    /// Moves the limbs towards the animator's IK goals.
    void solve(const Animator& animator);

    void onCreated() override;

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void solveLimb(const Animator& animator, IKGoal goal, HumanBone upper, HumanBone parent, bool left);
    void bendTowardsHands(const Animator& animator);

    std::array<Handle<GameObject>, kBoneCount> bones_{};
    std::array<Pose, kBoneCount> bind_{};
    bool captured_ = false;
    bool warned_ = false;
};

}  // namespace moto
