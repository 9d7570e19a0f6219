// The rectangle of an interface element, laid out against its parent's rectangle by anchors.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectPlacement.h"

#include <glm/glm.hpp>

#include <optional>

namespace moto {

/// Anchors (fractions of the parent's rectangle), pivot (a fraction of its own), size delta (its
/// size minus the anchors' span) and anchored position (the pivot's offset from the anchor
/// reference point), in reference pixels of the canvas. The object's Transform gives rotation
/// about z and scale; its local position follows the anchored position after each layout, and
/// moving it (a tween, game code) moves the anchored position by as much, so both stay usable.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};

    glm::vec2 anchoredPosition() const { return anchored_; }
    void setAnchoredPosition(glm::vec2 position);
    /// Stretches over the whole parent rectangle.
    void stretch();

    /// The layout of this element now, from its canvas down; none when it is on no active canvas.
    std::optional<RectPlacement> placement() const;
    /// The size after the last layout (sizeDelta until the first one).
    glm::vec2 size() const { return size_; }

    /// Lays out against the parent's rectangle (parent units): writes the local position and
    /// returns the pivot's position, the own rectangle's min corner and its size.
    void layOut(glm::vec2 parentMin, glm::vec2 parentSize, glm::vec2& pivotPosition, glm::vec2& rectMin,
                glm::vec2& rectSize);

private:
    glm::vec2 anchored_{0.0f};
    glm::vec2 writtenLocal_{0.0f};
    glm::vec2 lastAnchorReference_{0.0f};
    glm::vec2 size_{100.0f};
    bool laidOut_ = false;
};

}  // namespace moto
