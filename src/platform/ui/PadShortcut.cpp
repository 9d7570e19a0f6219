// Turns a gamepad press into a click of the button on the same object.
#include "platform/ui/PadShortcut.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace moto {

// Looks up the pad button by name each frame and clicks the Button on the same object when it goes
// down. An unknown name is logged once per component, not every frame.
void PadShortcut::onFrameStep() {
    Input* in = engine().service<Input>();
    if (!in || in->padCount() == 0) return;
    const auto pad = Input::padButtonNamed(button);
    if (!pad) {
        if (!warned_) {
            Log::error("PadShortcut on ", gameObject().path(), ": \"", button,
                       "\" is not a gamepad button; the shortcut does nothing");
            warned_ = true;
        }
        return;
    }
    Button* target = gameObject().getComponent<Button>();
    if (!target || !target->isInteractable() || !in->padButtonDown(*pad)) return;
    // The press is taken only after the target has proved interactable, so a disabled button
    // leaves it for another shortcut.
    if (in->takePadButtonDown(*pad)) target->click();
}

}  // namespace moto
