// How a sideways tilt reading becomes steering: the rider's neutral angle, a dead zone, a curve, a gain.
#pragma once

#include <optional>
#include <string_view>

namespace moto {

/// The response past the dead zone: linear, soft (gentle near the middle, u²) or sharp (quick
/// near the middle, 1 - (1 - u)²). All three give 0 at rest and full steering at the end.
enum class TiltCurve { Linear, Soft, Sharp };

class TiltCalibration {
public:
    /// The tilt, degrees, at which the bike goes straight (the way the player holds the phone).
    float neutralAngle = 0.0f;
    /// Degrees either side of the neutral angle that steer nothing.
    float deadZone = 0.0f;
    TiltCurve curve = TiltCurve::Linear;
    /// 0 steers nothing; 1 steers fully at kFullTiltAngle past the dead zone; 3 at a third of it.
    float sensitivity = 1.0f;

    /// A tilt of this many degrees past the dead zone steers fully at sensitivity 1: the sideways
    /// reading of 0.5 g that the desktop's arrow keys give, so they keep steering fully.
    static constexpr float kFullTiltAngle = 30.0f;
    static constexpr float kMaxNeutralAngle = 60.0f;
    static constexpr float kMaxDeadZone = 20.0f;
    static constexpr float kMaxSensitivity = 3.0f;

    /// The tilt angle, degrees, of a sideways reading in g (clamped to one g).
    static float angleOf(float sidewaysG);
    /// Steering, -1 (left) .. +1 (right), for a sideways reading in g.
    float steer(float sidewaysG) const { return steerAtAngle(angleOf(sidewaysG)); }
    /// Steering for a tilt angle in degrees.
    float steerAtAngle(float degrees) const;
    /// The curve applied to u in 0..1.
    static float shape(TiltCurve curve, float u);

    /// Each setting within its range; a value that is not a number takes its default.
    TiltCalibration clamped() const;
    bool operator==(const TiltCalibration&) const = default;

    /// "linear", "soft", "sharp".
    static const char* curveName(TiltCurve curve);
    static std::optional<TiltCurve> curveNamed(std::string_view name);
};

}  // namespace moto
