// A controller asset: parameters with defaults, clips, states and the transitions between them.
#pragma once

#include "platform/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

enum class ParameterKind { Float, Bool };

struct ParameterDef {
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    /// 0 or 1 for a bool.
    float defaultValue = 0.0f;
};

/// A test on one parameter, by its index in the controller's parameter list.
struct TransitionCondition {
    enum class Test { IsTrue, IsFalse, Above, Below };
    int parameter = 0;
    Test test = Test::IsTrue;
    float threshold = 0.0f;
};

struct StateTransition {
    /// A state index; kAnyState for a transition that may leave any state (but never enters the
    /// state that is already playing).
    int from = 0;
    int to = 0;
    /// All must hold.
    std::vector<TransitionCondition> conditions;
    /// Only once the state's normalized time (time / clip length; loops count on) has reached
    /// it; negative for no exit time.
    float exitTime = -1.0f;
    /// Seconds (of the animator's time) over which the old state's pose fades into the new one;
    /// 0 switches at once.
    float duration = 0.0f;
};

/// One point of a blend: a clip, or another blend, placed at a value of the blend's parameter.
struct BlendPoint {
    float at = 0.0f;
    int clip = -1;
    int blend = -1;
};

/// Mixes the poses of its points by a float parameter: between two neighbouring points by how
/// near the value is to each, the first or last point alone beyond them.
struct BlendNode {
    int parameter = 0;
    /// Sorted by `at`, strictly increasing; at least one.
    std::vector<BlendPoint> points;
};

/// A property of an object below the animator that one or more clips drive.
struct PoseChannel {
    std::string path;
    ClipProperty property = ClipProperty::Position;
};

struct AnimatorState {
    std::string name;
    /// Index into clips; -1 for a state that plays nothing or a blend.
    int clip = -1;
    /// Index into blends; -1 unless the state plays a blend.
    int blend = -1;
    float speed = 1.0f;
    /// The clip's length, or the longest clip of the blend.
    float length = 0.0f;
};

class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    /// Names it in messages: the file it came from.
    std::string label;
    std::vector<ParameterDef> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    /// Any-state transitions first, then the others, each group in file order: the first one
    /// whose conditions hold is taken.
    std::vector<StateTransition> transitions;
    std::vector<BlendNode> blends;
    /// Every path and property a clip drives, once.
    std::vector<PoseChannel> channels;
    int entry = 0;

    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;
    const AnimationClip* clipOf(int state) const;
    /// The state's clip length, or the longest clip of its blend; 0 for a state without either.
    float stateLength(int state) const;

    /// Reads a controller from JSON text (comments allowed); null with `error` naming `label`
    /// and the place in the file when something is wrong.
    static std::shared_ptr<const AnimatorController> parse(const std::string& text, const std::string& label,
                                                           std::string& error);
};

}  // namespace moto
