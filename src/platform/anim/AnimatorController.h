// A controller asset: parameters with defaults, clips, states and the transitions between them.
#pragma once

#include "platform/anim/AnimationClip.h"

#include <filesystem>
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
};

struct AnimatorState {
    std::string name;
    /// Index into clips; -1 for a state that plays nothing.
    int clip = -1;
    float speed = 1.0f;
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
    int entry = 0;

    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;
    const AnimationClip* clipOf(int state) const;

    /// Reads a controller from JSON text (comments allowed); null with `error` naming `label`
    /// and the place in the file when something is wrong.
    static std::shared_ptr<const AnimatorController> parse(const std::string& text, const std::string& label,
                                                           std::string& error);
    static std::shared_ptr<const AnimatorController> load(const std::filesystem::path& file,
                                                          std::string& error);
};

}  // namespace moto
