// Dragging, pinching and the presets of the touch layout editor; the layout is stored after each change.
#include "frontend/TouchLayoutEditor.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

#include <cmath>

namespace moto {

glm::vec2 TouchLayoutEditor::canvasSize() const {
    const Canvas* canvas = UiLayout::rootCanvasOf(gameObject());
    return canvas ? canvas->size() : glm::vec2(0.0f);
}

// Divides by the canvas scale: at a factor of 2 the screen point (400, 200) becomes (200, 100).
// Without a canvas, or with a factor that is not positive, the point passes through unchanged.
glm::vec2 TouchLayoutEditor::toCanvas(glm::vec2 screen) const {
    const Canvas* canvas = UiLayout::rootCanvasOf(gameObject());
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return scale > 0.0f ? screen / scale : screen;
}

void TouchLayoutEditor::onEnabled() {
    // A wrong count is only logged; showLayout then stops at the shorter of the two counts.
    if (buttons.size() != static_cast<std::size_t>(TouchLayout::kButtonCount)) {
        Log::error("TouchLayoutEditor on ", gameObject().path(), " needs ", TouchLayout::kButtonCount,
                   " buttons (gas, brake, left, right, hand brake, nitro), not ", buttons.size());
    }
    // Read on the first opening only: later a button may still wear the highlight, which would be
    // taken for its scene colour. A missing button adds white, so that indexes stay in step with
    // buttons.
    if (colours_.empty()) {
        for (const auto& b : buttons) {
            const Image* image = b ? b->getComponent<Image>() : nullptr;
            colours_.push_back(image ? image->color : glm::vec4(1.0f));
        }
    }
    layout_ = TouchLayout::load(PreferenceStore::shared(), canvasSize());
    atOpen_ = layout_;
    drag_.reset();
    pinch_.reset();
    showLayout();
}

void TouchLayoutEditor::onFrameStep() {
    // The back key leaves the editor with the menu, which goes back to its main screen.
    if (const Input* input = engine().service<Input>(); input && input->backKeyDown()) {
        gameObject().setActive(false);
        return;
    }
    // A window turned or resized is another screen shape, with its own layout.
    if (canvasSize() != layout_.canvas()) {
        // Finger positions and the pinch's start size were measured on the old canvas, so both
        // gestures are dropped. ResetLayout now returns to the layout loaded here.
        layout_ = TouchLayout::load(PreferenceStore::shared(), canvasSize());
        atOpen_ = layout_;
        drag_.reset();
        pinch_.reset();
    }
    showLayout();
}

void TouchLayoutEditor::showLayout() {
    const std::size_t count = std::min(buttons.size(), static_cast<std::size_t>(TouchLayout::kButtonCount));
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* b = buttons[i].get();
        if (!b) continue;
        if (auto* rect = b->getComponent<RectTransform>()) {
            const TouchLayout::Place& p = layout_.place(static_cast<int>(i));
            // With both anchors on the same corner, sizeDelta is the button's whole size, and the
            // middle pivot lets the stored centre be used as the position directly.
            rect->anchorMin = glm::vec2(0.0f);
            rect->anchorMax = glm::vec2(0.0f);
            rect->pivot = glm::vec2(0.5f);
            rect->sizeDelta = p.size;
            rect->setAnchoredPosition(p.centre);
        }
        if (auto* image = b->getComponent<Image>(); image && i < colours_.size()) {
            image->color = static_cast<int>(i) == selected ? highlight : colours_[i];
        }
    }
}

void TouchLayoutEditor::store() {
    layout_.save(PreferenceStore::shared());
    changed_ = false;
}

void TouchLayoutEditor::usePreset(TouchLayout::Preset preset) {
    const TouchLayout next = TouchLayout::preset(preset, canvasSize());
    if (!next.valid()) {
        Log::warn("touch layout: the preset does not fit this screen; the layout stays");
        return;
    }
    layout_ = next;
    store();
    showLayout();
}

// The edits were already saved as they were made, so going back has to be saved too.
void TouchLayoutEditor::ResetLayout() {
    layout_ = atOpen_;
    store();
    showLayout();
}

