// The best-time rules and the ride kept for continuing: what each ride writes, and what reads back.
#include "gamedata/BestTimes.h"
#include "gamedata/PrefKeys.h"
#include "gamedata/RideState.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace moto {
namespace {

// Checks the stored best times and the saved ride through a PreferenceStore that each case fills
// itself. Rides go in through BestTimes::rideEnded, which reports whether a record was set and
// which best now stands, and the tests compare that answer with what the store gives back. A
// RideState is saved, loaded and cleared in the same way, and malformed texts are tried both on
// the decoder alone and through the store.
struct Ride {
    int track;
    int bike;
    float seconds;
    bool finished;
};

TEST(BestTimes, OnlyAFasterFinishOfTheSameTrackAndBikeSetsTheBest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Ride> before;
        Ride ride;
        bool record;
        std::optional<float> best;       // track and bike of the ride afterwards
        std::optional<float> otherBike;  // the same track on bike 1 afterwards
    };
    const std::vector<Case> cases = {
        {"first finish", {}, {2, 0, 40.0f, true}, true, 40.0f, std::nullopt},
        {"slower", {{2, 0, 40.0f, true}}, {2, 0, 45.5f, true}, false, 40.0f, std::nullopt},
        {"equal", {{2, 0, 40.0f, true}}, {2, 0, 40.0f, true}, false, 40.0f, std::nullopt},
        {"faster", {{2, 0, 40.0f, true}}, {2, 0, 38.25f, true}, true, 38.25f, std::nullopt},
        {"another bike", {{2, 0, 40.0f, true}}, {2, 1, 50.0f, true}, true, 50.0f, 50.0f},
        {"another bike's best stays", {{2, 1, 30.0f, true}}, {2, 0, 35.0f, true}, true, 35.0f, 30.0f},
        {"another track", {{3, 0, 20.0f, true}}, {2, 0, 60.0f, true}, true, 60.0f, std::nullopt},
        {"a failed ride, however fast",
         {{2, 0, 40.0f, true}},
         {2, 0, 10.0f, false},
         false,
         40.0f,
         std::nullopt},
        {"a failed first ride", {}, {2, 0, 10.0f, false}, false, std::nullopt, std::nullopt},
        {"no time at all", {}, {2, 0, 0.0f, true}, false, std::nullopt, std::nullopt},
        {"not a number", {{2, 0, 40.0f, true}}, {2, 0, nan, true}, false, 40.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore store;
        // The earlier rides pass through the same rule as the ride under test, so the starting
        // state is one that real rides can produce.
        for (const Ride& r : c.before) BestTimes::rideEnded(store, r.track, r.bike, r.seconds, r.finished);
        const BestTimes::Outcome outcome =
            BestTimes::rideEnded(store, c.ride.track, c.ride.bike, c.ride.seconds, c.ride.finished);
        EXPECT_EQ(outcome.record, c.record);
        // The outcome carries the best that stands after the ride, not the ride's own time: a 45.5
        // after a 40 reports 40. The next check makes sure that the store agrees.
        EXPECT_EQ(outcome.best, c.best);
        EXPECT_EQ(BestTimes::best(store, c.ride.track, c.ride.bike), c.best);
        // This check asks for track 2 on bike 1 in every case. In "another bike" that is the ride
        // itself, so both columns hold 50; elsewhere it shows that a ride on bike 0 leaves the
        // other bike's time alone.
        EXPECT_EQ(BestTimes::best(store, 2, 1), c.otherBike);
    }
}

TEST(BestTimes, TheTrackListShowsTheFastestBikeAndIgnoresUnreadableValues) {
    PreferenceStore store;
    store.setFloat(keys::bestTime(4, 0), 50.0f);
    store.setFloat(keys::bestTime(4, 2), 41.5f);
    store.setFloat(keys::bestTime(4, 3), -3.0f);  // no ride takes a negative time
    store.setString(keys::bestTime(4, 1), "fast");
    // Of the four stored values only 50 and 41.5 count. The -3 would win a plain minimum if it
    // were not skipped, and the text on bike 1 is no time at all.
    EXPECT_EQ(BestTimes::bestOfTrack(store, 4), 41.5f);
    EXPECT_EQ(BestTimes::bestOfTrack(store, 5), std::nullopt);
    EXPECT_EQ(BestTimes::best(store, 4, 1), std::nullopt);
    // A finish after an unreadable value takes its place.
    EXPECT_TRUE(BestTimes::rideEnded(store, 4, 1, 60.0f, true).record);
    EXPECT_EQ(BestTimes::best(store, 4, 1), 60.0f);
}

TEST(BestTimes, TimesReadAsMinutesSecondsAndHundredths) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The time is rounded to hundredths before it is split: 59.999 becomes 6000 hundredths and so
    // 01:00.00, never 00:60.00. Likewise 75.4 is 7540 hundredths, one minute and 15.40. Negative
    // times are shown as zero.
    for (const Case& c : {Case{75.4f, "01:15.40"}, Case{0.0f, "00:00.00"}, Case{59.999f, "01:00.00"},
                          Case{605.25f, "10:05.25"}, Case{-2.0f, "00:00.00"}}) {
        EXPECT_EQ(BestTimes::format(c.seconds), c.text) << c.seconds;
    }
}

