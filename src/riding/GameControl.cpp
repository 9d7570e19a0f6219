// Escape (the phone's back key) held quits; info() writes the camera help.
#include "riding/GameControl.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace moto {

void GameControl::onFrameStep() {
    const Input* in = engine().service<Input>();
    if (in && in->getKey("Escape")) engine().requestQuit();
}

void GameControl::info() {
    if (Text* t = infoUI.get()) {
        t->text =
            "Hold left mouse button to enable camera control.\nw - forward\ns - back\na - left\nd - right";
    }
}

}  // namespace moto
