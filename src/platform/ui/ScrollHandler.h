// What a scrolling element implements to take drags that began on its children, and the wheel.
#pragma once

#include <glm/glm.hpp>

namespace moto {

/// Found up the parents of the element under a pointer. A press that moves further than
/// EventSystem::kDragSlop becomes a scroll: the pressed element gets its up without a click and
/// the scroller gets the moves. The mouse wheel over it goes to it too.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    /// The pointer moved by `delta` screen pixels while scrolling.
    virtual void onScrollDrag(glm::vec2 delta) = 0;
    /// Notches of the wheel: x to the right, y away from the user.
    virtual void onScrollWheel(glm::vec2 notches) = 0;
};

}  // namespace moto
