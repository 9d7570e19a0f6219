// The input layer's additions for the interface and for tilt on the desktop.
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moto {
namespace {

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

}  // namespace
}  // namespace moto
