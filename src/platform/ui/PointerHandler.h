// The pointer events that interface elements receive, and the interface components implement to get them.
#pragma once

#include <glm/glm.hpp>

namespace moto {

/// One pointer's event. The pointer id is the touch's finger id, -1 for the mouse; the event
/// system's own pointers (scenario taps and holds) have ids of their own.
struct PointerEvent {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;
    /// Screen pixels, origin at the bottom left.
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
};

/// Derive a component from this too to receive pointer events. Down goes to the topmost element
/// under the pointer (the first object from the hit element up its parents that has a handler);
/// up goes to the object that got that pointer's down, wherever the pointer is then; click follows
/// up when the pointer is still over the same object. Drag reports a pressed pointer's moves.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    virtual void onPointerClick(const PointerEvent& /*event*/) {}
    virtual void onPointerDrag(const PointerEvent& /*event*/) {}
};

}  // namespace moto
