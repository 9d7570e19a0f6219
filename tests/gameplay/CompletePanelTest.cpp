// The completion panel: the ride time counted up at two seconds a frame, and its time display.
#include "gameplay/HandleCompleteAnim.h"
#include "gameplay/RideFixture.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace moto::test {
namespace {

using CompletePanel = RideFixture;

// Frames are the ride time over two, rounded up: 125 / 2 = 62.5 gives 63 and 75.4 / 2 = 37.7 gives
// 38. The last step would pass the time (126 would read 02:06), so the text has to stop at the
// ride time itself.
TEST_F(CompletePanel, TheCountUpReachesTheRideTimeAtTwoSecondsAFrame) {
    struct Case {
        float rideTime;
        int frames;
        const char* shows;
    };
    for (auto [rideTime, expectedFrames, shows] :
         {Case{125.0f, 63, "02:05"}, Case{75.4f, 38, "01:15"}, Case{0.0f, 0, ""}}) {
        SCOPED_TRACE(testing::Message() << rideTime << " s");
        start();
        // The completed flag stops the ride timer, so the time set on the next line reaches the
        // panel exactly.
        game().IsLevelComplete = true;
        game().HiddenTimer = rideTime;
        game().LevelComplete();
        frame();
        auto& count = *engine.findByPath("Canvas/CompletePanel/Count")->getComponent<HandleCompleteAnim>();
        EXPECT_EQ(count.TestTime, rideTime);
        frames(5);
        EXPECT_EQ(count.TimerCounter, 0.0f);  // waits for the animation to start it
        // Called by hand in place of the animation, which fixes the frame the count starts on.
        count.___IsCounterValue();
        int taken = 0;
        // The limit of 200 frames ends the loop if the count never reaches the time.
        while (count.TimerCounter < rideTime && taken < 200) {
            frame();
            ++taken;
        }
        EXPECT_EQ(taken, expectedFrames);
        EXPECT_EQ(count.CounterText->text, shows);
        EXPECT_FALSE(count.animtr->getBool("timerEnd"));  // the frame after the count reaches the time
        frame();
        // A ride time of zero has nothing to count, so the end is never signalled and the animator
        // stays in Waiting.
        EXPECT_EQ(count.animtr->getBool("timerEnd"), rideTime > 0.0f);
        EXPECT_EQ(count.animtr->currentState(), rideTime > 0.0f ? "Settled" : "Waiting");
    }
}

TEST_F(CompletePanel, TheTimeDisplayShowsMinutesAndSecondsOnly) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded, so 59.999 stays at 00:59. Hours are dropped: 3725 s is 1
    // h 2 min 5 s and shows 02:05.
    for (auto [s, text] :
         {Case{0.0f, "00:00"}, Case{59.999f, "00:59"}, Case{75.4f, "01:15"}, Case{3725.0f, "02:05"}}) {
        EXPECT_EQ(HandleCompleteAnim::formatMinutesSeconds(s), text) << s;
    }
}

}  // namespace
}  // namespace moto::test
