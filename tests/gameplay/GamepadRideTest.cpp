// The real ride scene with a gamepad plugged in: its trigger rides, Start pauses and resumes through the
// screen's buttons.
#include "RideSession.h"
#include "gameplay/GameManager.h"
#include "platform/app/SdlGamepads.h"
#include "platform/app/VirtualGamepad.h"
#include "platform/core/GameObject.h"
#include "platform/vehicles/MotorbikeController.h"
#include "riding/InputEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Failures in the constructor are recorded but do not stop it, since fatal assertions cannot be
// used there. Each test therefore asserts the pad first, before it dereferences it.
class GamepadRide : public testing::Test {
protected:
    GamepadRide() {
        std::string error;
        EXPECT_TRUE(session.start(1, 0, error)) << error;
        pad = VirtualGamepad::attach("Test Pad", error);
        EXPECT_TRUE(pad) << error;
        // Gives the newly attached pad two pumps and frames to be noticed before a test uses it.
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The pad is read before the frame runs, so a change made by a test takes effect in
            // the very next frame.
            pads.pump();
            session.frame(kDt);
        }
    }
    bool shown(const std::string& path) {
        GameObject* o = session.engine.findByPath(path);
        return o && o->activeInHierarchy();
    }
    // Down and up are each held for two frames, so the ride sees both changes; without the frames
    // in between, the press would be undone before it was read.
    void press(PadButton button) {
        pad->setButton(button, true);
        frames(2);
        pad->setButton(button, false);
        frames(2);
    }

    RideSession session{std::string(MOTO_SOURCE_DIR) + "/assets"};
    // Built from the session's engine, so it has to stay declared after the session; members are
    // destroyed in reverse order, the pads first.
    SdlGamepads pads{session.engine};
    std::unique_ptr<VirtualGamepad> pad;
};

TEST_F(GamepadRide, TheTriggerHoldsTheScreensGasButtonAndTheBikeRides) {
    ASSERT_TRUE(pad);
    pad->setAxis(PadAxis::RightTrigger, 1.0f);
    // Two seconds at 60 frames a second, enough for the bike to pick up the speed checked below.
    frames(120);
    EXPECT_TRUE(session.engine.find("GasInput")->getComponent<InputEvents>()->pressing);
    EXPECT_GT(session.bike()->forwardAmount, 0.5f);
    EXPECT_GT(session.bike()->speed(), 10.0f);
}

TEST_F(GamepadRide, StartPausesThroughThePauseButtonAndResumesThroughTheResumeButton) {
    ASSERT_TRUE(pad);
    press(PadButton::Start);
    GameManager& game = *session.game();
    // One press is one click: the resume button it brought up did not take the same press.
    EXPECT_TRUE(game.IsGamePause);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_FALSE(shown("Canvas/GamePlayPanel"));
    EXPECT_EQ(session.engine.time().timeScale(), 0.0f);
    press(PadButton::Start);
    EXPECT_FALSE(game.IsGamePause);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_TRUE(shown("Canvas/GamePlayPanel"));
    EXPECT_EQ(session.engine.time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace moto::test
