// Reading and writing the tilt calibration's four keys, repairing values no build would write.
#include "gamedata/TiltSettings.h"

#include "gamedata/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <string>

namespace moto {

// Moves the tilt calibration between the preference store and a TiltCalibration value, with
// TiltCalibration::clamped() as the one authority on ranges. load() reads the four keys with
// defaults for missing ones, compares the result with its clamped copy, and hands a repaired
// calibration to save(). save() clamps again, so what it writes passes the next load's comparison.
TiltCalibration TiltSettings::load(PreferenceStore& store) {
    const TiltCalibration defaults;
    TiltCalibration c;
    c.neutralAngle = store.getFloat(keys::tiltNeutral, defaults.neutralAngle);
    c.deadZone = store.getFloat(keys::tiltDeadZone, defaults.deadZone);
    c.sensitivity = store.getFloat(keys::tiltSensitivity, defaults.sensitivity);
    const std::string curve = store.getString(keys::tiltCurve, TiltCalibration::curveName(defaults.curve));
    bool bad = false;
    if (auto named = TiltCalibration::curveNamed(curve)) {
        c.curve = *named;
    } else {
        // c.curve still holds the value TiltCalibration starts with, so an unknown name falls back
        // to the default curve.
        bad = true;
    }
    const TiltCalibration fixed = c.clamped();
    // A stored NaN is caught here too, because NaN compares unequal to everything, its clamped
    // value included.
    bad = bad || fixed.neutralAngle != c.neutralAngle || fixed.deadZone != c.deadZone ||
          fixed.sensitivity != c.sensitivity;
    if (bad) {
        Log::error("tilt calibration: stored neutral ", c.neutralAngle, ", dead zone ", c.deadZone,
                   ", sensitivity ", c.sensitivity, ", curve \"", curve,
                   "\" are not all within range; using ", fixed.neutralAngle, ", ", fixed.deadZone, ", ",
                   fixed.sensitivity, ", ", TiltCalibration::curveName(fixed.curve), " and storing them");
        save(store, fixed);
    }
    return fixed;
}

void TiltSettings::save(PreferenceStore& store, const TiltCalibration& calibration) {
    const TiltCalibration c = calibration.clamped();
    store.setFloat(keys::tiltNeutral, c.neutralAngle);
    store.setFloat(keys::tiltDeadZone, c.deadZone);
    store.setFloat(keys::tiltSensitivity, c.sensitivity);
    store.setString(keys::tiltCurve, TiltCalibration::curveName(c.curve));
}

}  // namespace moto