TEST(RideState, ARideReadsBackAsItWasWritten) {
    RideState ride;
    ride.track = 5;
    ride.bike = 3;
    ride.Chance = 0;
    // The odd decimals are deliberate: a float can need nine significant digits to survive being
    // turned into text and back, and the exact comparison below would notice a shorter form.
    ride.timer = 61.123456f;
    ride.position = {4.94059992f, 0.25f, -167.7686f};
    ride.rotation = {0.0f, 180.0f, -0.0f};
    ride.checkpoints = {0, 3, 11};
    PreferenceStore store;
    RideState::save(store, ride);
    const std::optional<RideState> back = RideState::load(store);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->track, 5);
    EXPECT_EQ(back->bike, 3);
    EXPECT_EQ(back->Chance, 0);
    EXPECT_EQ(back->timer, ride.timer);  // bit for bit: %.9g keeps every float
    EXPECT_EQ(back->position, ride.position);
    EXPECT_EQ(back->rotation, ride.rotation);
    EXPECT_EQ(back->checkpoints, ride.checkpoints);

    RideState::clear(store);
    EXPECT_FALSE(RideState::load(store).has_value());
}

TEST(RideState, TextThatIsNotARideIsRefusedAndDroppedWithAReason) {
    // The order is the layout tag, track, bike, Chance, timer, six pose numbers, the number of
    // checkpoints and then the checkpoints. Each text but the last breaks one rule of an otherwise
    // complete ride, so that no other rule can hide a missing check.
    for (const char* text : {
             "ride1 7 0 1 10 0 0 0 0 0 0 0",        // no track 7
             "ride1 1 4 1 10 0 0 0 0 0 0 0",        // no bike 4
             "ride1 1 0 2 10 0 0 0 0 0 0 0",        // one free revival at most
             "ride1 1 0 1 nan 0 0 0 0 0 0 0",       // a timer that is not a number
             "ride1 1 0 1 -1 0 0 0 0 0 0 0",        // nor one before the start
             "ride1 1 0 1 10 0 0 inf 0 0 0 0",      // a pose out of the world
             "ride1 1 0 1 10 0 0 0 0 0 0 2 1",      // two checkpoints named, one given
             "ride1 1 0 1 10 0 0 0 0 0 0 1 -4",     // no checkpoint -4
             "ride1 1 0 1 10 0 0 0 0 0 0 0 extra",  // something after the ride
             "ride2 1 0 1 10 0 0 0 0 0 0 0",        // another layout
             "ride1 1 0",                           // cut short
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RideState::decode(text).has_value());
        PreferenceStore store;
        store.setString(keys::RideInProgress, text);
        std::string error;
        EXPECT_FALSE(RideState::load(store, &error).has_value());
        EXPECT_NE(error.find("does not read"), std::string::npos);
        // A refused load also changes the store: the unreadable text is gone, so it is not met
        // again at the next load.
        EXPECT_EQ(store.getString(keys::RideInProgress), "");
    }
}

}  // namespace
}  // namespace moto
