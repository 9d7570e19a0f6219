// Turns a click into the button's bindings and listeners.
#include "platform/ui/Button.h"

namespace moto {

void Button::click() {
    if (!isInteractable()) return;
    const Handle<Button> self(this);
    runBindings(*this, onClick, {}, "onClick");
    if (!self) return;
    const auto listeners = listeners_;
    for (const auto& l : listeners) {
        if (l) l();
    }
}

void Button::onPointerClick(const PointerEvent&) {
    click();
}

}  // namespace moto
