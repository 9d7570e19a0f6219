// A horizontal slider, also used as a progress bar: a value kept in its range, with change bindings.
#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

#include <functional>
#include <vector>

namespace moto {

class RectTransform;

/// The value stays in minValue..maxValue (whole numbers when asked). Every change through
/// setValue runs onValueChanged with the new value; a scene file setting `value` does not. The
/// fill rectangle's anchors follow the value (from the left); pointers drag it when interactable.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    std::vector<UiBinding> onValueChanged;

    float value() const;
    void setValue(float value);
    void setValueWithoutNotify(float value);
    /// 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void addValueListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerDrag(const PointerEvent& event) override;
    void onFrameStep() override;

private:
    float clamped(float v) const;
    void setFromPointer(glm::vec2 screenPoint);
    void updateFill();

    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace moto
