// The stored numbers' ranges, and the one log line for a value found outside its range.
#include "gamedata/StoredNumbers.h"

#include "gamedata/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>

namespace moto {
namespace {

// Reads stored numbers through two tables of ranges, one for integers and one for floats. readInt
// and readFloat look the key up, pass the table's first-run value to the store as the default,
// clamp what comes back and hand a changed value to reportOnce. A key in neither table is read
// straight from the store. The store is not written here, so a bad value stays in it and is
// corrected anew at each read.
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

constexpr std::array kIntRanges{
    StoredNumbers::IntRange{keys::TotalCash, 0, kMaxInt, 0},
    StoredNumbers::IntRange{keys::LevelPlayed, 0, keys::kTrackCount - 1, 0},
    StoredNumbers::IntRange{keys::AppOpenCount, 0, 2, 0},
};

constexpr std::array kFloatRanges{
    StoredNumbers::FloatRange{keys::totalTimePlayed, 0.0f, StoredNumbers::kMaxPlayedSeconds, 0.0f},
};

template <class Range, std::size_t N>
const Range* findRange(const std::array<Range, N>& ranges, std::string_view key) {
    // The string_view on the left makes this compare characters; two plain pointers would compare
    // addresses.
    const auto it = std::find_if(ranges.begin(), ranges.end(), [&](const Range& r) { return key == r.key; });
    return it == ranges.end() ? nullptr : &*it;
}

// The last out-of-range value logged per key: the same one read again (every frame) is not logged again.
std::map<std::string, std::uint32_t, std::less<>>& logged() {
    static std::map<std::string, std::uint32_t, std::less<>> values;
    return values;
}

template <class T, class U>
void reportOnce(std::string_view key, T stored, U readAs, U low, U high) {
    // Comparing bits lets a stored NaN match itself; compared as a float it would be logged at
    // each read.
    const auto bits = std::bit_cast<std::uint32_t>(stored);
    auto [it, added] = logged().try_emplace(std::string(key), bits);
    // Just the last value is remembered, so 5, then -3, then 5 again gives three log lines.
    if (!added && it->second == bits) return;
    it->second = bits;
    Log::warn("The stored \"", key, "\" (", stored, ") is outside ", low, "..", high, "; read as ", readAs);
}

}  // namespace

std::span<const StoredNumbers::IntRange> StoredNumbers::intRanges() {
    return kIntRanges;
}

std::span<const StoredNumbers::FloatRange> StoredNumbers::floatRanges() {
    return kFloatRanges;
}

std::int32_t StoredNumbers::readInt(const PreferenceStore& store, const char* key) {
    const IntRange* range = findRange(kIntRanges, key);
    if (!range) return store.getInt(key);
    const std::int32_t stored = store.getInt(key, range->firstRun);
    const std::int32_t held = std::clamp(stored, range->low, range->high);
    if (held != stored) reportOnce(key, stored, held, range->low, range->high);
    return held;
}

float StoredNumbers::readFloat(const PreferenceStore& store, const char* key) {
    const FloatRange* range = findRange(kFloatRanges, key);
    if (!range) return store.getFloat(key);
    const float stored = store.getFloat(key, range->firstRun);
    // NaN is tested first because clamp would hand it back unchanged: each comparison with it is
    // false.
    const float held = std::isnan(stored) ? range->firstRun : std::clamp(stored, range->low, range->high);
    if (std::bit_cast<std::uint32_t>(held) != std::bit_cast<std::uint32_t>(stored)) {
        reportOnce(key, stored, held, range->low, range->high);
    }
    return held;
}

std::int32_t StoredNumbers::addCoins(std::int32_t balance, std::int32_t amount) {
    // The sum is made in 64 bits so that it cannot wrap: 2147483600 + 100 is held at 2147483647,
    // and 50 - 80 at 0.
    const std::int64_t sum = std::int64_t{balance} + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMaxInt));
}

}  // namespace moto
