// The tilt calibration's controls: the neutral angle, dead zone, curve, sensitivity and a live preview.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/TiltCalibration.h"

namespace moto {

class GameObject;
class Registry;
class Slider;
class Text;

/// On the panel that holds the controls, in the menu's control settings and in the pause panel.
/// Every change is stored at once; the ride reads the store, so a change made while paused steers
/// from the next frame on.
class TiltCalibrationPanel final : public Component {
public:
    Handle<Text> neutralText;
    Handle<Slider> deadZoneSlider;
    Handle<Text> deadZoneText;
    Handle<Slider> sensitivitySlider;
    Handle<Text> sensitivityText;
    /// The indicators of the chosen curve.
    Handle<GameObject> linearMark;
    Handle<GameObject> softMark;
    Handle<GameObject> sharpMark;
    /// A marker inside the preview bar, moved from its left end (full left) to its right end.
    Handle<GameObject> previewMarker;

    /// "Hold the phone as you ride, then press": the tilt now is where the bike goes straight.
    void SetNeutral();
    void SetDeadZone(float degrees);
    void SetSensitivity(float sensitivity);
    void CurveLinear() { setCurve(TiltCurve::Linear); }
    void CurveSoft() { setCurve(TiltCurve::Soft); }
    void CurveSharp() { setCurve(TiltCurve::Sharp); }
    /// Back to steering as an uncalibrated phone does.
    void ResetTilt();

    /// The steering the tilt gives now, -1..1, as the preview shows it.
    float preview() const { return preview_; }

    void onEnabled() override { refresh(); }
    void onFrameStep() override;

    static void registerType(Registry& registry);

private:
    void setCurve(TiltCurve curve);
    void store(const TiltCalibration& calibration);
    /// Shows the stored calibration on every control.
    void refresh();
    float tiltReading() const;

    float preview_ = 0.0f;
};

}  // namespace moto
