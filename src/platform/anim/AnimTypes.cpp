// The animation layer's names for scene files, scenarios and operations by name.
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/Registry.h"

#include <string>

namespace moto {

// Binds names to getters, setters and plain members. A property goes through the animator's own
// setter, so naming a controller also finds it and enters its entry state, while a field is the
// member itself. The skeleton's bones are added in a loop, one computed object handle for each.
void registerAnimTypes(Registry& registry) {
    registry.add<Animator>("Animator")
        .property("controller", &Animator::controller, &Animator::setController)
        .property("speed", &Animator::speed, &Animator::setSpeed)
        .field("unscaledTime", &Animator::unscaledTime)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .field("ikPass", &Animator::ikPass)
        // Settable, so a scene can start in another state and a copied animator keeps its state.
        .computed<std::string>(
            "state", [](Animator& a) { return std::string(a.currentState()); },
            [](Animator& a, const std::string& state) {
                // currentState() is empty for an animator without a controller, and play() logs an
                // error for a name it cannot find, so an empty text is passed over.
                if (!state.empty()) a.play(state);
            })
        .op(
            "Play", [](Animator& a, const Value& v) { a.play(v.asString()); }, Value::Kind::String);

    auto skeleton = registry.add<Skeleton>("Skeleton");
    skeleton.field("elbowPole", &Skeleton::elbowPole)
        .field("kneePole", &Skeleton::kneePole)
        .field("bodyReach", &Skeleton::bodyReach);
    for (int i = 0; i < Skeleton::kBoneCount; ++i) {
        // Captured by value below, because the accessors outlive this loop.
        const auto bone = static_cast<HumanBone>(i);
        skeleton.computed<Handle<GameObject>>(
            std::string(Skeleton::boneName(bone)),
            [bone](Skeleton& s) { return Handle<GameObject>(s.bone(bone)); },
            [bone](Skeleton& s, const Handle<GameObject>& o) { s.setBone(bone, o.get()); });
    }
}

}  // namespace moto
