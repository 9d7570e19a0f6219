// Each control writes one setting of the stored calibration; the preview follows the tilt each frame.
#include "frontend/TiltCalibrationPanel.h"

#include "gamedata/TiltSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <cstdio>
#include <string>

namespace moto {
namespace {

// Edits the stored tilt calibration and previews its effect. Each setter loads the calibration,
// changes one value and passes it to store, which saves it and refreshes the texts, sliders and
// curve marks. The panel keeps no calibration of its own; the preferences are the shared state.
// The frame step reads them too, so a change moves the preview marker from the next step on.
std::string degrees(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f°", static_cast<double>(value));
    return text;
}

// Two decimals, so 1.5 reads "×1.50".
std::string times(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "×%.2f", static_cast<double>(value));
    return text;
}

// An empty handle is skipped, so a panel may lack some of its marks.
void show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace

// Without an input service the reading is 0, and the preview and SetNeutral work from that.
float TiltCalibrationPanel::tiltReading() const {
    const Input* input = engine().service<Input>();
    return input ? input->acceleration().x : 0.0f;
}

void TiltCalibrationPanel::store(const TiltCalibration& calibration) {
    TiltSettings::save(PreferenceStore::shared(), calibration);
    // Refresh loads again after the save, so the controls show what the store gives back and not
    // the value handed in.
    refresh();
}

void TiltCalibrationPanel::SetNeutral() {
    // Loading first keeps the dead zone, sensitivity and curve, since save takes the whole
    // calibration.
    TiltCalibration c = TiltSettings::load(PreferenceStore::shared());
    // The tilt at this moment becomes the neutral angle, so the device has to be held in its
    // resting position during the call.
    c.neutralAngle = TiltCalibration::angleOf(tiltReading());
    store(c);
}

void TiltCalibrationPanel::SetDeadZone(float value) {
    TiltCalibration c = TiltSettings::load(PreferenceStore::shared());
    c.deadZone = value;
    store(c);
}

void TiltCalibrationPanel::SetSensitivity(float value) {
    TiltCalibration c = TiltSettings::load(PreferenceStore::shared());
    c.sensitivity = value;
    store(c);
}

void TiltCalibrationPanel::setCurve(TiltCurve curve) {
    TiltCalibration c = TiltSettings::load(PreferenceStore::shared());
    c.curve = curve;
    store(c);
}

void TiltCalibrationPanel::ResetTilt() {
    // A default-constructed calibration replaces all the settings at once, the neutral angle
    // included.
    store(TiltCalibration{});
}

void TiltCalibrationPanel::refresh() {
    const TiltCalibration c = TiltSettings::load(PreferenceStore::shared());
    if (Text* t = neutralText.get()) t->text = degrees(c.neutralAngle);
    if (Text* t = deadZoneText.get()) t->text = degrees(c.deadZone);
    if (Text* t = sensitivityText.get()) t->text = times(c.sensitivity);
    // Without notifying: showing the stored value is not a change to store again.
    if (Slider* s = deadZoneSlider.get()) s->setValueWithoutNotify(c.deadZone);
    if (Slider* s = sensitivitySlider.get()) s->setValueWithoutNotify(c.sensitivity);
    show(linearMark, c.curve == TiltCurve::Linear);
    show(softMark, c.curve == TiltCurve::Soft);
    show(sharpMark, c.curve == TiltCurve::Sharp);
}

void TiltCalibrationPanel::onFrameStep() {
    // Set before the marker is looked up, so the registered "preview" value is current even
    // without a marker.
    preview_ = TiltSettings::load(PreferenceStore::shared()).steer(tiltReading());
    GameObject* marker = previewMarker.get();
    RectTransform* rect = marker ? marker->getComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // Maps steering to a fraction of the parent's width: -1 gives 0, 0 gives 0.5 and 1 gives 1.
    const float at = 0.5f + 0.5f * preview_;
    rect->anchorMin.x = at;
    // Both anchors get the same x, so the marker moves without being stretched between them.
    rect->anchorMax.x = at;
}

void TiltCalibrationPanel::registerType(Registry& registry) {
    using P = TiltCalibrationPanel;
    registry.add<P>("TiltCalibrationPanel")
        .field("neutralText", &P::neutralText)
        .field("deadZoneSlider", &P::deadZoneSlider)
        .field("deadZoneText", &P::deadZoneText)
        .field("sensitivitySlider", &P::sensitivitySlider)
        .field("sensitivityText", &P::sensitivityText)
        .field("linearMark", &P::linearMark)
        .field("softMark", &P::softMark)
        .field("sharpMark", &P::sharpMark)
        .field("previewMarker", &P::previewMarker)
        .computed<float>("preview", [](P& p) { return p.preview(); })
        .op("SetNeutral", &P::SetNeutral)
        .op("SetDeadZone", &P::SetDeadZone)
        .op("SetSensitivity", &P::SetSensitivity)
        .op("CurveLinear", &P::CurveLinear)
        .op("CurveSoft", &P::CurveSoft)
        .op("CurveSharp", &P::CurveSharp)
        .op("ResetTilt", &P::ResetTilt);
}

}  // namespace moto
