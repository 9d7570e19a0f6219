// The ranges of the stored numbers: a value outside its range is read as the nearest sane one.
#pragma once

#include <cstdint>
#include <span>

namespace moto {

class PreferenceStore;

class StoredNumbers {
public:
    /// The most play time the profile counts: a hundred thousand hours.
    static constexpr float kMaxPlayedSeconds = 3.6e8f;
    /// The longest ride a best time or a ride to continue may hold: a day.
    static constexpr float kMaxRideSeconds = 86400.0f;
    /// How far from the world's origin a saved pose may lie, metres; every track lies well inside.
    static constexpr float kMaxCoordinate = 100000.0f;

    struct IntRange {
        const char* key;
        std::int32_t low, high;
        /// Read when the key is missing.
        std::int32_t firstRun;
    };
    struct FloatRange {
        const char* key;
        float low, high;
        /// Read when the key is missing or holds no number (NaN).
        float firstRun;
    };

    /// Every ranged integer and float key.
    static std::span<const IntRange> intRanges();
    static std::span<const FloatRange> floatRanges();

    /// The stored value of a key of the tables, held to its range; a value outside it reads as
    /// the nearest end and is logged once (per key and value), so a reader every frame logs once.
    static std::int32_t readInt(const PreferenceStore& store, const char* key);
    static float readFloat(const PreferenceStore& store, const char* key);

    /// `balance` + `amount`, held between 0 and the largest balance instead of wrapping.
    static std::int32_t addCoins(std::int32_t balance, std::int32_t amount);
};

}  // namespace moto
