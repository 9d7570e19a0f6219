// What the camera rig reads from one on-screen riding button, whatever game component it is.
#pragma once

namespace moto {

/// Implemented by the game's button component next to Component; the rig finds it on the
/// button's object, so the platform layer never includes game headers.
class RideButton {
public:
    virtual ~RideButton() = default;
    /// 0..+1, or -1..0 for a button that counts down.
    virtual float rideInput() const = 0;
    /// A finger (or the mouse) is on the button.
    virtual bool ridePressing() const = 0;
    /// Presses so far, counted as they begin: a quick tap that begins and ends between two frames is
    /// never seen pressing, yet counts.
    virtual unsigned ridePresses() const = 0;
};

}  // namespace moto
