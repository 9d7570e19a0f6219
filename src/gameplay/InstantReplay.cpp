// Playing the replay ring back through a copy of the bike, and the three replay cameras.
#include "gameplay/InstantReplay.h"

#include "gameplay/GameManager.h"
#include "gameplay/RideRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace moto {
namespace {

// Plays the recorder's last steps again on a copy of the bike, with the ride frozen at time scale
// 0. OnButtonReplay copies the recorder's ring, then hides or switches off the real bike, the
// panels and the other cameras, and notes each change in a list; CloseReplay walks those lists to
// put things back. In between, onFrameStep moves the cursor by unscaled time, show() blends the
// two steps around it, and placeCamera aims the chosen camera at the result. The playing flag
// guards both ends, so the saved state is taken and given back once per replay.
constexpr const char* kCameraNames[] = {"追拍  CHASE", "路边  TRACKSIDE", "环绕  ORBIT"};

// Renderers already off are left out of the list, so CloseReplay does not switch on something that
// was hidden before the replay began.
void hideRenderers(GameObject* root, std::vector<Handle<MeshRenderer>>& hidden) {
    if (!root) return;
    for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled()) continue;
        r->setEnabled(false);
        hidden.emplace_back(r);
    }
}

}  // namespace

void InstantReplay::onStarted() {
    if (GameObject* panel = ReplayPanel.get()) panel->setActive(false);
    if (GameObject* button = crashReplayButton.get()) button->setActive(false);
    if (Camera* camera = replayCamera.get()) camera->setEnabled(false);
    RideRecorder* recorder = RideRecorder::instance.get();
    // The recorder binds the bike in its own start, so this start has to run after it. Without a
    // bike no copy is built, and OnButtonReplay then declines to play.
    GameObject* bike = recorder ? recorder->bikeObject() : nullptr;
    // Copied while the rider sits on the bike; hidden until a replay.
    if (bike && mirror_.build(engine(), *bike, "ReplayBike", 1.0f)) mirror_.setVisible(false);
    step_ = time().fixedDeltaTime();
}

void InstantReplay::onFrameStep() {
    const RideRecorder* recorder = RideRecorder::instance.get();
    // The button is compared with its current state first, so setActive runs only on a change.
    if (GameObject* button = crashReplayButton.get()) {
        const bool offer = !playing && recorder && recorder->crashed() && recorder->replay().size() > 1;
        if (button->activeSelf() != offer) button->setActive(offer);
    }
    if (!playing) return;
    if (!paused) {
        // The cursor counts recorded steps, not seconds. With steps of 0.02 s, a frame of 1/60 s
        // moves it by about 0.83, or about 0.21 in slow motion. Scaled time would give 0 here,
        // because the replay itself stops the clock.
        cursor += time().unscaledDeltaTime() / step_ * (slow ? kSlowMotion : 1.0f);
        if (cursor >= static_cast<float>(playback_.size() - 1)) {
            CloseReplay();
            return;
        }
    }
    // Runs while paused too, so the orbit camera keeps turning round the frozen bike.
    show(cursor);
}

