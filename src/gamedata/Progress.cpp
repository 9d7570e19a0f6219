// Progress rules on the preference store; every flag is compared with exactly 1 or 0 by its reader.
#include "gamedata/Progress.h"

#include "gamedata/PrefKeys.h"
#include "gamedata/StoredNumbers.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <array>

namespace moto {

// Can run at every start: the key checks leave earned coins, opened tracks and switched-off sound
// alone, and rewriting the first bike's ownership stores the same text again.
void Progress::writeFirstRunDefaults(PreferenceStore& store, bool webPlayer) {
    store.setString(keys::bike(0), keys::kPurchased);
    if (!store.hasKey(keys::music)) store.setInt(keys::music, 1);
    if (!store.hasKey(keys::sound)) store.setInt(keys::sound, 1);
    if (!store.hasKey(keys::TotalCash)) store.setInt(keys::TotalCash, 0);
    // The offer step has no check of its own. It restarts only together with the track progress,
    // so a store that holds progress keeps its step.
    if (!store.hasKey(keys::LevelPlayed)) {
        store.setInt(keys::LevelPlayed, 0);
        store.setInt(keys::AppOpenCount, 0);
    }
    if (!store.hasKey(keys::control)) store.setString(keys::control, keys::kButtons);
    // Comes after the default above, so the key is present by now and only a different stored
    // choice, such as tilt, is replaced.
    if (webPlayer && store.getString(keys::control) != keys::kButtons)
        store.setString(keys::control, keys::kButtons);
}

int Progress::unlockAfterFinishing(int levelNumber, int levelPlayed) {
    // Compares a 1-based number with a 0-based index, so "greater" means the finished track is at
    // least the highest open one. With levelPlayed 2, finishing track 3 gives 3, while finishing
    // track 2 leaves 2. At 5 the second test fails and the value stays.
    return levelNumber > levelPlayed && levelPlayed <= kLastTrackIndex - 1 ? levelPlayed + 1 : levelPlayed;
}

void Progress::finishTrack(PreferenceStore& store, int levelNumber) {
    store.setInt(keys::TotalCash,
                 StoredNumbers::addCoins(StoredNumbers::readInt(store, keys::TotalCash), kTrackReward));
    const int played = StoredNumbers::readInt(store, keys::LevelPlayed);
    const int after = unlockAfterFinishing(levelNumber, played);
    if (after != played) store.setInt(keys::LevelPlayed, after);
}

namespace {

// The owed track, or 0; a number that is no track is dropped with one line.
int owedTrack(PreferenceStore& store) {
    const int owed = store.getInt(keys::RewardOwed);
    if (owed == 0) return 0;
    if (owed >= 1 && owed <= keys::kTrackCount) return owed;
    Log::warn("The stored \"", keys::RewardOwed, "\" (", owed, ") is no track; nothing is owed");
    // Clearing the bad number keeps the warning to one line; left in place, it would be reported
    // again at each read.
    store.setInt(keys::RewardOwed, 0);
    return 0;
}

}  // namespace

void Progress::oweTrackReward(PreferenceStore& store, int levelNumber) {
    // An earlier debt is paid first rather than overwritten.
    payOwedReward(store);
    store.setInt(keys::RewardOwed, levelNumber >= 1 && levelNumber <= keys::kTrackCount ? levelNumber : 0);
}

void Progress::payTrackReward(PreferenceStore& store, int levelNumber) {
    const int owed = owedTrack(store);
    // The debt wins over the argument: with 3 owed and levelNumber 4, track 3 is the one paid and
    // used for the unlock. Without a debt this still pays, unlike payOwedReward, so call it once
    // per finish.
    finishTrack(store, owed != 0 ? owed : levelNumber);
    if (owed != 0) store.setInt(keys::RewardOwed, 0);
}

int Progress::payOwedReward(PreferenceStore& store) {
    const int owed = owedTrack(store);
    if (owed == 0) return 0;
    finishTrack(store, owed);
    store.setInt(keys::RewardOwed, 0);
    return owed;
}

void Progress::unlockAllTracks(PreferenceStore& store) {
    store.setInt(keys::LevelPlayed, kLastTrackIndex);
}

// Builds on the caller's balance, not the stored one, and overwrites the latter: passing 700
// stores 1200 whatever was there. The caller must hold the current balance.
int Progress::addVideoCoins(PreferenceStore& store, int balance) {
    const int after = StoredNumbers::addCoins(balance, kVideoReward);
    store.setInt(keys::TotalCash, after);
    store.flush();
    return after;
}

bool Progress::buyBike(PreferenceStore& store, int bikeIndex, int balance, int price) {
    // A balance equal to the price is enough and leaves 0.
    if (balance < price) return false;
    store.setInt(keys::TotalCash, StoredNumbers::addCoins(balance, -price));
    ownBike(store, bikeIndex);
    return true;
}

bool Progress::isBikeOwned(const PreferenceStore& store, int bikeIndex) {
    return store.getString(keys::bike(bikeIndex)) == keys::kPurchased;
}

void Progress::ownBike(PreferenceStore& store, int bikeIndex) {
    store.setString(keys::bike(bikeIndex), keys::kPurchased);
}

void Progress::ownAllBikes(PreferenceStore& store) {
    for (int i = 0; i < keys::kBikeCount; ++i) ownBike(store, i);
}

std::string Progress::countryName(int index) {
    static const std::array<const char*, 12> names = {"Australia", "Brazil",   "China",  "England",
                                                      "France",    "Germany",  "India",  "Italy",
                                                      "Japan",     "Pakistan", "Russia", "Spain"};
    // The sign is tested before the cast, because a negative index would become a huge unsigned
    // one.
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                : "USA";
}

}  // namespace moto
