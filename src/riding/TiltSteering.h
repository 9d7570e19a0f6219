// Hands the stored tilt calibration to the ride's bike, so a change in the pause panel steers at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class MotorbikeController;

/// Registered as "TiltSteering" with the field target (the bike; the camera rig's when unset).
class TiltSteering final : public Component {
public:
    Handle<MotorbikeController> target;

    /// Reads the calibration from the store and gives it to the bike.
    void apply();
    void onStarted() override { apply(); }
    void onFrameStep() override { apply(); }
};

}  // namespace moto
