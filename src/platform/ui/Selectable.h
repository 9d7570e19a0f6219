// The base of interface controls: the interactable switch, pressed state and colour transition.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerHandler.h"

#include <glm/glm.hpp>

#include <set>

namespace moto {

class Graphic;

/// A control. Not interactable (its own switch, a canvas group above it, or switched off), it
/// gets no pointer events at all but still covers what lies below it. The target graphic (the
/// graphic on the same object unless set) is tinted by the control's state.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// The own switch, the canvas groups above, and active and enabled.
    bool isInteractable() const;
    /// A pointer is down on it.
    bool isPressed() const { return !pressedBy_.empty(); }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    /// The event system's selection: the control last pressed (an input field takes text then).
    virtual void onSelect() {}
    virtual void onDeselect() {}

    void onEnabled() override;
    void onDisabled() override;
    void onFrameStep() override;

protected:
    void applyTint();

private:
    std::set<int> pressedBy_;
};

}  // namespace moto
