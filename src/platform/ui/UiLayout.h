// Rect layout down an interface tree: from a canvas's rectangle to each child's placement.
#pragma once

#include "platform/ui/RectPlacement.h"

#include <optional>

namespace moto {

class Canvas;
class GameObject;

class UiLayout {
public:
    /// A child's placement inside its parent's. A child without a RectTransform covers its parent's
    /// rectangle, offset by its own local position.
    static RectPlacement place(GameObject& child, const RectPlacement& parent);
    /// The outermost enabled canvas above the object (the object itself included), or null.
    static Canvas* rootCanvasOf(const GameObject& object);
    /// The object's placement now, laid out from its root canvas; none when it is on no active,
    /// enabled canvas.
    static std::optional<RectPlacement> placementOf(GameObject& object);
};

}  // namespace moto
