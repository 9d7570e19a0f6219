// How loud and how high the bike's sounds are from what the bike does: engine, landings, skids, wind.
#pragma once

namespace moto {

/// Levels are shares 0..1 of the volume the scene gives each sound's source; speeds are the
/// controller's reading (metres per second x 2.7) unless named otherwise.
class BikeSounds {
public:
    /// The engine clip's playback speed for the revs: about 0.7 at idle, 2.6 at the limiter.
    static float enginePitch(float rpm);
    /// Louder under load: the idle engine at about half, full throttle at full.
    static float engineLevel(float throttle);

    /// A landing slower than this (metres per second, downwards) makes no thump.
    static constexpr float kSoftestThump = 1.5f;
    /// A landing this fast or faster thumps at full level.
    static constexpr float kHardestThump = 9.0f;
    /// Time in the air before touching down counts as a landing, not a bump in the road.
    static constexpr float kMinAirSeconds = 0.25f;
    /// 0 (no thump) below kSoftestThump, rising to 1 at kHardestThump.
    static float thumpLevel(float landingSpeed);

    /// Slower than this, a locked wheel makes no sound.
    static constexpr float kSkidFrom = 3.0f;
    /// Only the hand brake locks the rear wheel, and only on the ground while moving.
    static float skidLevel(bool handBrake, bool grounded, float speed);

    /// Wind starts to be heard at this speed and is full at kWindFull.
    static constexpr float kWindFrom = 25.0f;
    static constexpr float kWindFull = 140.0f;
    static float windLevel(float speed);
    static float windPitch(float speed);
};

}  // namespace moto
