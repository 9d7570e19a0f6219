// The calibration is read from the store at each use, like every other setting of the game.
#include "riding/TiltSteering.h"

#include "gamedata/TiltSettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicles/BikeCameraRig.h"
#include "platform/vehicles/MotorbikeController.h"

namespace moto {

void TiltSteering::apply() {
    MotorbikeController* bike = target.get();
    if (!bike) {
        if (BikeCameraRig* rig = BikeCameraRig::instance.get()) bike = rig->target.get();
    }
    if (!bike) return;
    bike->tiltCalibration = TiltSettings::load(PreferenceStore::shared());
}

}  // namespace moto
