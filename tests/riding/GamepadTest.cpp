// A gamepad, plugged in and pulled out while the game runs, presses the same riding buttons as the screen.
#include "platform/app/SdlGamepads.h"
#include "platform/app/VirtualGamepad.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "riding/ButtonUI.h"
#include "riding/InputEvents.h"
#include "riding/RidingTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace moto {
namespace {

/// The ten riding buttons on their holder, and SDL's own virtual pad standing in for a real one.
class Gamepad : public testing::Test {
protected:
    // The holder only points at the ten button objects; the tests reach the same buttons by name
    // through the map that button() fills.
    Gamepad() : input(engine), pads(engine) {
        registerRidingTypes(Registry::global());
        ui = engine.createObject("Controls").addComponent<ButtonUI>();
        ui->GasInput = &button("GasInput");
        ui->BackInput = &button("BackInput", true);
        ui->TiltBack = &button("TiltBack", true);
        ui->LeftSteerInput = &button("LeftSteerInput", true);
        ui->RightSteerInput = &button("RightSteerInput");
        ui->HandBrake = &button("HandBrake");
        ui->Shift = &button("Shift");
        ui->CamerSwitch = &button("CamerSwitch");
        ui->ControlSwitch = &button("ControlSwitch");
        ui->BikeReset = &button("BikeReset");
        show("TiltBack", false);  // shown in tilt mode only
    }
    // The pad goes first and one more frame is run, so its removal is pumped while the engine, the
    // input and the pad reader are all still alive. Only then is the engine shut down.
    ~Gamepad() override {
        pad.reset();
        frames(1);
        engine.shutdown();
    }

    // Each button is entered in the map under its object's name, which is how events(), show() and
    // held() find it. Asking those for a name never made here throws std::out_of_range from at().
    GameObject& button(const std::string& name, bool negative = false) {
        GameObject& o = engine.createObject(name);
        InputEvents* e = o.addComponent<InputEvents>();
        e->Negative = negative;
        buttons[name] = e;
        return o;
    }
    InputEvents& events(const std::string& name) { return *buttons.at(name); }
    void show(const std::string& name, bool shown) { buttons.at(name)->gameObject().setActive(shown); }
    /// The names of the buttons held now, in the holder's order.
    std::string held() {
        // Names are joined by one space, as in "GasInput Shift", and nothing held gives an empty
        // string. Tests compare the whole string, so one button too many fails as surely as one
        // too few.
        std::string out;
        for (const char* name : {"GasInput", "BackInput", "TiltBack", "LeftSteerInput", "RightSteerInput",
                                 "HandBrake", "Shift", "CamerSwitch", "ControlSwitch", "BikeReset"}) {
            if (events(name).pressing) out += std::string(out.empty() ? "" : " ") + name;
        }
        return out;
    }
    /// SDL's events of the frame, then the frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Pumping before the tick lets a change on the pad count in the same frame. The other
            // way round it would arrive a frame late and the frame counts in the tests would be
            // off.
            pads.pump();
            engine.tick(0.02f);
        }
    }
    // A failed assertion here returns from this helper only, not from the test that called it.
    void plugIn(const std::string& name = "Test Pad") {
        std::string error;
        pad = VirtualGamepad::attach(name, error);
        ASSERT_TRUE(pad) << error;
        frames(2);
        ASSERT_EQ(input.padCount(), 1);
    }

    // Members are built in the order declared and destroyed in reverse. The input and the pad
    // reader are constructed from the engine, so it has to stay above them.
    Engine engine;
    Input input;
    SdlGamepads pads;
    ButtonUI* ui = nullptr;
    std::unique_ptr<VirtualGamepad> pad;
    std::map<std::string, InputEvents*> buttons;
};

TEST_F(Gamepad, EachControlHoldsItsButtonUntilLetGo) {
    plugIn();
    // A case sets either a button or an axis and leaves the other empty. The value is used for
    // axes alone; the 1.0 in the button rows is not read.
    struct Case {
        const char* what;
        std::optional<PadButton> button;
        std::optional<PadAxis> axis;
        float value;
        const char* holds;
    };
    // The values lie on both sides of the point where a control starts to count: a trigger holds
    // at 0.8 but not at 0.2, the stick at 0.7 but not at 0.3.
    for (const Case& c : {
             Case{"right trigger", {}, PadAxis::RightTrigger, 1.0f, "GasInput"},
             Case{"left trigger", {}, PadAxis::LeftTrigger, 0.8f, "BackInput"},
             Case{"trigger barely touched", {}, PadAxis::RightTrigger, 0.2f, ""},
             Case{"stick left", {}, PadAxis::LeftX, -1.0f, "LeftSteerInput"},
             Case{"stick right", {}, PadAxis::LeftX, 0.7f, "RightSteerInput"},
             Case{"stick near the middle", {}, PadAxis::LeftX, 0.3f, ""},
             Case{"stick up", {}, PadAxis::LeftY, 1.0f, ""},
             Case{"d-pad left", PadButton::DPadLeft, {}, 1.0f, "LeftSteerInput"},
             Case{"A", PadButton::A, {}, 1.0f, "Shift"},
             Case{"X", PadButton::X, {}, 1.0f, "HandBrake"},
             Case{"Y", PadButton::Y, {}, 1.0f, "CamerSwitch"},
             Case{"Back", PadButton::Back, {}, 1.0f, "BikeReset"},
             Case{"B, the back key", PadButton::B, {}, 1.0f, ""},
         }) {
        SCOPED_TRACE(c.what);
        if (c.button) pad->setButton(*c.button, true);
        if (c.axis) pad->setAxis(*c.axis, c.value);
        frames(2);
        EXPECT_EQ(held(), c.holds);
        if (c.button) pad->setButton(*c.button, false);
        if (c.axis) pad->setAxis(*c.axis, 0.0f);
        frames(1);
        // Nothing may be held between cases, so a press that stuck cannot be mistaken for the next
        // control's work.
        EXPECT_EQ(held(), "");
    }
}

