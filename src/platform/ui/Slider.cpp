// Slider values, their change events and the fill that shows them.
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace moto {

// Turns pointer positions and direct sets into a bounded value, reports changes to bindings and
// listeners, and stretches the fill to match. Pointer input ends in setValue, which stores through
// setValueWithoutNotify and compares the clamped value before and after. The range fields are
// public and may change at any time, so reads clamp again and onFrameStep refreshes the fill.
float Slider::clamped(float v) const {
    const float lo = std::isfinite(minValue) ? std::min(minValue, maxValue) : 0.0f;
    const float hi = std::isfinite(maxValue) ? std::max(minValue, maxValue) : lo;
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    return clamped(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clamped(v);
    updateFill();
}

void Slider::setValue(float v) {
    const float before = value();
    setValueWithoutNotify(v);
    const float now = value();
    if (now == before) return;
    // A binding may destroy this slider, so the handle is tested before listeners_ is read. The
    // calls then run from a copy, so a listener may add another meanwhile.
    const Handle<Slider> self(this);
    runBindings(*this, onValueChanged, Value(now), "onValueChanged");
    if (!self) return;
    const auto listeners = listeners_;
    for (const auto& l : listeners) {
        if (l) l(now);
    }
}

float Slider::normalizedValue() const {
    // A reversed range works too: with minValue 10 and maxValue 0 the span is -10, and a value of
    // 7.5 gives (7.5 - 10) / -10 = 0.25.
    const float span = maxValue - minValue;
    if (!std::isfinite(span) || std::fabs(span) < 1e-9f) return 0.0f;
    return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::onPointerDown(const PointerEvent& event) {
    Selectable::onPointerDown(event);
    setFromPointer(event.position);
}

void Slider::onPointerDrag(const PointerEvent& event) {
    setFromPointer(event.position);
}

void Slider::onFrameStep() {
    Selectable::onFrameStep();
    updateFill();
}

void Slider::setFromPointer(glm::vec2 screenPoint) {
    if (!isInteractable()) return;
    auto p = UiLayout::placementOf(gameObject());
    if (!p || p->size.x <= 0.0f) return;
    const glm::mat3 m = p->toScreen;
    if (std::fabs(glm::determinant(m)) < 1e-12f) return;
    const glm::vec2 local = glm::vec2(glm::inverse(m) * glm::vec3(screenPoint, 1.0f));
    // For a rectangle starting at x = -50 and 200 wide, a local x of 0 gives t = 0.25; in a range
    // of 0 to 8 that sets 2.
    const float t = std::clamp((local.x - p->min.x) / p->size.x, 0.0f, 1.0f);
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::updateFill() {
    RectTransform* fill = fillRect.get();
    if (!fill) return;
    fill->anchorMin.x = 0.0f;
    fill->anchorMax.x = normalizedValue();
}

}  // namespace moto
