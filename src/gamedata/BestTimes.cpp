// Best times live as one float key per track and bike; nothing but a faster finish writes them.
#include "gamedata/BestTimes.h"

#include "gamedata/PrefKeys.h"
#include "gamedata/StoredNumbers.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace moto {

std::optional<float> BestTimes::best(const PreferenceStore& store, int track, int bike) {
    const std::optional<PrefValue> value = store.get(keys::bestTime(track, bike));
    if (!value) return std::nullopt;
    const float* seconds = std::get_if<float>(&*value);
    // A key of another type or a number no ride can take counts as never finished.
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0.0f || *seconds > StoredNumbers::kMaxRideSeconds) {
        return std::nullopt;
    }
    return *seconds;
}

std::optional<float> BestTimes::bestOfTrack(const PreferenceStore& store, int track) {
    std::optional<float> fastest;
    for (int bike = 0; bike < keys::kBikeCount; ++bike) {
        if (std::optional<float> t = best(store, track, bike); t && (!fastest || *t < *fastest)) fastest = t;
    }
    return fastest;
}

BestTimes::Outcome BestTimes::rideEnded(PreferenceStore& store, int track, int bike, float seconds,
                                        bool finished) {
    Outcome outcome;
    outcome.previous = best(store, track, bike);
    outcome.best = outcome.previous;
    if (!finished || !std::isfinite(seconds) || seconds <= 0.0f || seconds > StoredNumbers::kMaxRideSeconds) {
        return outcome;
    }
    if (outcome.previous && seconds >= *outcome.previous) return outcome;
    store.setFloat(keys::bestTime(track, bike), seconds);
    outcome.record = true;
    outcome.best = seconds;
    return outcome;
}

std::string BestTimes::format(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // Beyond a day a time is no ride's; held there, the hundredths fit their number.
    seconds = std::min(seconds, StoredNumbers::kMaxRideSeconds);
    const long hundredths = std::lround(static_cast<double>(seconds) * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return text;
}

}  // namespace moto
