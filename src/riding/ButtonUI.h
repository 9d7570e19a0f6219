// The gameplay screen's ten riding buttons; W, S, A and D on the desktop host and a gamepad press them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/vehicles/RideButtonPanel.h"

#include <array>

namespace moto {

class GameObject;
class Input;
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

    /// How far a trigger or the stick must go before it holds its button.
    static constexpr float kPadPress = 0.35f;

private:
    /// The riding actions a gamepad presses, each on one of the ten buttons.
    enum PadAction {
        PadGas,
        PadBack,
        PadLeft,
        PadRight,
        PadNitro,
        PadHandBrake,
        PadCamera,
        PadReset,
        kPadActions
    };

    void press(const Handle<GameObject>& button);
    void releaseIfDown(int flag, const Handle<GameObject>& button);
    void readPad(const Input& in);
    void holdFromPad(PadAction action, bool wanted, const Handle<GameObject>& button);

    /// The button each pad action holds now; none while it holds nothing.
    std::array<Handle<GameObject>, kPadActions> padHolds_{};
};

}  // namespace moto
