// A standing start in the ride scene with a finger on the gas: how far each bike gets, and an
// acceleration that only falls as the speed rises.
#include "LaunchTrial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

TEST(Launch, EveryBikeCoversTenMetresWithinTwoSecondsOfGas) {
    // Metres after 1 s and 2 s of gas, as the bikes ride now: off the line at once (a slow ramp
    // of the gas left them under half a metre after 1 s), yet none leaps away from a held button.
    // Bike 3 runs the second controller, which launches harder than the first did on it.
    struct Case {
        int bike;
        float afterOne, afterTwo;
    };
    constexpr float kOneSecondSlack = 0.6f, kTwoSecondSlack = 2.0f;
    for (const Case c : {Case{0, 2.6f, 11.9f}, Case{1, 2.7f, 12.4f}, Case{2, 2.8f, 12.7f}, Case{3, 3.1f, 17.1f}}) {
        SCOPED_TRACE(testing::Message() << "bike " << c.bike);
        std::string error;
        const auto trial = LaunchTrial::run(kAssets, c.bike, 2.5f, kDt, error);
        ASSERT_TRUE(trial) << error;
        EXPECT_NEAR(trial->metresAfter(1.0f), c.afterOne, kOneSecondSlack);
        EXPECT_NEAR(trial->metresAfter(2.0f), c.afterTwo, kTwoSecondSlack);
        const auto tenMetres = trial->secondsTo(10.0f);
        ASSERT_TRUE(tenMetres);
        EXPECT_LE(*tenMetres, 2.0f);
    }
}

TEST(Launch, TheKeyAndTheTriggerOpenTheGasAsAFingerOnTheButtonDoes) {
    // They hold the same button, so they ramp alike: within a frame's riding of each other.
    std::string error;
    const auto finger = LaunchTrial::run(kAssets, 0, 2.0f, kDt, error);
    ASSERT_TRUE(finger) << error;
    for (const LaunchTrial::Gas gas : {LaunchTrial::Gas::Key, LaunchTrial::Gas::Trigger}) {
        SCOPED_TRACE(gas == LaunchTrial::Gas::Key ? "the W key" : "the right trigger");
        const auto trial = LaunchTrial::run(kAssets, 0, 2.0f, kDt, error, gas);
        ASSERT_TRUE(trial) << error;
        for (const float t : {0.2f, 1.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << "after " << t << " s");
            EXPECT_NEAR(trial->speedAfter(t), finger->speedAfter(t), 0.2f);
            EXPECT_NEAR(trial->metresAfter(t), finger->metresAfter(t), 0.25f);
        }
    }
}

TEST(Launch, AccelerationNeverSurgesAfterTheFirstSecond) {
    // Bike 0's speed for 8 s of gas, through the gear changes and up to its top speed: past the first
    // second the acceleration (over a fifth of a second) never climbs by more than a little above
    // the lowest it has been since then.
    std::string error;
    const auto trial = LaunchTrial::run(kAssets, 0, 8.0f, kDt, error);
    ASSERT_TRUE(trial) << error;
    constexpr float kWindow = 0.2f;
    constexpr float kRise = 0.6f;  // m/s^2
    float lowest = trial->accelerationAt(1.0f, kWindow);
    for (float t = 1.0f; t <= 7.9f; t += 0.1f) {
        const float a = trial->accelerationAt(t, kWindow);
        EXPECT_LE(a, lowest + kRise) << "at " << t << " s the acceleration rose to " << a
                                     << " m/s^2 from " << lowest;
        lowest = std::min(lowest, a);
    }
    // And it rides on: the gas held for 8 s is not cut off early.
    EXPECT_GT(trial->speedAfter(8.0f), 25.0f);
}

}  // namespace
}  // namespace moto::test
