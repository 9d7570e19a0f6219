// The player's progress rules: first-run defaults, track unlocks, coins and bike ownership.
#pragma once

#include <string>

namespace moto {

class PreferenceStore;

class Progress {
public:
    static constexpr int kTrackReward = 500;
    static constexpr int kVideoReward = 500;
    static constexpr int kLastTrackIndex = 5;

    /// The menu's start-up defaults, in their order: "Bike0" owned (always written), "music",
    /// "sound" and "TotalCash" when missing, "LevelPlayed" with "AppOpenCount" when "LevelPlayed"
    /// is missing, "control" when missing and forced to "buttons" on a web player.
    static void writeFirstRunDefaults(PreferenceStore& store, bool webPlayer);

    /// "LevelPlayed" after finishing track `levelNumber` (1-based): one more when the finished
    /// track is newer than the highest open one and the ceiling is not reached.
    static int unlockAfterFinishing(int levelNumber, int levelPlayed);
    /// A finished track: +500 coins and the unlock rule, read from and written to the store.
    static void finishTrack(PreferenceStore& store, int levelNumber);
    /// The finish line of track `levelNumber` is crossed: its reward is owed from now on, so that
    /// a stop before it is paid loses nothing; it reaches the file in the commit of the best time.
    static void oweTrackReward(PreferenceStore& store, int levelNumber);
    /// Pays a finish (`finishTrack`): the owed track's when one is owed, else `levelNumber`'s; the
    /// debt is cleared in the same commit as the payment.
    static void payTrackReward(PreferenceStore& store, int levelNumber);
    /// At a start: pays a reward a stopped game still owes, once. Returns the track paid, or 0.
    static int payOwedReward(PreferenceStore& store);
    /// The unlock-all-tracks reward.
    static void unlockAllTracks(PreferenceStore& store);

    /// The balance after a coin video: +500 on `balance`, stored and flushed at once.
    static int addVideoCoins(PreferenceStore& store, int balance);
    /// A purchase the balance covers: stores the new balance and the ownership, returns true.
    /// One it does not cover changes nothing and returns false.
    static bool buyBike(PreferenceStore& store, int bikeIndex, int balance, int price);

    /// Owned means exactly the text "Purchased"; any other value, letter case included, is not.
    static bool isBikeOwned(const PreferenceStore& store, int bikeIndex);
    static void ownBike(PreferenceStore& store, int bikeIndex);
    /// The unlock-all-bikes reward: bikes 0 to 3.
    static void ownAllBikes(PreferenceStore& store);

    /// The country of a stored index: 0 "Australia" .. 11 "Spain"; 12 and any other value "USA".
    static std::string countryName(int index);
};

}  // namespace moto
