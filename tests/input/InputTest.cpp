// The input layer's additions for the interface, for tilt on the desktop and for gamepads.
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moto {
namespace {

// Feeds typed text, keys, tilt and pad events into an Input, ticks the Engine it was built on, and
// checks what the Input then reports. Queued events reach the getters at the next tick, so reads
// of frame state follow a tick. One-frame values such as typed text and press edges are gone a
// tick later, while held buttons and axes last until an event changes them. Each test builds its
// own Engine and Input, so no state passes between tests.
TEST(Input, TypedTextIsReadForExactlyOneFrame) {
    Engine engine;
    Input input(engine);
    input.queueText("金");
    input.queueText("币7");
    engine.tick(0.02f);
    EXPECT_EQ(input.typedText(), "金币7");
    engine.tick(0.02f);
    EXPECT_EQ(input.typedText(), "");
}

TEST(Input, ArrowKeysAndTheTiltAxisStandInForTheSensorUntilOneReports) {
    Engine engine;
    Input input(engine);
    struct Case {
        const char* key;
        float axis;
        float x;
    };
    for (auto [key, axis, x] :
         {Case{"", 0.0f, 0.0f}, Case{"Left", 0.0f, -Input::kStandInTilt},
          Case{"Right", 0.0f, Input::kStandInTilt}, Case{"", 0.5f, 0.5f * Input::kStandInTilt},
          Case{"Right", 1.0f, Input::kStandInTilt}, Case{"", std::nanf(""), 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "key " << key << " axis " << axis);
        if (*key) input.queueKey(key, true);
        input.setTiltAxis(axis);
        engine.tick(0.02f);
        EXPECT_FLOAT_EQ(input.acceleration().x, x);
        EXPECT_NEAR(glm::length(input.acceleration()), 1.0f, 1e-5f);
        // Key and axis are let go and ticked through before the next row. Otherwise a held Right
        // would add to the following row's axis.
        if (*key) input.queueKey(key, false);
        input.setTiltAxis(0.0f);
        engine.tick(0.02f);
    }
    input.setAcceleration({0.3f, -0.9f, 0.1f});
    input.queueKey("Left", true);
    engine.tick(0.02f);
    EXPECT_TRUE(input.hasTiltSensor());
    EXPECT_FLOAT_EQ(input.acceleration().x, 0.3f);
}

TEST(Input, PadsReadAsOnePadAndAnUnpluggedOneLetsGoOfWhatItHeld) {
    Engine engine;
    Input input(engine);
    input.queuePadConnected(7, true);
    input.queuePadConnected(9, true);
    input.queuePadButton(7, PadButton::A, true);
    input.queuePadButton(9, PadButton::A, true);
    input.queuePadAxis(7, PadAxis::LeftX, -0.4f);
    input.queuePadAxis(9, PadAxis::LeftX, 0.9f);
    input.queuePadAxis(9, PadAxis::RightTrigger, 1.0f);
    // A press and release within one frame is still a press.
    input.queuePadButton(7, PadButton::Start, true);
    input.queuePadButton(7, PadButton::Start, false);
    engine.tick(0.02f);
    EXPECT_EQ(input.padCount(), 2);
    EXPECT_TRUE(input.padButton(PadButton::A));
    EXPECT_TRUE(input.padButtonDown(PadButton::Start));
    EXPECT_FALSE(input.padButton(PadButton::Start));
    // Of -0.4 and 0.9 the larger magnitude wins; they are not added. With a dead zone of 0.2, 0.9
    // reads (0.9 - 0.2) / 0.8 = 0.875.
    EXPECT_NEAR(input.padAxis(PadAxis::LeftX),
                (0.9f - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone), 1e-5f)
        << "the stick pushed furthest";
    EXPECT_GT(input.acceleration().x, 0.0f) << "the left stick tilts the stand-in";

    input.queuePadConnected(9, false);
    engine.tick(0.02f);
    EXPECT_EQ(input.padCount(), 1);
    EXPECT_TRUE(input.padButton(PadButton::A)) << "still held on the other pad";
    EXPECT_FALSE(input.padButtonUp(PadButton::A));
    EXPECT_EQ(input.padAxis(PadAxis::RightTrigger), 0.0f);
    // Pad 7's own stick value was kept while pad 9 outranked it, and now reads -(0.4 - 0.2) / 0.8
    // = -0.25.
    EXPECT_NEAR(input.padAxis(PadAxis::LeftX),
                -(0.4f - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone), 1e-5f);
    input.queuePadConnected(7, false);
    engine.tick(0.02f);
    EXPECT_EQ(input.padCount(), 0);
    // Unplugging the last pad that holds A counts as a release, so code waiting for the up edge
    // still gets it.
    EXPECT_TRUE(input.padButtonUp(PadButton::A));
    EXPECT_EQ(input.padAxis(PadAxis::LeftX), 0.0f);
    // Events of a pad that is not plugged in change nothing.
    input.queuePadButton(7, PadButton::B, true);
    engine.tick(0.02f);
    EXPECT_FALSE(input.padButton(PadButton::B));
    EXPECT_FALSE(input.backKeyDown());
}

TEST(Input, AStickAtRestReadsZeroAndBIsTheBackKey) {
    Engine engine;
    Input input(engine);
    input.queuePadConnected(1, true);
    struct Case {
        PadAxis axis;
        float raw, read;
    };
    // The row from 0.6 to 0.5 fixes the stick's dead zone at 0.2, since (0.6 - 0.2) / 0.8 = 0.5.
    // Out-of-range input is clamped and NaN reads as rest.
    for (auto [axis, raw, read] :
         {Case{PadAxis::LeftX, 0.15f, 0.0f}, Case{PadAxis::LeftX, -1.0f, -1.0f},
          Case{PadAxis::LeftY, 0.6f, 0.5f}, Case{PadAxis::LeftTrigger, 0.04f, 0.0f},
          Case{PadAxis::RightTrigger, 2.0f, 1.0f}, Case{PadAxis::LeftX, std::nanf(""), 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "axis " << static_cast<int>(axis) << " raw " << raw);
        input.queuePadAxis(1, axis, raw);
        engine.tick(0.02f);
        EXPECT_NEAR(input.padAxis(axis), read, 1e-5f);
        // This zero is not ticked here. It waits in the queue ahead of the next row's value, which
        // therefore wins if it is for the same axis.
        input.queuePadAxis(1, axis, 0.0f);
    }
    input.queuePadButton(1, PadButton::B, true);
    engine.tick(0.02f);
    EXPECT_TRUE(input.backKeyDown());
    // No release was queued, so B is still down; the back key reports the press edge, not the
    // hold.
    engine.tick(0.02f);
    EXPECT_FALSE(input.backKeyDown()) << "a held B is one press";
}

TEST(Input, APadPressIsTakenOnceAndNamesReadBothWays) {
    Engine engine;
    Input input(engine);
    input.queuePadConnected(1, true);
    input.queuePadButton(1, PadButton::Start, true);
    engine.tick(0.02f);
    EXPECT_TRUE(input.takePadButtonDown(PadButton::Start));
    EXPECT_FALSE(input.takePadButtonDown(PadButton::Start));
    EXPECT_TRUE(input.padButtonDown(PadButton::Start)) << "taking hides it from shortcuts only";
    engine.tick(0.02f);
    EXPECT_FALSE(input.takePadButtonDown(PadButton::Start)) << "held, not pressed again";
    // The cast needs the enumerators to run from 0 to kPadButtonCount - 1 without gaps.
    for (int b = 0; b < kPadButtonCount; ++b) {
        const auto button = static_cast<PadButton>(b);
        EXPECT_EQ(Input::padButtonNamed(Input::padButtonName(button)), button);
    }
    EXPECT_EQ(Input::padButtonNamed("start"), PadButton::Start);
    EXPECT_FALSE(Input::padButtonNamed("Turbo"));
}

}  // namespace
}  // namespace moto
