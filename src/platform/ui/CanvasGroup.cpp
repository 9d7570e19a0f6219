// How canvas groups combine down the hierarchy.
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace moto {

// Folds the groups above an object into one effect: alphas multiply, the two flags are and-ed, and
// a group that ignores its parents starts from the neutral effect.
CanvasGroup::Effect CanvasGroup::combine(const Effect& above) const {
    const Effect base = ignoreParentGroups ? Effect{} : above;
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    return {base.alpha * a, base.interactable && interactable, base.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::effectOn(const GameObject& object) {
    // Gathered from the object upwards, so it is walked backwards below: outer groups must come
    // first for ignoreParentGroups to discard them.
    std::vector<const CanvasGroup*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) chain.push_back(g);
        }
    }
    Effect e;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) e = (*it)->combine(e);
    return e;
}

}  // namespace moto
