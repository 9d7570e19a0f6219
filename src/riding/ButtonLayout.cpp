// The stored layout onto the buttons' rectangles: anchored at the bottom left, centred on their place.
#include "riding/ButtonLayout.h"

#include "gamedata/TouchLayout.h"
#include "platform/core/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "riding/ButtonUI.h"

namespace moto {
namespace {

// Pins the riding buttons to stored positions. apply() measures the root canvas, loads the layout
// for that size and passes each button's place to place(), which puts both anchors in one corner
// so that the centre counts as an offset from it. onFrameStep() compares the canvas size with
// placedFor_ and runs apply() again when they differ.
void place(GameObject* button, const TouchLayout::Place& p) {
    RectTransform* rect = button ? button->getComponent<RectTransform>() : nullptr;
    if (!rect) return;
    rect->anchorMin = glm::vec2(0.0f);
    rect->anchorMax = glm::vec2(0.0f);
    rect->pivot = glm::vec2(0.5f);
    rect->sizeDelta = p.size;
    rect->setAnchoredPosition(p.centre);
}

}  // namespace

glm::vec2 ButtonLayout::canvasSize() const {
    const Canvas* canvas = UiLayout::rootCanvasOf(gameObject());
    return canvas ? canvas->size() : glm::vec2(0.0f);
}

void ButtonLayout::apply() {
    const ButtonUI* ui = gameObject().getComponent<ButtonUI>();
    const glm::vec2 canvas = canvasSize();
    // Recorded before the early return, so a missing ButtonUI or an empty canvas is not tried
    // again every frame; the next attempt waits until the size changes.
    placedFor_ = canvas;
    if (!ui || canvas.x <= 0.0f || canvas.y <= 0.0f) return;
    const TouchLayout layout = TouchLayout::load(PreferenceStore::shared(), canvas);
    place(ui->GasInput.get(), layout.place(TouchLayout::Gas));
    place(ui->BackInput.get(), layout.place(TouchLayout::Brake));
    place(ui->TiltBack.get(), layout.place(TouchLayout::Brake));
    place(ui->LeftSteerInput.get(), layout.place(TouchLayout::LeftSteer));
    place(ui->RightSteerInput.get(), layout.place(TouchLayout::RightSteer));
    place(ui->HandBrake.get(), layout.place(TouchLayout::HandBrake));
    place(ui->Shift.get(), layout.place(TouchLayout::Nitro));
}

void ButtonLayout::onFrameStep() {
    if (canvasSize() != placedFor_) apply();
}

}  // namespace moto
