// Opacity, interactivity and raycast blocking for an interface subtree.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class GameObject;

/// Multiplies into every element below it: alpha scales their opacity, interactable=false makes
/// their controls not interactable, blocksRaycasts=false lets pointers pass through them to what
/// lies beneath. ignoreParentGroups starts afresh from this group.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The combined effect of the enabled groups on an object and its parents.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectOn(const GameObject& object);
    /// Applies this group on top of the effect of the groups above it.
    Effect combine(const Effect& above) const;
};

}  // namespace moto