void InstantReplay::OnButtonReplay() {
    const RideRecorder* recorder = RideRecorder::instance.get();
    // Blending needs two steps. A second press during a replay must also stop here: it would save
    // the time scale of 0 as the one to restore and empty the lists of what is hidden.
    if (playing || !recorder || recorder->replay().size() < 2 || !mirror_.built()) return;
    // A copy of the ring, so later pushes by the recorder cannot shift the steps under the cursor.
    playback_ = recorder->replay();
    replaySteps = static_cast<int>(playback_.size());
    playing = true;
    paused = false;
    slow = false;
    cursor = 0.0f;
    tracksideSet_ = false;

    // Read before the clock is stopped on the next line, or closing would restore 0. A stunt's
    // reduced scale comes back the same way.
    timeScaleBefore_ = time().timeScale();
    engine().time().setTimeScale(0.0f);
    shownPanels_.clear();
    // Only panels that are open now are noted, so closing the replay does not open others.
    for (const Handle<GameObject>& p : panels) {
        if (GameObject* panel = p.get(); panel && panel->activeSelf()) {
            panel->setActive(false);
            shownPanels_.push_back(p);
        }
    }
    shownCameras_.clear();
    Camera* own = replayCamera.get();
    for (Camera* camera : Camera::allCameras()) {
        // The interface's camera keeps drawing the replay's controls.
        if (camera == own || camera->gameObject().layer() == GameObject::layerFromName("UI")) continue;
        camera->setEnabled(false);
        shownCameras_.emplace_back(camera);
    }
    if (own) own->setEnabled(true);
    hiddenRenderers_.clear();
    hideRenderers(recorder->bikeObject(), hiddenRenderers_);
    holdRider(recorder->bikeObject());
    // A thrown rider without a parent is no longer among the bike's children, so the search above
    // misses him. While he still has a parent he is not searched for separately.
    if (GameObject* rider = recorder->riderObject(); rider && !rider->parent())
        hideRenderers(rider, hiddenRenderers_);
    mirror_.setVisible(true);
    if (GameObject* panel = ReplayPanel.get()) panel->setActive(true);
    if (Text* text = cameraText.get()) text->text = kCameraNames[cameraMode];
    show(0.0f);
}

void InstantReplay::holdRider(GameObject* bike) {
    heldRiders_.clear();
    if (!bike) return;
    // The rider's frame step looks ahead for hurdles and stunt pieces even while time stands still,
    // and a stunt would set the ride going again at half speed behind the replay. Found by name:
    // the rider's components live in a layer above this one.
    for (const char* name : {"BikeAnimation", "MotorcycleRiderAnimation"}) {
        // A name that is not registered is skipped, so the other one is still held.
        const TypeInfo* type = Registry::global().find(name);
        if (!type) continue;
        for (Component* c : bike->getComponents<Component>()) {
            if (!type->isInstance(*c) || !c->enabled()) continue;
            c->setEnabled(false);
            heldRiders_.emplace_back(c);
        }
    }
}

void InstantReplay::NextCamera() {
    // Goes 0, 1, 2 and back to 0. The 3 has to match both the CameraMode values and the length of
    // kCameraNames, which is indexed by the same number.
    cameraMode = (cameraMode + 1) % 3;
    // Makes the trackside camera choose a spot near the bike's present place instead of returning
    // to an old one.
    tracksideSet_ = false;
    if (Text* text = cameraText.get()) text->text = kCameraNames[cameraMode];
    if (playing) show(cursor);
}

void InstantReplay::PauseReplay() {
    paused = !paused;
}

void InstantReplay::SlowMotion() {
    slow = !slow;
}

void InstantReplay::CloseReplay() {
    // Outside a replay timeScaleBefore_ is stale, and restoring it would disturb the running ride.
    if (!playing) return;
    playing = false;
    mirror_.setVisible(false);
    // Each handle is looked up again, since an object may have gone since the replay began.
    for (const Handle<MeshRenderer>& r : hiddenRenderers_) {
        if (MeshRenderer* renderer = r.get()) renderer->setEnabled(true);
    }
    hiddenRenderers_.clear();
    for (const Handle<Component>& c : heldRiders_) {
        if (Component* rider = c.get()) rider->setEnabled(true);
    }
    heldRiders_.clear();
    if (Camera* own = replayCamera.get()) own->setEnabled(false);
    for (const Handle<Camera>& c : shownCameras_) {
        if (Camera* camera = c.get()) camera->setEnabled(true);
    }
    shownCameras_.clear();
    for (const Handle<GameObject>& p : shownPanels_) {
        if (GameObject* panel = p.get()) panel->setActive(true);
    }
    shownPanels_.clear();
    if (GameObject* panel = ReplayPanel.get()) panel->setActive(false);
    engine().time().setTimeScale(timeScaleBefore_);
}

