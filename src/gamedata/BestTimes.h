// The best finish time of each track and bike: when a ride beats it, and how it reads.
#pragma once

#include <optional>
#include <string>

namespace moto {

class PreferenceStore;

class BestTimes {
public:
    struct Outcome {
        /// The ride set a new best (a first finish does too).
        bool record = false;
        /// The best before this ride, when there was one.
        std::optional<float> previous;
        /// The best after it.
        std::optional<float> best;
    };

    /// The stored best of `track` (1..6) on `bike` (0..3); none when never finished or unreadable.
    static std::optional<float> best(const PreferenceStore& store, int track, int bike);
    /// The fastest of the track's bikes.
    static std::optional<float> bestOfTrack(const PreferenceStore& store, int track);
    /// A ride has ended: a finished one faster than the stored best (or the first) becomes the
    /// best; a slower or equal one, a failed one, or a time that is not a positive number changes
    /// nothing.
    static Outcome rideEnded(PreferenceStore& store, int track, int bike, float seconds, bool finished);
    /// "01:15.40": minutes, seconds and hundredths.
    static std::string format(float seconds);
};

}  // namespace moto
