// The daily reward: a seven-day ladder of coin gifts, one claim per calendar day of local time.
#pragma once

#include <array>
#include <string>

namespace moto {

class PreferenceStore;

/// A claim on consecutive calendar days climbs the ladder; a missed day starts it again at day one,
/// and the day after the seventh gift starts a new ladder at day one. The last claim's day is a
/// high-water mark: a clock set back to it or before pays nothing until the calendar passes it.
class DailyReward {
public:
    static constexpr int kDays = 7;
    using Ladder = std::array<int, kDays>;
    static constexpr Ladder kDefaultLadder{100, 150, 200, 300, 400, 500, 1000};

    /// What the ladder looks like today.
    struct Today {
        /// Gifts of the current ladder already taken, 0..7; they show as claimed.
        int claimed = 0;
        /// The rung (0..6) that is today's: the one a claim pays now, or the one taken today.
        int rung = 0;
        /// A claim pays today.
        bool claimable = true;
        /// The clock shows a day before the last claim: nothing pays until the calendar passes it.
        bool clockBehind = false;
    };

    /// The ladder on `day` (a local calendar day, `LocalDateTime::dayNumber`), as the store holds
    /// it. A stored rung out of range counts as a ladder starting again, with one warning line.
    static Today today(const PreferenceStore& store, int day);
    /// Takes today's gift when one is due: adds it to "TotalCash" (held at the int maximum), moves
    /// the ladder on and remembers the day; returns the coins paid, 0 when nothing was due.
    static int claim(PreferenceStore& store, int day, const Ladder& ladder = kDefaultLadder);

    /// `balance` plus `gift`, held within the int range instead of wrapping.
    static int addCoins(int balance, int gift);
};

}  // namespace moto
