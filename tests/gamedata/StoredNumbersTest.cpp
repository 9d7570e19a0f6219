// Stored numbers outside their ranges: read as the nearest sane value with one line, never as they are.
#include "gamedata/BestTimes.h"
#include "gamedata/PrefKeys.h"
#include "gamedata/Progress.h"
#include "gamedata/RideState.h"
#include "gamedata/StoredNumbers.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace moto {
namespace {

// Puts numbers that no play could have produced into the store and checks what the reading side
// makes of them. Ranged keys are clamped as they are read, coin sums stop at 0 and at the largest
// int, and a saved ride or best time with impossible numbers is turned away as a whole. The coin
// tests go through Progress, which shows that the clamping comes before the arithmetic: a stored
// -2147483149 counts as 0 and ends at 500 after a finish.
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(StoredNumbers, AValueOutsideItsRangeReadsAsTheNearestSaneOneWithOneLine) {
    struct Case {
        const char* key;
        PrefValue stored;
        PrefValue read;
    };
    // The upper bounds differ by key: LevelPlayed stops at 5, AppOpenCount at 2, and TotalCash may
    // fill the whole int. NaN needs care of its own, because it compares false with both bounds
    // and would pass through a plain clamp.
    const Case cases[] = {
        {keys::TotalCash, -500, 0},
        {keys::TotalCash, kMaxInt, kMaxInt},
        {keys::TotalCash, 1500, 1500},
        {keys::LevelPlayed, -1, 0},
        {keys::LevelPlayed, 9, 5},
        {keys::LevelPlayed, 3, 3},
        {keys::AppOpenCount, -7, 0},
        {keys::AppOpenCount, 40, 2},
        {keys::totalTimePlayed, 1e17f, StoredNumbers::kMaxPlayedSeconds},
        {keys::totalTimePlayed, -3.0f, 0.0f},
        {keys::totalTimePlayed, kNaN, 0.0f},
        {keys::totalTimePlayed, 3723.0f, 3723.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " stored " << testing::PrintToString(c.stored));
        // Several rows share a key, and each out-of-range one expects its own warning from a new
        // store. Remembering reported keys by name for the whole process would therefore fail
        // here.
        PreferenceStore store;
        store.set(c.key, c.stored);
        LogCapture log;
        for (int frame = 0; frame < 3; ++frame) {
            if (std::holds_alternative<std::int32_t>(c.read)) {
                EXPECT_EQ(StoredNumbers::readInt(store, c.key), std::get<std::int32_t>(c.read));
            } else {
                EXPECT_EQ(StoredNumbers::readFloat(store, c.key), std::get<float>(c.read));
            }
        }
        // A row counts as outside when the value read prints differently from the one stored: -500
        // against 0 expects one warning, 1500 against 1500 expects none.
        const bool outside = testing::PrintToString(c.stored) != testing::PrintToString(c.read);
        // Read every frame, reported once; a value in range says nothing.
        EXPECT_EQ(log.count(LogLevel::Warn), outside ? 1 : 0) << log.all();
        if (outside) {
            EXPECT_TRUE(log.contains(c.key)) << log.all();
        }
    }
}

TEST(StoredNumbers, EveryRangedKeyReadsItsFirstRunValueWhenMissing) {
    PreferenceStore store;
    for (const StoredNumbers::IntRange& r : StoredNumbers::intRanges()) {
        EXPECT_EQ(StoredNumbers::readInt(store, r.key), r.firstRun) << r.key;
        // A first-run value has to lie within its own range, or a fresh store would begin with a
        // number that reading does not allow.
        EXPECT_LE(r.low, r.firstRun);
        EXPECT_LE(r.firstRun, r.high);
    }
    for (const StoredNumbers::FloatRange& r : StoredNumbers::floatRanges()) {
        EXPECT_EQ(StoredNumbers::readFloat(store, r.key), r.firstRun) << r.key;
    }
}

TEST(StoredNumbers, CoinsSaturateInsteadOfWrapping) {
    struct Case {
        std::int32_t stored, after;
    };
    // kMaxInt - 500 lands exactly on the limit, and kMaxInt - 499 is the first value that would
    // wrap without saturation.
    for (auto [stored, after] : {Case{kMaxInt, kMaxInt}, Case{kMaxInt - 499, kMaxInt},
                                 Case{kMaxInt - 500, kMaxInt}, Case{-2147483149, 500}, Case{1000, 1500}}) {
        SCOPED_TRACE(stored);
        PreferenceStore store;
        store.setInt(keys::TotalCash, stored);
        store.setInt(keys::LevelPlayed, 0);
        Progress::finishTrack(store, 1);
        EXPECT_EQ(store.getInt(keys::TotalCash), after);
        // The unlock is not lost to the overflow.
        EXPECT_EQ(store.getInt(keys::LevelPlayed), 1);
    }
    PreferenceStore store;
    EXPECT_EQ(Progress::addVideoCoins(store, kMaxInt - 10), kMaxInt);
    // A negative amount stops at zero too: 100 - 1500 gives 0, not -1400.
    EXPECT_EQ(StoredNumbers::addCoins(100, -1500), 0);
}

TEST(StoredNumbers, AStoredLevelPlayedBelowZeroStillOpensTheFirstTrack) {
    PreferenceStore store;
    store.setInt(keys::LevelPlayed, -4);
    Progress::finishTrack(store, 1);
    EXPECT_EQ(store.getInt(keys::LevelPlayed), 1);
}

TEST(StoredNumbers, ARideToContinueWithNumbersNoRideHasIsDropped) {
    struct Case {
        const char* what;
        const char* text;
    };
    // All four numbers are finite floats (the largest float is about 3.4e38), so parsing accepts
    // them and only a range check can refuse them.
    const Case cases[] = {
        {"a timer of 3e38", "ride1 1 0 1 3e38 0 0 0 0 0 0 0"},
        {"a position of 1e30", "ride1 1 0 1 12 1e30 0 0 0 0 0 0"},
        {"a height of -1e6", "ride1 1 0 1 12 0 -1000000 -150 0 0 0 0"},
        {"an angle of 1e20", "ride1 1 0 1 12 0 0 -150 0 1e20 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore store;
        store.setString(keys::RideInProgress, c.text);
        std::string error;
        EXPECT_FALSE(RideState::load(store, &error).has_value());
        EXPECT_FALSE(error.empty());
        // A refused ride is also emptied from the store, so the next load does not meet the same
        // text again.
        EXPECT_EQ(store.getString(keys::RideInProgress), "");
    }
    // The counterpart that must pass: it has as many words as the texts above, so those fail for
    // their numbers and not for their form.
    EXPECT_TRUE(RideState::decode("ride1 1 0 1 12 0 2 -150 0 180 0 0").has_value());
}

TEST(StoredNumbers, ABestTimeNoRideCanTakeCountsAsNeverFinishedAndFormatsSanely) {
    PreferenceStore store;
    store.setFloat(keys::bestTime(1, 0), 3e38f);
    EXPECT_FALSE(BestTimes::best(store, 1, 0).has_value());
    // The stored 3e38 is ignored rather than compared, so a ride of 20 seconds is a record, as on
    // a track never finished.
    EXPECT_TRUE(BestTimes::rideEnded(store, 1, 0, 20.0f, true).record);
    // Formatting has a ceiling of its own, 1440 minutes or one day, whatever the reading side lets
    // through.
    EXPECT_EQ(BestTimes::format(3e38f), "1440:00.00");
}

}  // namespace
}  // namespace moto
