// A standing start with the gas button held: how far and how fast the ride scene's bike gets, on flat ground.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace moto {

/// After each frame of held gas.
struct LaunchSample {
    /// Game seconds since the finger went down.
    float seconds = 0.0f;
    /// Ground distance from the standing place, metres.
    float metres = 0.0f;
    /// Body speed, metres per second.
    float speed = 0.0f;
};

/// The real ride scene's bike, handling and gas button; only the ground is the trial's own, flat and
/// far from every track, so the curve is the bike's and not a roller's or a kicker's.
class LaunchTrial {
public:
    /// What holds the gas: a finger on the button, the W key or a gamepad's right trigger.
    enum class Gas { Finger, Key, Trigger };

    /// Bike `bike` stands still on the flat, then the gas is held for `seconds` of game time at frames
    /// of `dt`. Nothing and `error` set when the scene or its gas button fails.
    static std::optional<LaunchTrial> run(const std::string& assetsDir, int bike, float seconds, float dt,
                                          std::string& error, Gas gas = Gas::Finger);

    const std::vector<LaunchSample>& samples() const { return samples_; }
    /// Between the two samples round `seconds`; the last one past the end.
    float metresAfter(float seconds) const;
    float speedAfter(float seconds) const;
    /// When the bike had covered `metres`, between two samples; nothing if it never did.
    std::optional<float> secondsTo(float metres) const;
    /// The body's acceleration (m/s^2) averaged over `window` seconds centred on `seconds`.
    float accelerationAt(float seconds, float window) const;

private:
    std::vector<LaunchSample> samples_;
};

}  // namespace moto
