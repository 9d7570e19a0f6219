// The tilt calibration as the preference store keeps it.
#pragma once

#include "platform/input/TiltCalibration.h"

namespace moto {

class PreferenceStore;

class TiltSettings {
public:
    /// The stored calibration; a missing key takes its default. A stored value out of its range,
    /// not a number or an unknown curve is logged once and stored again within its range.
    static TiltCalibration load(PreferenceStore& store);
    /// Stores every setting, each within its range.
    static void save(PreferenceStore& store, const TiltCalibration& calibration);
};

}  // namespace moto
