// The button's ramp, and the finger check that releases a press whose pointer-up never came.
#include "riding/InputEvents.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <algorithm>

namespace moto {

void InputEvents::onPointerDown(const PointerEvent& event) {
    press();
    pointerEventData = event;
}

void InputEvents::holdWithoutPointer() {
    press();
    pointerEventData.reset();
}

void InputEvents::press() {
    // The keys and a pad hold the button by pressing it again every frame: that is one press.
    if (!pressing) ++presses_;
    pressing = true;
}

void InputEvents::onPointerUp(const PointerEvent&) {
    release();
}

void InputEvents::release() {
    pressing = false;
    pointerEventData.reset();
}

void InputEvents::onEnabled() {
    input = 0.0f;
    pressing = false;
}

void InputEvents::onDisabled() {
    input = 0.0f;
    pressing = false;
}

void InputEvents::onFrameStep() {
    if (pressing) {
        const Input* in = engine().service<Input>();
        if (pointerEventData && in && in->platform() != PlatformKind::Desktop) {
            const auto& touches = in->touches();
            auto it = std::find_if(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == pointerEventData->pointerId; });
            if (it == touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled)
                release();
        }
        // The step of this frame counts even when the press was just released.
        const float step = sensitivity > 0.0f ? time().deltaTime() / sensitivity : 1.0f;
        input += Negative ? -step : step;
    } else {
        input = 0.0f;
    }
    input = Negative ? std::clamp(input, -1.0f, 0.0f) : std::clamp(input, 0.0f, 1.0f);
}

}  // namespace moto
