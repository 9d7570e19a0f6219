// A scrolled list: content moved by drags and the wheel inside the window of its own rectangle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/ScrollHandler.h"

#include <glm/glm.hpp>

namespace moto {

class GameObject;
class RectTransform;

/// This object's rectangle is the window (give it a RectMask to clip and a transparent Image so
/// that drags in the gaps reach it); `content`, a child of it, is what scrolls. The content is kept
/// so that it covers the window along each scrolled axis (a content smaller than the window keeps
/// its left or top edge at the window's), after every scroll and every frame, so whatever game
/// code puts it at stays within reach. The content's local position is the scroll position.
class ScrollRect : public Component, public PointerHandler, public ScrollHandler {
public:
    Handle<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    /// Reference pixels one notch of the wheel scrolls. The wheel's y scrolls a horizontal list too.
    float wheelStep = 120.0f;

    /// Moves the content by `delta` screen pixels, then keeps it within reach.
    void scrollBy(glm::vec2 delta);
    /// Scrolls as little as needed for `child` (below the content) to lie wholly in the window.
    void reveal(GameObject& child);
    /// Puts the content back within reach.
    void clampContent();

    void onScrollDrag(glm::vec2 delta) override { scrollBy(delta); }
    void onScrollWheel(glm::vec2 notches) override;
    void onFrameStep() override { clampContent(); }

private:
    /// The change of the content's local position that moves it by `screen` pixels on the screen.
    glm::vec2 toLocal(glm::vec2 screen) const;
    void moveContent(glm::vec2 screen);
};

}  // namespace moto
