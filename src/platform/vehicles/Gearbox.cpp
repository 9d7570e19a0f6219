// Shift points with a margin for shifting down, and revs from the speed within the gear.
#include "platform/vehicles/Gearbox.h"

#include "platform/vehicles/BikeHandling.h"

#include <algorithm>
#include <cmath>

namespace moto {

Gearbox::Gearbox(const BikeHandling& handling) {
    // The force table names how many forward gears there are; shift points past them are unused.
    const std::size_t gears = std::max<std::size_t>(handling.gearForce.size(), 1);
    for (float s : handling.gearSpeeds) {
        if (shifts_.size() + 1 >= gears) break;
        // Shift points must rise; one that does not would make a gear of no width.
        if (!std::isfinite(s) || s <= (shifts_.empty() ? 0.0f : shifts_.back())) continue;
        shifts_.push_back(s);
    }
    const float lastShift = shifts_.empty() ? 0.0f : shifts_.back();
    // The top gear reaches its shift revs at the speed limit, or some way past its shift point
    // when the limit is close to it.
    topSpeed_ = std::max({handling.limitForwardSpeed, lastShift * 1.3f, 1.0f});
    reverseSpeed_ = std::max(handling.reverseSpeed, 1.0f);
}

int Gearbox::forwardGear(float speed, int previous) const {
    int gear = std::clamp(previous, 1, forwardGears());
    while (gear < forwardGears() && speed > shifts_[static_cast<std::size_t>(gear - 1)]) ++gear;
    while (gear > 1 && speed < shifts_[static_cast<std::size_t>(gear - 2)] - kDownshiftMargin) --gear;
    return gear;
}

float Gearbox::topOfGear(int gear) const {
    const int g = std::clamp(gear, 1, forwardGears());
    return g < forwardGears() ? shifts_[static_cast<std::size_t>(g - 1)] : topSpeed_;
}

float Gearbox::rpm(int gear, float speed, float throttle) const {
    const float v = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    const float t = std::isfinite(throttle) ? std::clamp(throttle, 0.0f, 1.0f) : 0.0f;
    float revs = kIdleRpm;
    if (gear < 0) {
        // One short ratio: reverse revs rise to about half the shift revs at the reverse limit.
        revs = kIdleRpm + (0.5f * kShiftRpm - kIdleRpm) * std::min(v / reverseSpeed_, 1.2f);
    } else if (gear == 0) {
        // Neutral: the throttle alone revs the engine.
        revs = kIdleRpm + t * kLaunchRpm;
    } else {
        revs = kShiftRpm * v / topOfGear(gear);
        // In first gear the clutch slips while the bike gets going, so the engine can rev.
        if (gear == 1) revs = std::max(revs, kIdleRpm + t * kLaunchRpm);
    }
    return std::clamp(revs, kIdleRpm, kMaxRpm);
}

void Gearbox::update(int gear, float speed, float throttle, float dt) {
    const float target = rpm(gear, speed, throttle);
    const float step = std::isfinite(dt) && dt > 0.0f ? 1.0f - std::exp(-kRevRate * dt) : 0.0f;
    rpm_ = std::clamp(rpm_ + (target - rpm_) * step, kIdleRpm, kMaxRpm);
}

}  // namespace moto
