// Pressed state by pointer id and the tint it gives the target graphic.
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace moto {

// Combines the control's own switch, its active state and its canvas groups into one answer, which
// picks the tint together with the set of pointers holding it down. Pointer ids are kept apart so
// that lifting one of two fingers leaves it pressed.
bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::effectOn(gameObject()).interactable;
}

void Selectable::onPointerDown(const PointerEvent& event) {
    pressedBy_.insert(event.pointerId);
    applyTint();
}

void Selectable::onPointerUp(const PointerEvent& event) {
    pressedBy_.erase(event.pointerId);
    applyTint();
}

void Selectable::onEnabled() {
    pressedBy_.clear();
    applyTint();
}

void Selectable::onDisabled() {
    pressedBy_.clear();
    applyTint();
}

// Reapplied each frame because the public switch or a canvas group can change without calling this
// class.
void Selectable::onFrameStep() {
    applyTint();
}

void Selectable::applyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) g = gameObject().getComponent<Graphic>();
    if (!g) return;
    // The disabled colour wins over the pressed one.
    g->setTint(!isInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor);
}

}  // namespace moto
