// The blink: hidden four times, visible at the end.
#include "riding/HideShowPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/MeshRenderer.h"

namespace moto {

// Gathers the object's enabled mesh renderers once, then switches them as a group. A part that was
// off at the start is not in Parts, so IsShow(true) does not reveal it.
void HideShowPlayer::onStarted() {
    Parts.clear();
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>()) {
        if (r->isActiveAndEnabled()) Parts.emplace_back(r);
    }
}

void HideShowPlayer::IsShow(bool value) {
    for (const Handle<MeshRenderer>& part : Parts) {
        if (MeshRenderer* r = part.get()) r->setEnabled(value);
    }
}

Routine HideShowPlayer::ShowHidePlayer(float time) {
    co_await waitSeconds(time + 0.5f);
    bool visible = false;
    // Passes 0, 2, 4 and 6 hide the parts and 1, 3 and 5 show them. The last pass leaves them
    // hidden, which is why IsShow(true) must follow the loop.
    for (int i = 0; i < 7; ++i) {
        IsShow(visible);
        co_await waitSeconds(time);
        visible = !visible;
    }
    IsShow(true);
}

void HideShowPlayer::registerType(Registry& registry) {
    registry.add<HideShowPlayer>("HideShowPlayer")
        .field("Parts", &HideShowPlayer::Parts)
        .op("IsShow", &HideShowPlayer::IsShow)
        .op(
            "ShowHidePlayer",
            [](HideShowPlayer& h, const Value& arg) {
                // An argument that is not a number counts as 0, leaving just the 0.5 s wait before
                // the blink.
                h.startRoutine("ShowHidePlayer", h.ShowHidePlayer(arg.isNumber() ? arg.asFloat() : 0.0f));
            },
            Value::Kind::Float);
}

}  // namespace moto