void TouchLayoutEditor::scaleSelected(float factor) {
    // selected is -1 until a button is chosen and can be set through the registry, so it is
    // checked before it is used as an index.
    if (selected < 0 || selected >= TouchLayout::kButtonCount) return;
    // A width of 100 grows to 115 with Bigger and returns to 100 with Smaller, provided resizeTo
    // takes both sizes as asked. A refused size is not saved.
    if (layout_.resizeTo(selected, layout_.place(selected).size * factor)) store();
    showLayout();
}

void TouchLayoutEditor::onPointerDown(const PointerEvent& event) {
    const glm::vec2 at = toCanvas(event.position);
    if (drag_ && !pinch_ && event.pointerId != drag_->id) {
        // A second finger: pinch the held button from the size it has now.
        pinch_ = Finger{event.pointerId, at};
        // The floor of 1 keeps onPointerDrag from dividing by zero when both fingers land on the
        // same point.
        pinchStartDistance_ = std::max(1.0f, glm::length(at - drag_->at));
        pinchStartSize_ = layout_.place(selected).size;
        return;
    }
    // While a button is held, a third finger neither chooses another button nor replaces the
    // pinch.
    if (drag_) return;
    const int hit = layout_.buttonAt(at);
    if (hit < 0) return;
    selected = hit;
    drag_ = Finger{event.pointerId, at};
    // The offset from finger to centre keeps the button from jumping under the finger. With the
    // centre at (300, 200) and the finger at (310, 190) it is (-10, 10); a drag to (330, 190) then
    // asks for the centre (320, 200).
    grab_ = layout_.place(hit).centre - at;
    showLayout();
}

void TouchLayoutEditor::onPointerDrag(const PointerEvent& event) {
    const glm::vec2 at = toCanvas(event.position);
    if (pinch_ && drag_ && (event.pointerId == pinch_->id || event.pointerId == drag_->id)) {
        (event.pointerId == pinch_->id ? pinch_->at : drag_->at) = at;
        // Measured against the start of the pinch, not the last event, so rounding does not build
        // up: fingers going from 100 to 150 apart ask for 1.5 times the starting size.
        const float factor = glm::length(pinch_->at - drag_->at) / pinchStartDistance_;
        // resizeTo stands before the || so that it still runs when changed_ is already true.
        changed_ = layout_.resizeTo(selected, pinchStartSize_ * factor) || changed_;
        showLayout();
        return;
    }
    if (!drag_ || event.pointerId != drag_->id) return;
    drag_->at = at;
    // Where there is no room the button waits at its last place until the finger finds some.
    changed_ = layout_.moveTo(selected, at + grab_) || changed_;
    showLayout();
}

void TouchLayoutEditor::onPointerUp(const PointerEvent& event) {
    if (pinch_ && event.pointerId == pinch_->id) {
        pinch_.reset();
        // Dragging goes on from where the button is now.
        if (drag_) grab_ = layout_.place(selected).centre - drag_->at;
    } else if (drag_ && event.pointerId == drag_->id) {
        // Lifting the dragging finger ends the pinch as well; the second finger does nothing more
        // until it is pressed again.
        drag_.reset();
        pinch_.reset();
    }
    // Lifting only the pinching finger leaves drag_ set, so the save waits for the end of the
    // whole gesture.
    if (changed_ && !drag_) store();
}

void TouchLayoutEditor::registerType(Registry& registry) {
    using E = TouchLayoutEditor;
    registry.add<E>("TouchLayoutEditor")
        .field("buttons", &E::buttons)
        .field("highlight", &E::highlight)
        .field("selected", &E::selected)
        .computed<std::string>("layoutText", [](E& e) { return e.layout().toText(); })
        .op("PresetDefault", &E::PresetDefault)
        .op("PresetLeftHanded", &E::PresetLeftHanded)
        .op("PresetOneThumb", &E::PresetOneThumb)
        .op("ResetLayout", &E::ResetLayout)
        .op("Bigger", &E::Bigger)
        .op("Smaller", &E::Smaller);
}

}  // namespace moto
