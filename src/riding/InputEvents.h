// One on-screen riding button: a value that ramps to +1 (or -1) while held and drops to 0 on release.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/vehicles/RideButton.h"

#include <optional>

namespace moto {

class InputEvents final : public Component, public PointerHandler, public RideButton {
public:
    bool Negative = false;
    bool pressing = false;
    float input = 0.0f;
    /// Seconds of game time from 0 to full while held.
    float sensitivity = 3.0f;
    /// The press holding the button; its pointer id is the touch's finger id.
    std::optional<PointerEvent> pointerEventData;

    void onPointerDown(const PointerEvent& event) override;
    /// Held by something that is not a pointer (a gamepad): no press record, so the finger check
    /// that catches a lost pointer-up leaves it alone. Let go with onPointerUp.
    void holdWithoutPointer();
    void onPointerUp(const PointerEvent& event) override;
    void onEnabled() override;
    void onDisabled() override;
    void onFrameStep() override;

    float rideInput() const override { return input; }
    bool ridePressing() const override { return pressing; }
    unsigned ridePresses() const override { return presses_; }

private:
    void press();
    void release();

    unsigned presses_ = 0;
};

}  // namespace moto
