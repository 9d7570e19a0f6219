// The progress rules: first-run defaults, unlocks, coins and bike ownership.
#include "gamedata/PrefKeys.h"
#include "gamedata/Progress.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

namespace moto {
namespace {

// Checks how coins, unlocked tracks and bike ownership move through a PreferenceStore when the
// Progress functions run on it. Each test builds its own stores, seeds the keys it needs, calls
// Progress and reads keys back, so nothing passes from one test to the next. The keys are spelled
// out as text rather than taken from the shared constants, so a changed key name fails here. A
// finished track is worth 500 coins and may raise LevelPlayed. That reward is either paid at once
// or first noted as owed and paid later.
TEST(Progress, FirstRunDefaultsFillAnEmptyStore) {
    PreferenceStore store;
    Progress::writeFirstRunDefaults(store, false);
    EXPECT_EQ(store.getString("Bike0"), "Purchased");
    EXPECT_EQ(store.getInt("music"), 1);
    EXPECT_EQ(store.getInt("sound"), 1);
    EXPECT_EQ(store.getInt("TotalCash"), 0);
    EXPECT_TRUE(store.hasKey("TotalCash"));
    EXPECT_EQ(store.getInt("LevelPlayed"), 0);
    EXPECT_TRUE(store.hasKey("AppOpenCount"));
    EXPECT_EQ(store.getString("control"), "buttons");
    EXPECT_FALSE(store.hasKey("firsttime"));  // the menu's own start-up writes it
    EXPECT_FALSE(store.hasKey("Bike1"));
}

TEST(Progress, DefaultsKeepWhatIsStoredEvenOddValues) {
    PreferenceStore store;
    store.setInt("music", 7);
    store.setInt("LevelPlayed", 9);
    store.setString("control", "weird");
    store.setString("Bike0", "purchased");
    Progress::writeFirstRunDefaults(store, false);
    EXPECT_EQ(store.getInt("music"), 7);
    EXPECT_EQ(store.getInt("LevelPlayed"), 9);
    EXPECT_FALSE(store.hasKey("AppOpenCount"));  // only written together with a missing "LevelPlayed"
    EXPECT_EQ(store.getString("control"), "weird");
    EXPECT_EQ(store.getString("Bike0"), "Purchased");  // written every time
}

TEST(Progress, AWebPlayerAlwaysStartsOnButtons) {
    // With the web flag set even a valid "tilt" is replaced; with it off, the test above keeps
    // "weird".
    for (const char* stored : {"tilt", "weird", "buttons"}) {
        SCOPED_TRACE(stored);
        PreferenceStore store;
        store.setString("control", stored);
        Progress::writeFirstRunDefaults(store, true);
        EXPECT_EQ(store.getString("control"), "buttons");
    }
}

TEST(Progress, FinishingATrackUnlocksOnlyTheNewest) {
    struct Case {
        int levelNumber, levelPlayed, expected;
    };
    // Every row is the larger of the two numbers, held at 5: track 3 after 2 gives 3, riding track
    // 2 again after 3 leaves 3, and track 6 after 4 gives 5, not 6.
    for (auto [track, played, expected] : {Case{1, 0, 1}, Case{3, 2, 3}, Case{2, 2, 2}, Case{2, 3, 3},
                                           Case{6, 4, 5}, Case{6, 5, 5}, Case{1, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << "track " << track << " played " << played);
        EXPECT_EQ(Progress::unlockAfterFinishing(track, played), expected);
    }
}

TEST(Progress, AFinishedTrackPaysAndUnlocks) {
    PreferenceStore store;
    store.setInt("TotalCash", 120);
    store.setInt("LevelPlayed", 1);
    Progress::finishTrack(store, 2);
    EXPECT_EQ(store.getInt("TotalCash"), 620);
    EXPECT_EQ(store.getInt("LevelPlayed"), 2);
    Progress::unlockAllTracks(store);
    EXPECT_EQ(store.getInt("LevelPlayed"), 5);
}

TEST(Progress, APurchaseNeedsTheWholePrice) {
    struct Case {
        int balance, price;
        bool bought;
        int after;
    };
    // The price may use up the balance exactly (1000 - 1000 leaves 0). One coin short, neither the
    // coins nor the ownership change.
    for (auto [balance, price, bought, after] : {Case{1000, 1000, true, 0}, Case{999, 1000, false, 999}}) {
        SCOPED_TRACE(testing::Message() << balance << " for " << price);
        PreferenceStore store;
        store.setInt("TotalCash", balance);
        // The balance is passed in as well as stored, so keep the two equal in new rows: the
        // result is read back from the store.
        EXPECT_EQ(Progress::buyBike(store, 2, balance, price), bought);
        EXPECT_EQ(store.getInt("TotalCash"), after);
        EXPECT_EQ(Progress::isBikeOwned(store, 2), bought);
    }
}

TEST(Progress, OnlyTheExactTextPurchasedOwnsABike) {
    PreferenceStore store;
    for (const char* value : {"purchased", "Purchased ", "", "PURCHASED"}) {
        store.setString("Bike1", value);
        EXPECT_FALSE(Progress::isBikeOwned(store, 1)) << value;
    }
    // Bike1 still holds "PURCHASED" from the loop, so this has to overwrite a wrong text, not just
    // fill in missing keys.
    Progress::ownAllBikes(store);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Progress::isBikeOwned(store, i));
}

TEST(Progress, ACoinVideoAddsFiveHundredAndFlushes) {
    PreferenceStore store;
    // The store has no TotalCash here, so the 540 comes from the balance passed in, 40 + 500, and
    // is written back as the new total.
    EXPECT_EQ(Progress::addVideoCoins(store, 40), 540);
    EXPECT_EQ(store.getInt("TotalCash"), 540);
}

TEST(Progress, CountriesOutsideTheListShowUSA) {
    struct Case {
        int index;
        const char* name;
    };
    // Index 11 still has a name of its own, while 12, 13 and -1 all read as USA, so a negative
    // index needs no check by the caller.
    for (auto [index, name] : {Case{0, "Australia"}, Case{2, "China"}, Case{11, "Spain"}, Case{12, "USA"},
                               Case{13, "USA"}, Case{-1, "USA"}}) {
        EXPECT_EQ(Progress::countryName(index), name) << index;
    }
}

TEST(Progress, AFinishsRewardOwedAtTheLineIsPaidOnceAtTheSkipOrTheNextStart) {
    struct Case {
        const char* what;
        bool skipped;   // the fireworks were skipped
        int starts;     // starts of the game afterwards
    };
    for (auto [what, skipped, starts] : {Case{"skipped", true, 2}, Case{"stopped during the fireworks", false, 2}}) {
        SCOPED_TRACE(what);
        PreferenceStore store;
        store.setInt("TotalCash", 100);
        store.setInt("LevelPlayed", 1);
        store.setInt("levelNumber", 2);
        // Only notes the debt. The coins stay at 100 until payTrackReward or payOwedReward settles
        // it.
        Progress::oweTrackReward(store, 2);
        EXPECT_EQ(store.getInt("TotalCash"), 100);  // the player sees the coins at the skip
        if (skipped) Progress::payTrackReward(store, store.getInt("levelNumber"));
        // The return value is the track just paid, or 0 when nothing was owed. After a skip both
        // starts give 0; without one the first gives 2 and the second 0. Either way 500 is added
        // once: 100 becomes 600.
        for (int i = 0; i < starts; ++i) EXPECT_EQ(Progress::payOwedReward(store), skipped || i > 0 ? 0 : 2);
        EXPECT_EQ(store.getInt("TotalCash"), 600);
        EXPECT_EQ(store.getInt("LevelPlayed"), 2);
        EXPECT_EQ(store.getInt("RewardOwed"), 0);
    }
}

TEST(Progress, ANewFinishPaysAnEarlierDebtRatherThanOverwritingIt) {
    PreferenceStore store;
    Progress::oweTrackReward(store, 1);
    // Track 1 is still owed when track 2 is finished. Both rewards have to arrive, so the empty
    // store ends at 500 + 500 = 1000 after the payment below.
    Progress::oweTrackReward(store, 2);
    Progress::payTrackReward(store, 2);
    EXPECT_EQ(store.getInt("TotalCash"), 1000);
    EXPECT_EQ(store.getInt("LevelPlayed"), 2);
    // Every completion pays, also one without a crossing before it.
    Progress::payTrackReward(store, 1);
    EXPECT_EQ(store.getInt("TotalCash"), 1500);
}

}  // namespace
}  // namespace moto
