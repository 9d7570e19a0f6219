// The gameplay screen's ten riding buttons; on the desktop host W, S, A and D press four of them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/vehicles/RideButtonPanel.h"

#include <array>

namespace moto {

class GameObject;
class InputEvents;

class ButtonUI final : public Component, public RideButtonPanel {
public:
    Handle<GameObject> GasInput;
    Handle<GameObject> BackInput;
    Handle<GameObject> TiltBack;
    Handle<GameObject> LeftSteerInput;
    Handle<GameObject> RightSteerInput;
    Handle<GameObject> HandBrake;
    Handle<GameObject> Shift;
    Handle<GameObject> CamerSwitch;
    Handle<GameObject> ControlSwitch;
    Handle<GameObject> BikeReset;
    /// Key-driven pressed flags for gas, back, left and right.
    std::array<bool, 4> downs{};

    void onFrameStep() override;
    GameObject* rideButtonObject(Slot slot) const override;

private:
    void press(const Handle<GameObject>& button);
    void releaseIfDown(int flag, const Handle<GameObject>& button);
};

}  // namespace moto