TEST_F(Gamepad, HeldTriggerRampsTheGasLikeAFingerAndTiltModeBrakesWithTheTiltBackButton) {
    plugIn();
    pad->setAxis(PadAxis::RightTrigger, 1.0f);
    frames(76);  // 1.5 s after the first frame that saw it, at the default sensitivity of 3
    EXPECT_NEAR(input.padAxis(PadAxis::RightTrigger), 1.0f, 1e-3f);
    // The value climbs by a third each second: 75 frames of 0.02 s are 1.5 s, and 1.5 / 3 = 0.5.
    // The tolerance of 0.01 has room for one frame, which adds about 0.0067.
    EXPECT_NEAR(events("GasInput").input, 0.5f, 0.01f);
    // On a phone a press with no finger under it is let go; the pad's press has no finger at all.
    input.setPlatform(PlatformKind::Android);
    const float before = events("GasInput").input;
    frames(25);
    EXPECT_TRUE(events("GasInput").pressing);
    // Only the growth since the switch to Android is measured: 25 * 0.02 / 3, about 0.167. If the
    // press were let go for want of a finger, the value would not keep climbing at this rate.
    EXPECT_NEAR(events("GasInput").input - before, 25 * 0.02f / 3.0f, 1e-4f);
    // The gas is released here because held() would otherwise list GasInput beside the tilt-back
    // button below.
    pad->setAxis(PadAxis::RightTrigger, 0.0f);

    // The screen in tilt mode: the back and steering buttons hidden, the tilt-back button shown.
    for (const char* name : {"BackInput", "LeftSteerInput", "RightSteerInput"}) show(name, false);
    show("TiltBack", true);
    pad->setAxis(PadAxis::LeftTrigger, 1.0f);
    pad->setAxis(PadAxis::LeftX, -1.0f);
    frames(2);
    // The left trigger has moved to the button that is shown, and the stick pushed fully left
    // presses no hidden steering button.
    EXPECT_EQ(held(), "TiltBack");
    EXPECT_LT(input.acceleration().x, -0.9f * Input::kStandInTilt) << "the stick tilts instead";
}

TEST_F(Gamepad, PluggedInAndPulledOutWhileHeldItLetsGoAndSaysSoOnce) {
    // The capture has to exist before the pad is plugged in, or the connection message would be
    // missed.
    LogCapture log;
    plugIn("Left Hand Pad");
    EXPECT_TRUE(log.contains("gamepad connected: Left Hand Pad")) << log.all();
    pad->setAxis(PadAxis::RightTrigger, 1.0f);
    pad->setButton(PadButton::A, true);
    frames(3);
    ASSERT_EQ(held(), "GasInput Shift");

    // The pad goes while the trigger and A are still down; the test never releases them itself, so
    // the release has to come from the disconnection.
    pad->detach();
    frames(2);
    EXPECT_EQ(input.padCount(), 0);
    EXPECT_EQ(held(), "") << "a pad that goes lets go of the gas and the nitro";
    EXPECT_TRUE(log.contains("gamepad disconnected: Left Hand Pad")) << log.all();
    // One message for connecting and one for disconnecting make two. This is counted before the
    // second pad is plugged in, whose own message would make it three.
    EXPECT_EQ(log.count(LogLevel::Info), 2) << log.all();

    // Another one plugged in later works the same.
    plugIn("Second Pad");
    pad->setButton(PadButton::X, true);
    frames(2);
    EXPECT_EQ(held(), "HandBrake");
    EXPECT_EQ(pads.count(), 1);
}

TEST_F(Gamepad, KeysAndThePadShareTheButtonsWithoutReleasingEachOther) {
    plugIn();
    pad->setAxis(PadAxis::LeftX, 1.0f);
    // W and the stick press different buttons, so the frame after W is released shows whether one
    // source clears what the other still holds.
    input.queueKey("W", true);
    frames(2);
    EXPECT_EQ(held(), "GasInput RightSteerInput");
    input.queueKey("W", false);
    frames(1);
    EXPECT_EQ(held(), "RightSteerInput") << "letting go of W leaves the stick's steering";
}

}  // namespace
}  // namespace moto
