// The tilt calibration in the store: defaults, a round trip, and stored values no build would write.
#include "gamedata/PrefKeys.h"
#include "gamedata/TiltSettings.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

namespace moto {
namespace {

// Reading an empty store must give the default calibration without creating keys, so a later load
// can still tell that nothing was saved.
TEST(TiltSettings, AnEmptyStoreSteersUncalibratedAndASavedCalibrationComesBack) {
    PreferenceStore store;
    EXPECT_EQ(TiltSettings::load(store), TiltCalibration{});
    EXPECT_FALSE(store.hasKey(keys::tiltCurve));  // reading writes nothing
    // The values lie within the limits, so the range check on loading must hand them back
    // unchanged. The curve is kept as a word, not as a number.
    const TiltCalibration held{-12.5f, 3.0f, TiltCurve::Sharp, 2.0f};
    TiltSettings::save(store, held);
    EXPECT_EQ(TiltSettings::load(store), held);
    EXPECT_EQ(store.getString(keys::tiltCurve), "sharp");
}

// One load has to repair four values at once: 95 and 7 lie above their limits, -4 lies below zero,
// and "wobbly" names no curve.
TEST(TiltSettings, ValuesOutOfRangeOrAnUnknownCurveAreReadWithinRangeAndStoredSo) {
    PreferenceStore store;
    store.setFloat(keys::tiltNeutral, 95.0f);
    store.setFloat(keys::tiltDeadZone, -4.0f);
    store.setFloat(keys::tiltSensitivity, 7.0f);
    store.setString(keys::tiltCurve, "wobbly");
    const TiltCalibration read = TiltSettings::load(store);
    const TiltCalibration expected{TiltCalibration::kMaxNeutralAngle, 0.0f, TiltCurve::Linear,
                                   TiltCalibration::kMaxSensitivity};
    EXPECT_EQ(read, expected);
    // No save is called here, so the repaired values in the store were written by the load itself.
    EXPECT_FLOAT_EQ(store.getFloat(keys::tiltNeutral), TiltCalibration::kMaxNeutralAngle);
    EXPECT_EQ(store.getString(keys::tiltCurve), "linear");
}

}  // namespace
}  // namespace moto