void InstantReplay::show(float at) {
    // Needs at least one step, or the subtraction wraps round. OnButtonReplay makes sure of two
    // before playing is set.
    const std::size_t last = playback_.size() - 1;
    const std::size_t i = std::min(static_cast<std::size_t>(std::max(0.0f, at)), last);
    const std::size_t j = std::min(i + 1, last);
    // At cursor 12.3 this blends steps 12 and 13 with t = 0.3. On the last step both indices are
    // the same and the pose is mixed with itself.
    const float t = std::clamp(at - static_cast<float>(i), 0.0f, 1.0f);
    const RidePose& a = playback_.at(i);
    const RidePose& b = playback_.at(j);
    // Only the bike's position and rotation are blended. Wheels, bones, rider and events are taken
    // whole from the nearer step.
    blended_ = t < 0.5f ? a : b;
    blended_.bikePosition = glm::mix(a.bikePosition, b.bikePosition, t);
    blended_.bikeRotation = glm::slerp(a.bikeRotation, b.bikeRotation, t);
    mirror_.apply(blended_);
    placeCamera(blended_);
}

void InstantReplay::placeCamera(const RidePose& pose) {
    Camera* camera = replayCamera.get();
    if (!camera) return;
    const glm::vec3 target =
        (pose.riderOff ? pose.riderPosition : pose.bikePosition) + glm::vec3(0.0f, 0.6f, 0.0f);
    glm::vec3 eye;
    switch (cameraMode) {
        case Trackside:
            // A spot beside the road ahead; a new one once the bike has gone by and away.
            if (!tracksideSet_ || glm::distance(tracksideSpot_, target) > 35.0f) {
                // The offset is in the bike's own axes, about 19 units away. The camera then
                // stands still until the target is more than 35 units off.
                tracksideSpot_ = pose.bikePosition + pose.bikeRotation * glm::vec3(6.0f, 1.5f, -18.0f);
                tracksideSet_ = true;
            }
            eye = tracksideSpot_;
            break;
        case Orbit:
            // Unscaled time again, as the clock stands still. At 0.6 radians a second a full turn
            // takes about 10.5 s, and about 31 s while paused.
            orbitAngle_ += time().unscaledDeltaTime() * (paused ? 0.2f : 0.6f);
            eye = target + glm::vec3(std::sin(orbitAngle_) * 7.0f, 2.5f, std::cos(orbitAngle_) * 7.0f);
            break;
        default:
            // The offset turns with the bike, while the up vector below stays the world's, so the
            // horizon remains level when the bike leans.
            eye = pose.bikePosition + pose.bikeRotation * glm::vec3(0.0f, 2.2f, 6.0f);
            break;
    }
    const glm::vec3 look = target - eye;
    // A direction of no length cannot be normalised; the camera keeps its last place.
    if (glm::length(look) < 1e-3f) return;
    camera->gameObject().transform().setPositionAndRotation(
        eye, glm::quatLookAt(glm::normalize(look), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void InstantReplay::registerType(Registry& registry) {
    registry.add<InstantReplay>("InstantReplay")
        .field("ReplayPanel", &InstantReplay::ReplayPanel)
        .field("replayCamera", &InstantReplay::replayCamera)
        .field("cameraText", &InstantReplay::cameraText)
        .field("crashReplayButton", &InstantReplay::crashReplayButton)
        .field("panels", &InstantReplay::panels)
        .field("playing", &InstantReplay::playing)
        .field("paused", &InstantReplay::paused)
        .field("slow", &InstantReplay::slow)
        .field("cameraMode", &InstantReplay::cameraMode)
        .field("cursor", &InstantReplay::cursor)
        .field("replaySteps", &InstantReplay::replaySteps)
        .op("OnButtonReplay", &InstantReplay::OnButtonReplay)
        .op("NextCamera", &InstantReplay::NextCamera)
        .op("PauseReplay", &InstantReplay::PauseReplay)
        .op("SlowMotion", &InstantReplay::SlowMotion)
        .op("CloseReplay", &InstantReplay::CloseReplay);
}

}  // namespace moto
