// The animator component: parameters, the playing state of its controller, clip events and IK goals.
#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class Skeleton;

/// The limbs a humanoid rig places by inverse kinematics.
enum class IKGoal { LeftHand, RightHand, LeftFoot, RightFoot };

/// Plays a controller asset (docs/animation.md) on its object and the objects below it. The
/// animation system evaluates it once a frame, in the animation step: the playing state's clip
/// advances by the frame's game time (real time with `unscaledTime`) × `speed` × the state's
/// speed, its tracks are applied, its events fire, then the first transition whose conditions
/// hold is taken. A state plays one clip or a blend of clips by float parameters, and a
/// transition with a duration fades the old state's pose into the new one. With `ikPass` set,
/// every enabled component on this object (and each IK receiver) then gets its IK pass hook, and
/// a Skeleton on this object moves its limbs to the IK goals.
///
/// Disabling the animator (or its object) freezes the pose where it is; enabling it again starts
/// over from the entry state with the parameters at their defaults, unless `keepStateOnDisable`.
class Animator final : public Component {
public:
    /// Enabling it again carries on in the state and parameters it had: for a panel that is hidden
    /// for a while and must come back as it was, not play its show again over a half-shown pose.
    bool keepStateOnDisable = false;
    /// Reads the game clock without the time scale: for interfaces that move while paused.
    bool unscaledTime = false;
    /// Runs the IK pass after each evaluation: the hooks, then the skeleton's limb solver.
    bool ikPass = false;

    /// The controller's path under the assets folder without ".json" ("anim/CompletePanel").
    /// It is read at once (and once per process); a missing or broken file is one error line
    /// and leaves the animator idle.
    const std::string& controller() const { return controllerName_; }
    void setController(const std::string& name);
    /// Null while idle.
    const AnimatorController* controllerAsset() const { return controller_.get(); }

    float speed() const { return speed_; }
    /// Negative or not finite: one warning line, and 0.
    void setSpeed(float speed);

    // ---- parameters ----
    // A name the controller does not declare is created when set or read; the first time, one
    // warning line says so. Reading it before a set gives 0 / false.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    bool hasParameter(std::string_view name) const;

    // ---- the state graph ----
    /// The playing state (the entry state until the first transition); empty while idle.
    std::string_view currentState() const;
    /// Seconds the current state has played (× the speeds).
    double stateTime() const { return stateTime_; }
    /// The state's time over its clip's length; loops count on (2.5 is halfway through the third pass).
    float normalizedTime() const;
    /// Jumps to the state now; it plays from time 0 at the next evaluation. An unknown state is
    /// one error line.
    void play(std::string_view state);

    // ---- IK goals, read by the rig's solver after the IK pass hooks ----
    // Positions and rotations are in world space; weights are clamped to 0..1 and kept until
    // changed. With a Skeleton, each IK pass starts the positions and rotations at the limbs'
    // animated ends; without one they are kept too.
    void setIKPosition(IKGoal goal, const glm::vec3& position);
    void setIKRotation(IKGoal goal, const glm::quat& rotation);
    void setIKPositionWeight(IKGoal goal, float weight);
    void setIKRotationWeight(IKGoal goal, float weight);
    glm::vec3 ikPosition(IKGoal goal) const { return goalOf(goal).position; }
    glm::quat ikRotation(IKGoal goal) const { return goalOf(goal).rotation; }
    float ikPositionWeight(IKGoal goal) const { return goalOf(goal).positionWeight; }
    float ikRotationWeight(IKGoal goal) const { return goalOf(goal).rotationWeight; }

    /// A component elsewhere that gets this animator's IK pass hook too, after the ones on this
    /// object (the bike's rider animation, for the rider's animator). Kept until removed or gone.
    void addIKReceiver(Component& receiver);
    void removeIKReceiver(Component& receiver);
    /// The Skeleton on this object, if any.
    Skeleton* skeleton() const;

    // ---- called by the animation system ----
    /// One frame of `deltaTime` seconds (before the speeds); false while idle (no controller).
    bool evaluate(float deltaTime);
    /// Runs onIKPass(layer) of every enabled component on this object, this one included, then of
    /// the IK receivers, then the skeleton's solver.
    void runIKPass(int layer);
    /// Looks up the clips' target objects again (after game code rebuilt the objects below).
    void rebind();

    void onEnabled() override;
    void onDisabled() override;

private:
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Float;
        float value = 0.0f;
        bool declared = false;  // by the controller
        bool setByCode = false;
        bool warned = false;
    };
    /// The resolved target of one channel, and what the clips of this frame put into it.
    struct Channel {
        Handle<GameObject> object;
        Handle<Component> part;  // the Graphic or CanvasGroup of the colour and alpha tracks
        bool bound = false;
        bool missing = false;
        glm::vec4 sum{0.0f};
        float weight = 0.0f;
        float bestWeight = 0.0f;  // of the value a switch takes
    };
    /// A clip that adds to this frame's pose, at its own time, with its share.
    struct Contribution {
        int clip = -1;
        float time = 0.0f;
        float weight = 0.0f;
    };
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    Parameter& parameter(std::string_view name, ParameterKind kind, bool forWrite);
    void setupForController();
    void resetToEntry();
    void enterState(int state);
    /// Enters the state, fading from the current one over `duration` seconds.
    void fadeTo(int state, float duration);
    /// Moves the state on by `step` seconds: applies the pose, then fires the events passed.
    /// False when an event changed the state or switched the animator off.
    bool advance(float step);
    /// The index of the first transition that may be taken now; -1 for none.
    int pendingTransition() const;
    bool conditionHolds(const TransitionCondition& c) const;
    void gather(int state, double stateTime, float weight);
    void gatherBlend(int blend, double stateTime, float weight);
    void applyPose();
    void applyClip(int clip, float clipTime);
    void applyMixed();
    void write(Channel& channel, ClipProperty property, const glm::vec4& v);
    glm::vec4 read(const Channel& channel, ClipProperty property) const;
    void bindClip(int clip);
    /// Fires the events whose time lies in (from, to] of the state's time, loop passes included.
    bool fireEvents(int clip, double from, double to);
    /// False when the animator should stop this pass (switched off, destroyed, state changed).
    bool fire(int clip, std::size_t event);
    std::string where() const;
    const Goal& goalOf(IKGoal goal) const { return goals_[static_cast<std::size_t>(goal)]; }
    Goal& goalOf(IKGoal goal) { return goals_[static_cast<std::size_t>(goal)]; }

    std::string controllerName_;
    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;
    std::vector<Parameter> parameters_;  // the controller's first, in its order
    int state_ = -1;                     // -1 while idle
    double stateTime_ = 0.0;
    int previous_ = -1;  // the state fading out; -1 when none
    double previousTime_ = 0.0;
    float fadeTime_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool fresh_ = true;         // events at time 0 of the state have not fired yet
    std::uint64_t serial_ = 0;  // counts state changes, so a pass notices one made by an event
    // Per clip: where its events' switches start in the flat list.
    std::vector<std::size_t> eventOffset_;
    std::vector<std::uint8_t> clipBound_;
    std::vector<Channel> channels_;  // by the controller's channel index
    std::vector<Contribution> contributions_;
    std::vector<std::uint8_t> eventMuted_;  // an event that failed once stays silent
    std::array<Goal, 4> goals_{};
    std::vector<Handle<Component>> ikReceivers_;
};

}  // namespace moto
