// The bike's sound levels and pitches as plain functions of its revs, throttle and speeds.
#include "platform/vehicles/BikeSounds.h"

#include "platform/vehicles/Gearbox.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

/// 0 at `from`, 1 at `to`, clamped; 0 for a reading that is not a number.
float share(float value, float from, float to) {
    if (!std::isfinite(value)) return 0.0f;
    return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

}  // namespace

float BikeSounds::enginePitch(float rpm) {
    return 0.7f + 1.9f * share(rpm, Gearbox::kIdleRpm, Gearbox::kMaxRpm);
}

float BikeSounds::engineLevel(float throttle) {
    return 0.55f + 0.45f * share(throttle, 0.0f, 1.0f);
}

float BikeSounds::thumpLevel(float landingSpeed) {
    if (!std::isfinite(landingSpeed) || landingSpeed < kSoftestThump) return 0.0f;
    // Never quite silent once it thumps at all: the softest landing is still heard.
    return 0.15f + 0.85f * share(landingSpeed, kSoftestThump, kHardestThump);
}

float BikeSounds::skidLevel(bool handBrake, bool grounded, float speed) {
    if (!handBrake || !grounded || !std::isfinite(speed) || speed < kSkidFrom) return 0.0f;
    return 0.4f + 0.6f * share(speed, kSkidFrom, 60.0f);
}

float BikeSounds::windLevel(float speed) {
    const float s = share(speed, kWindFrom, kWindFull);
    return s * s;  // creeps in, then roars
}

float BikeSounds::windPitch(float speed) {
    return 0.8f + 0.5f * share(speed, kWindFrom, kWindFull);
}

}  // namespace moto
