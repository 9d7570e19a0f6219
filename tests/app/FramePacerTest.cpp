// The window's frame pacer on a clock of its own: the pace it keeps, and stalls.
#include "platform/app/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moto {
namespace {

/// Frames of a game that works `work` seconds each, presenting at the end, then waiting what the
/// pacer asks; a wait ends `late` seconds after it should and counts in whole milliseconds, as a
/// sleep does. Returns the clock after `frames` frames.
double ride(FramePacer& pacer, int frames, int rate, double work, double late, double start = 0.0) {
    double now = start;
    for (int i = 0; i < frames; ++i) {
        now += work;
        const double wait = pacer.waitAfter(now, rate);
        EXPECT_GE(wait, 0.0);
        if (wait > 0.0) now += std::round(wait * 1000.0) / 1000.0 + late;
    }
    return now;
}

TEST(FramePacer, KeepsTheRateWhateverTheWorkAndHowLateSleepsEnd) {
    struct Case {
        int rate;
        double work, late;
    };
    for (const Case c :
         {Case{60, 0.005, 0.0}, Case{60, 0.001, 0.0008}, Case{30, 0.012, 0.0009}, Case{144, 0.002, 0.0004}}) {
        FramePacer pacer;
        const int frames = 600;
        const double elapsed = ride(pacer, frames, c.rate, c.work, c.late);
        // Whole-millisecond sleeps that end late make up for it on the next frame: no drift.
        EXPECT_NEAR(frames / elapsed, c.rate, 0.01 * c.rate) << "at " << c.rate << " fps, work " << c.work;
    }
}

TEST(FramePacer, AFrameSlowerThanThePeriodWaitsNothingAndAStallIsNotMadeUpWithABurst) {
    FramePacer pacer;
    const int rate = 60;
    double now = ride(pacer, 10, rate, 0.004, 0.0);
    EXPECT_EQ(pacer.waitAfter(now + 0.03, rate), 0.0) << "two periods' work: late already";
    now += 0.03 + 0.5;  // and a long stall after it
    EXPECT_EQ(pacer.waitAfter(now, rate), 0.0);
    // The frames after the stall are paced from it, not hurried to catch up with the old schedule.
    const double after = ride(pacer, 60, rate, 0.004, 0.0, now);
    EXPECT_NEAR(after - now, 60.0 / rate, 1.5 / rate);
}

TEST(FramePacer, TheRateIsTheEnginesTargetElseTheDisplaysElseSixty) {
    struct Case {
        int target, display, rate;
    };
    for (const Case c : {Case{60, 144, 60}, Case{30, 60, 30}, Case{0, 144, 144}, Case{-1, 75, 75},
                         Case{-1, 0, 60}, Case{0, 0, FramePacer::kDefaultRate}}) {
        EXPECT_EQ(FramePacer::rateFor(c.target, c.display), c.rate) << c.target << " on " << c.display;
    }
}

}  // namespace
}  // namespace moto
