// Keys to button presses on the desktop host (W over S, A over D, the other one released first), and a
// gamepad's triggers, stick and buttons to the same buttons.
#include "riding/ButtonUI.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "riding/InputEvents.h"

namespace moto {
namespace {

enum Flag { Gas = 0, Back = 1, Left = 2, Right = 3 };

InputEvents* eventsOf(const Handle<GameObject>& button) {
    GameObject* o = button.get();
    return o ? o->getComponent<InputEvents>() : nullptr;
}

}  // namespace

GameObject* ButtonUI::rideButtonObject(Slot slot) const {
    switch (slot) {
        case Slot::Gas:
            return GasInput.get();
        case Slot::Back:
            return BackInput.get();
        case Slot::TiltBack:
            return TiltBack.get();
        case Slot::LeftSteer:
            return LeftSteerInput.get();
        case Slot::RightSteer:
            return RightSteerInput.get();
        case Slot::HandBrake:
            return HandBrake.get();
        case Slot::Nitro:
            return Shift.get();
        case Slot::CameraSwitch:
            return CamerSwitch.get();
        case Slot::ControlSwitch:
            return ControlSwitch.get();
        case Slot::BikeReset:
            return BikeReset.get();
    }
    return nullptr;
}

void ButtonUI::press(const Handle<GameObject>& button) {
    if (InputEvents* e = eventsOf(button)) e->onPointerDown(PointerEvent{});
}

void ButtonUI::releaseIfDown(int flag, const Handle<GameObject>& button) {
    if (!downs[static_cast<std::size_t>(flag)]) return;
    if (InputEvents* e = eventsOf(button)) e->onPointerUp(PointerEvent{});
    downs[static_cast<std::size_t>(flag)] = false;
}

void ButtonUI::holdFromPad(PadAction action, bool wanted, const Handle<GameObject>& button) {
    Handle<GameObject>& held = padHolds_[static_cast<std::size_t>(action)];
    // Only a button the screen shows can be held, as only those can be touched; one hidden while
    // held (the control mode changed) is let go.
    const GameObject* target = button.get();
    const bool holds = wanted && target && target->activeInHierarchy();
    if (held && (!holds || held.get() != target)) {
        if (InputEvents* e = eventsOf(held)) e->onPointerUp(PointerEvent{});
        held = Handle<GameObject>();
    }
    if (!holds) return;
    // Every frame, as the keys do: a button switched off and on again is held again. Without a
    // pointer record, so that a phone's finger check does not let go of it.
    if (InputEvents* e = eventsOf(button)) e->holdWithoutPointer();
    held = button;
}

void ButtonUI::readPad(const Input& in) {
    const float x = in.padAxis(PadAxis::LeftX);
    const bool left = x <= -kPadPress || in.padButton(PadButton::DPadLeft);
    const bool right = !left && (x >= kPadPress || in.padButton(PadButton::DPadRight));
    // The back button of the mode shown: in tilt mode the screen offers its tilt-back button.
    GameObject* back = BackInput.get();
    const Handle<GameObject>& backShown = back && back->activeInHierarchy() ? BackInput : TiltBack;
    holdFromPad(PadGas, in.padAxis(PadAxis::RightTrigger) >= kPadPress, GasInput);
    holdFromPad(PadBack, in.padAxis(PadAxis::LeftTrigger) >= kPadPress, backShown);
    holdFromPad(PadLeft, left, LeftSteerInput);
    holdFromPad(PadRight, right, RightSteerInput);
    holdFromPad(PadNitro, in.padButton(PadButton::A), Shift);
    holdFromPad(PadHandBrake, in.padButton(PadButton::X), HandBrake);
    holdFromPad(PadCamera, in.padButton(PadButton::Y), CamerSwitch);
    holdFromPad(PadReset, in.padButton(PadButton::Back), BikeReset);
}

void ButtonUI::onFrameStep() {
    const Input* in = engine().service<Input>();
    if (!in) return;
    // A phone takes a pad too; the keys are the desktop host's alone.
    readPad(*in);
    if (in->platform() != PlatformKind::Desktop) return;
    if (in->getKey("W")) {
        releaseIfDown(Back, BackInput);
        downs[Gas] = true;
        press(GasInput);
    } else if (in->getKey("S")) {
        releaseIfDown(Gas, GasInput);
        downs[Back] = true;
        press(BackInput);
    } else {
        if (downs[Gas]) {
            releaseIfDown(Gas, GasInput);
        } else {
            releaseIfDown(Back, BackInput);
        }
    }
    if (in->getKey("A")) {
        releaseIfDown(Right, RightSteerInput);
        downs[Left] = true;
        press(LeftSteerInput);
    } else if (in->getKey("D")) {
        releaseIfDown(Left, LeftSteerInput);
        downs[Right] = true;
        press(RightSteerInput);
    } else {
        if (downs[Left]) {
            releaseIfDown(Left, LeftSteerInput);
        } else {
            releaseIfDown(Right, RightSteerInput);
        }
    }
}

}  // namespace moto
