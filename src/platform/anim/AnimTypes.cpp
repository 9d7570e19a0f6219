// The animation layer's names for scene files, scenarios and operations by name.
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"

namespace moto {

void registerAnimTypes(Registry& registry) {
    registry.add<Animator>("Animator")
        .property("controller", &Animator::controller, &Animator::setController)
        .property("speed", &Animator::speed, &Animator::setSpeed)
        .field("unscaledTime", &Animator::unscaledTime)
        // Settable, so a scene can start in another state and a copied animator keeps its state.
        .computed<std::string>(
            "state", [](Animator& a) { return std::string(a.currentState()); },
            [](Animator& a, const std::string& state) {
                if (!state.empty()) a.play(state);
            })
        .op(
            "Play", [](Animator& a, const Value& v) { a.play(v.asString()); }, Value::Kind::String);
}

}  // namespace moto
