// How canvas groups combine down the hierarchy.
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace moto {

// Folds the groups above an object into one effect: alphas multiply, the two flags are and-ed, and
// a group that ignores its parents starts from the neutral effect.
CanvasGroup::Effect CanvasGroup::combine(const Effect& above) const {
    const Effect base = ignoreParentGroups ? Effect{} : above;
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    return {base.alpha * a, base.interactable && interactable, base.blocksRaycasts && blocksRaycasts};
}

namespace {

// The groups above first, then the object's own from its last component to its first. Asked for
// every control each frame: an exact type test instead of a cast, and no list of the groups.
CanvasGroup::Effect effectFrom(const GameObject* object) {
    if (!object) return {};
    CanvasGroup::Effect e = effectFrom(object->parent());
    const auto& components = object->components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        const Component* c = it->get();
        if (typeid(*c) != typeid(CanvasGroup)) continue;
        const auto* group = static_cast<const CanvasGroup*>(c);
        if (group->enabled()) e = group->combine(e);
    }
    return e;
}

}  // namespace

CanvasGroup::Effect CanvasGroup::effectOn(const GameObject& object) {
    return effectFrom(&object);
}

}  // namespace moto
