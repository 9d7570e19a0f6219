// The bike's automatic gearbox: the gear for a speed and the revs it gives, rising in a gear and dropping on
// a shift.
#pragma once

#include <vector>

namespace moto {

struct BikeHandling;

/// Speeds are in the controller's reading (metres per second x 2.7). Each forward gear runs from
/// its lower shift point to its upper one; the revs are proportional to the speed within a gear,
/// reaching kShiftRpm at the upper shift point, so a shift up drops them by the ratio of the two
/// gears. The revs never leave kIdleRpm..kMaxRpm.
class Gearbox {
public:
    static constexpr float kIdleRpm = 1200.0f;
    static constexpr float kShiftRpm = 9000.0f;
    static constexpr float kMaxRpm = 10500.0f;
    /// Below a shift point by this much before the box shifts down again, so that it does not hunt.
    static constexpr float kDownshiftMargin = 3.0f;
    /// How far the clutch lets the revs rise above the road speed's when starting off at full throttle.
    static constexpr float kLaunchRpm = 3000.0f;
    /// The revs follow their target at this rate (per second): a shift dips them quickly, not at once.
    static constexpr float kRevRate = 14.0f;

    explicit Gearbox(const BikeHandling& handling);

    int forwardGears() const { return static_cast<int>(shifts_.size()) + 1; }
    /// The forward gear for a speed, coming from `previous` (1 at standstill).
    int forwardGear(float speed, int previous) const;
    /// The revs for a gear (-1 reverse, 0 neutral, 1 and up forward) at a speed and throttle (0..1).
    float rpm(int gear, float speed, float throttle) const;
    /// The speed at which gear n (1-based) reaches kShiftRpm.
    float topOfGear(int gear) const;

    /// Follows the bike from frame to frame: the gear it is in and the revs, eased toward rpm().
    void update(int gear, float speed, float throttle, float dt);
    float currentRpm() const { return rpm_; }

private:
    std::vector<float> shifts_;
    float topSpeed_;
    float reverseSpeed_;
    float rpm_ = kIdleRpm;
};

}  // namespace moto
