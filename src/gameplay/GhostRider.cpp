// Loading the best ride, building its see-through bike and moving it along the ride's time.
#include "gameplay/GhostRider.h"

#include "gamedata/PrefKeys.h"
#include "gameplay/GameManager.h"
#include "gameplay/RideRecorder.h"
#include "gameplay/RideRecording.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

#include <cmath>

namespace moto {

// Loads the stored best ride for the recorder's track and bike, then poses a mirrored bike from it
// on each frame step. onStarted decodes the recording, and race takes over its frames and step
// length and sets hasGhost, which showAt and onFrameStep check first. Every early return therefore
// just leaves the ride without a ghost. showAt works from the given time alone, so the clock may
// stop or jump back.
void GhostRider::onStarted() {
    PreferenceStore& store = PreferenceStore::shared();
    if (store.getInt(keys::ghost, keys::kGhostDefault) != 1) return;
    RideRecorder* recorder = RideRecorder::instance.get();
    GameObject* bike = recorder ? recorder->bikeObject() : nullptr;
    if (!bike) return;
    const std::string name = keys::bestRide(recorder->track, recorder->bike);
    const PrefBlob* blob = store.getBlob(name);
    if (!blob) return;  // never finished: nobody to race
    std::string error;
    std::optional<RideRecording::Ride> ride =
        RideRecording::fromFile(*blob, recorder->track, recorder->bike, error);
    if (!ride) {
        Log::warn("The ghost of track ", recorder->track, " on bike ", recorder->bike, " (", name, ") is ",
                  error, "; riding without it");
        return;
    }
    race(*bike, std::move(ride->frames), ride->header.step);
    showAt(recorder->startTime);
}

bool GhostRider::race(GameObject& bike, std::vector<RidePose> frames, float step) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones;
    // showAt divides by it and counts on at least one frame.
    if (frames.empty() || !(step > 0.0f)) return false;
    // A mirror that is already built is reused, so a second call only swaps the ride.
    if (!mirror_.built() && !mirror_.build(engine(), bike, "Ghost", alpha, tint)) return false;
    frames_ = std::move(frames);
    step_ = step;
    frameCount = static_cast<int>(frames_.size());
    hasGhost = true;
    return true;
}

void GhostRider::onFrameStep() {
    if (!hasGhost) return;
    const GameManager* game = GameManager::_instance.get();
    // The ghost keeps the ride timer's time: it waits while the ride is paused or revived.
    showAt(game ? game->HiddenTimer : ghostTime + time().deltaTime());
}

void GhostRider::showAt(float seconds) {
    if (!hasGhost) return;
    ghostTime = seconds;
    const float at = seconds / step_;
    // The last frame is held for one extra step: with 100 frames, 99 is the last index and the
    // ghost stays visible up to at = 100. The negated test also hides it for NaN, before the cast
    // to an index.
    const std::size_t last = frames_.size() - 1;
    // The ghost's ride is over once it has finished.
    const bool over = !(at >= 0.0f) || at > static_cast<float>(last) + 1.0f;
    mirror_.setVisible(!over);
    if (over) return;
    // With a 0.5 s step, 1.75 s gives at = 3.5, halfway between frames 3 and 4. On the last frame
    // j equals i, so the pose stands still.
    const std::size_t i = std::min(static_cast<std::size_t>(at), last);
    const std::size_t j = std::min(i + 1, last);
    const float t = std::clamp(at - static_cast<float>(i), 0.0f, 1.0f);
    const RidePose& a = frames_[i];
    const RidePose& b = frames_[j];
    blended_ = a;
    blended_.bikePosition = glm::mix(a.bikePosition, b.bikePosition, t);
    blended_.bikeRotation = glm::slerp(a.bikeRotation, b.bikeRotation, t);
    for (std::size_t p = 0; p < a.parts.size(); ++p)
        blended_.parts[p] = glm::slerp(a.parts[p], b.parts[p], t);
    // Unless the rider is off in both frames, the rider's pose stays as copied from the earlier
    // one.
    if (a.riderOff && b.riderOff) {
        blended_.riderPosition = glm::mix(a.riderPosition, b.riderPosition, t);
        blended_.riderRotation = glm::slerp(a.riderRotation, b.riderRotation, t);
        for (std::size_t k = 0; k < a.bones.size(); ++k)
            blended_.bones[k] = glm::slerp(a.bones[k], b.bones[k], t);
    }
    mirror_.apply(blended_);
}

void GhostRider::registerType(Registry& registry) {
    registry.add<GhostRider>("GhostRider")
        .field("alpha", &GhostRider::alpha)
        .field("tint", &GhostRider::tint)
        .field("hasGhost", &GhostRider::hasGhost)
        .field("frameCount", &GhostRider::frameCount)
        .field("ghostTime", &GhostRider::ghostTime)
        .op("showAt", &GhostRider::showAt);
}

}  // namespace moto
