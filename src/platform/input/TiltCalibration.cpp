// The tilt calibration's maths: angle, neutral offset, dead zone, curve and sensitivity.
#include "platform/input/TiltCalibration.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

// Turns a sideways reading into steering from -1 to 1. angleOf gives degrees; steerAtAngle
// subtracts the neutral angle and dead zone, scales by sensitivity and bends the result through
// shape. It works on a clamped copy, so out-of-range settings are tolerated and stay unchanged in
// the object.
constexpr float kDegrees = 57.29577951308232f;

float within(float value, float lo, float hi, float fallback) {
    // Clamp would let NaN through, hence the fallback.
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

}  // namespace

float TiltCalibration::angleOf(float sidewaysG) {
    if (!std::isfinite(sidewaysG)) return 0.0f;
    // Beyond 1 g asin has no answer, so a jolt of 1.3 reads as 90 degrees; 0.5 reads as 30.
    return std::asin(std::clamp(sidewaysG, -1.0f, 1.0f)) * kDegrees;
}

// Halfway, Soft gives 0.25 and Sharp 0.75; all curves agree at 0 and 1.
float TiltCalibration::shape(TiltCurve c, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    switch (c) {
        case TiltCurve::Soft:
            return u * u;
        case TiltCurve::Sharp:
            return u * (2.0f - u);
        case TiltCurve::Linear:
            break;
    }
    return u;
}

float TiltCalibration::steerAtAngle(float degrees) const {
    const TiltCalibration c = clamped();
    if (!std::isfinite(degrees)) return 0.0f;
    const float offset = degrees - c.neutralAngle;
    // Counted from the dead zone's edge, so steering grows from 0 without a jump.
    const float past = std::abs(offset) - c.deadZone;
    if (past <= 0.0f) return 0.0f;
    const float u = std::min(1.0f, past * c.sensitivity / kFullTiltAngle);
    return std::copysign(shape(c.curve, u), offset);
}

TiltCalibration TiltCalibration::clamped() const {
    TiltCalibration c = *this;
    c.neutralAngle = within(neutralAngle, -kMaxNeutralAngle, kMaxNeutralAngle, 0.0f);
    c.deadZone = within(deadZone, 0.0f, kMaxDeadZone, 0.0f);
    c.sensitivity = within(sensitivity, 0.0f, kMaxSensitivity, 1.0f);
    if (curve != TiltCurve::Soft && curve != TiltCurve::Sharp) c.curve = TiltCurve::Linear;
    return c;
}

const char* TiltCalibration::curveName(TiltCurve c) {
    switch (c) {
        case TiltCurve::Soft:
            return "soft";
        case TiltCurve::Sharp:
            return "sharp";
        case TiltCurve::Linear:
            break;
    }
    return "linear";
}

// Case matters here: "Soft" finds nothing.
std::optional<TiltCurve> TiltCalibration::curveNamed(std::string_view name) {
    if (name == "linear") return TiltCurve::Linear;
    if (name == "soft") return TiltCurve::Soft;
    if (name == "sharp") return TiltCurve::Sharp;
    return std::nullopt;
}

}  // namespace moto
