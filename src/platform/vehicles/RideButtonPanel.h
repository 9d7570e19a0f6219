// The holder of the gameplay screen's ten riding buttons, as the camera rig sees it.
#pragma once

namespace moto {

class GameObject;

/// Implemented by the game's button holder next to Component; the rig looks it up once at start.
class RideButtonPanel {
public:
    enum class Slot {
        Gas,
        Back,
        TiltBack,
        LeftSteer,
        RightSteer,
        HandBrake,
        Nitro,
        CameraSwitch,
        ControlSwitch,
        BikeReset
    };
    static constexpr int kSlotCount = 10;

    virtual ~RideButtonPanel() = default;
    /// The button's scene object, which carries a RideButton; null when the scene left it out.
    virtual GameObject* rideButtonObject(Slot slot) const = 0;
};

}  // namespace moto
