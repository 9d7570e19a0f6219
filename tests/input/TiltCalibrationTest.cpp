// The tilt calibration's maths: neutral offsets, dead zone edges, the curves, sensitivity limits.
#include "platform/input/Input.h"
#include "platform/input/TiltCalibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace moto {
namespace {

// Checks how a tilt angle in degrees, or a sideways reading in g, becomes steering from -1 to 1.
// The expected values fix the order of the steps: take off the neutral, cut the dead zone from
// what is left, divide by 30 degrees, multiply by the sensitivity, clamp, then apply the curve,
// keeping the sign throughout. Readings in g pass through angleOf's conversion first, so both
// entry points must agree.
TEST(TiltCalibration, SteeringForEachSettingAtItsEdgesAndMiddle) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Just past a dead zone of 5, the angle 5 + 30 * 0.001 = 5.03 must steer 0.001. Steering thus
    // grows from zero at the edge instead of jumping, and the step is ten times the tolerance used
    // below.
    constexpr float kEdge = 1e-3f;
    struct Case {
        const char* what;
        float neutral, deadZone;
        TiltCurve curve;
        float sensitivity, angle, expected;
    };
    // Soft squares the half-way value to 0.25, and Sharp gives 1 - 0.5 * 0.5 = 0.75. The last
    // combined row goes -0.5 + 10 = 9.5, less 2 is 7.5, over 30 is 0.25, doubled is 0.5, sharpened
    // is 0.75; applying the curve before the sensitivity would give 0.875.
    const Case cases[] = {
        {"rest", 0, 0, TiltCurve::Linear, 1, 0, 0},
        {"half way", 0, 0, TiltCurve::Linear, 1, 15, 0.5f},
        {"full right", 0, 0, TiltCurve::Linear, 1, 30, 1},
        {"full left", 0, 0, TiltCurve::Linear, 1, -30, -1},
        {"past full", 0, 0, TiltCurve::Linear, 1, 70, 1},
        {"neutral held", 20, 0, TiltCurve::Linear, 1, 20, 0},
        {"right of the neutral", 20, 0, TiltCurve::Linear, 1, 35, 0.5f},
        {"left of the neutral", 20, 0, TiltCurve::Linear, 1, 5, -0.5f},
        {"upright is left of a tilted neutral", 20, 0, TiltCurve::Linear, 1, 0, -2.0f / 3.0f},
        {"negative neutral", -15, 0, TiltCurve::Linear, 1, 0, 0.5f},
        {"dead zone inside", 0, 5, TiltCurve::Linear, 1, 4.9f, 0},
        {"dead zone edge", 0, 5, TiltCurve::Linear, 1, 5, 0},
        {"dead zone edge left", 0, 5, TiltCurve::Linear, 1, -5, 0},
        {"just past the dead zone", 0, 5, TiltCurve::Linear, 1, 5 + 30 * kEdge, kEdge},
        {"the range starts at the dead zone", 0, 5, TiltCurve::Linear, 1, 20, 0.5f},
        {"full past the dead zone", 0, 5, TiltCurve::Linear, 1, 35, 1},
        {"dead zone round a neutral", 10, 5, TiltCurve::Linear, 1, 6, 0},
        {"soft at rest", 0, 0, TiltCurve::Soft, 1, 0, 0},
        {"soft middle", 0, 0, TiltCurve::Soft, 1, 15, 0.25f},
        {"soft middle left", 0, 0, TiltCurve::Soft, 1, -15, -0.25f},
        {"soft end", 0, 0, TiltCurve::Soft, 1, 30, 1},
        {"sharp at rest", 0, 0, TiltCurve::Sharp, 1, 0, 0},
        {"sharp middle", 0, 0, TiltCurve::Sharp, 1, 15, 0.75f},
        {"sharp middle left", 0, 0, TiltCurve::Sharp, 1, -15, -0.75f},
        {"sharp end", 0, 0, TiltCurve::Sharp, 1, 30, 1},
        {"sensitivity 0", 0, 0, TiltCurve::Linear, 0, 30, 0},
        {"sensitivity 0 fully over", 0, 0, TiltCurve::Sharp, 0, -90, 0},
        {"maximum sensitivity", 0, 0, TiltCurve::Linear, TiltCalibration::kMaxSensitivity, 5, 0.5f},
        {"maximum sensitivity full", 0, 0, TiltCurve::Linear, TiltCalibration::kMaxSensitivity, -10, -1},
        {"above the maximum is the maximum", 0, 0, TiltCurve::Linear, 10, 5, 0.5f},
        {"everything at once", -10, 2, TiltCurve::Sharp, 2, -0.5f, 0.75f},
        {"a neutral that is not a number is upright", nan, 0, TiltCurve::Linear, 1, 15, 0.5f},
        {"a sensitivity that is not a number is 1", 0, 0, TiltCurve::Linear, nan, 15, 0.5f},
        {"a neutral beyond the limit is the limit", 80, 0, TiltCurve::Linear, 1, 60, 0},
        {"a tilt that is not a number steers nothing", 0, 0, TiltCurve::Linear, 1, nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiltCalibration t;
        // The settings are assigned directly with no checking call, so steerAtAngle has to cope
        // with NaN and values beyond the limits. A neutral of 80 acts as 60, and a sensitivity of
        // 10 acts as 3.
        t.neutralAngle = c.neutral;
        t.deadZone = c.deadZone;
        t.curve = c.curve;
        t.sensitivity = c.sensitivity;
        EXPECT_NEAR(t.steerAtAngle(c.angle), c.expected, 1e-4f);
    }
}

TEST(TiltCalibration, ReadingsInGAreTiltAnglesSoTheArrowKeysStillSteerFully) {
    const TiltCalibration uncalibrated;
    EXPECT_NEAR(uncalibrated.steer(Input::kStandInTilt), 1.0f, 1e-5f);
    EXPECT_NEAR(uncalibrated.steer(-Input::kStandInTilt), -1.0f, 1e-5f);
    // The reading is a sine, not an angle. Scaling it linearly against sin 30 would give about
    // 0.518 here, not 0.5.
    EXPECT_NEAR(uncalibrated.steer(std::sin(glm::radians(15.0f))), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(TiltCalibration::angleOf(3.0f), 90.0f);  // a shaken phone reads more than 1 g
    TiltCalibration held;
    held.neutralAngle = TiltCalibration::angleOf(Input::kStandInTilt);
    EXPECT_NEAR(held.steer(Input::kStandInTilt), 0.0f, 1e-5f);
    EXPECT_NEAR(held.steer(0.0f), -1.0f, 1e-5f);
}

TEST(TiltCalibration, CurvesAreNamedAndUnknownNamesAreRefused) {
    for (TiltCurve c : {TiltCurve::Linear, TiltCurve::Soft, TiltCurve::Sharp}) {
        EXPECT_EQ(TiltCalibration::curveNamed(TiltCalibration::curveName(c)), c);
    }
    // Names must match exactly. The loop above proves that curveName spells Linear in some other
    // way, and an unknown name yields no curve rather than a default one.
    EXPECT_FALSE(TiltCalibration::curveNamed("Linear"));
    EXPECT_FALSE(TiltCalibration::curveNamed(""));
}

}  // namespace
}  // namespace moto
