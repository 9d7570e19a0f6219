// The ride's recorder: a pose per physics step, the events, the best time, the ghost and the save.
#include "gameplay/RideRecorder.h"

#include "frontend/ContinueRide.h"
#include "gamedata/BestTimes.h"
#include "gamedata/PrefKeys.h"
#include "gamedata/RideState.h"
#include "gameplay/CheckPoint.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>

#include <cmath>

namespace moto {
namespace {

// Turns each physics step into a pose with event bits, adds it to the full recording and to the
// short replay ring, and saves the ride's progress at intervals so it can be continued. Start
// binds the bike, lists the checkpoints and opens both stores before active_ lets steps in.
// Physics steps then record, while frame steps run the save timer and watch for the finish or a
// failure. Both outcomes pass through end(), which clears the saved ride and sets ended_ to stop
// further saves. A finish is first compared with the best time.
PreferenceStore& prefs() {
    return PreferenceStore::shared();
}

// A stunt halves the time scale; nothing else runs the ride slower.
bool inStunt(const Time& time) {
    return time.timeScale() > 0.0f && time.timeScale() < 1.0f;
}

}  // namespace

Handle<RideRecorder> RideRecorder::instance;

void RideRecorder::onCreated() {
    // Set at creation, so that the start of another component can already find the recorder.
    instance = this;
}

GameObject* RideRecorder::bikeObject() const {
    return rig_.bike();
}

void RideRecorder::onStarted() {
    GameManager* game = GameManager::_instance.get();
    GameObject* bikeObject = game ? game->PlayerTransform.get() : nullptr;
    // On failure active_ stays false, so no physics step is recorded.
    if (!bikeObject || !rig_.bind(*bikeObject)) {
        Log::error("RideRecorder: the ride has no bike with a body to record");
        return;
    }
    // The set-up rides track 1 on bike 0 when the stored pair is out of range; so is it recorded.
    track = prefs().getInt(keys::levelNumber);
    bike = prefs().getInt(keys::BikeNumber);
    // Tracks count from 1 and bikes from 0. One bad value resets both: track 0 with bike 2 becomes
    // track 1 with bike 0.
    if (track < 1 || track > keys::kTrackCount || bike < 0 || bike >= keys::kBikeCount) {
        track = 1;
        bike = 0;
    }
    // A checkpoint is known by its place in this list, both in passed_ and in the saved ride, so
    // continuing relies on the scene giving the same order each time.
    for (CheckPoint* c : engine().findObjectsOfType<CheckPoint>(true)) checkpoints_.emplace_back(c);
    passed_.reserve(checkpoints_.size());

    RideRecording::Header header;
    header.track = track;
    header.bike = bike;
    header.partCount = RideRig::kPartCount;
    header.boneCount = rig_.boneCount();
    header.step = time().fixedDeltaTime();
    recording_.begin(header, kReserveBytes);
    // Ten seconds at steps of 0.02 s make 500 poses. Rounding keeps a tiny float error from
    // costing one.
    replay_.reset(static_cast<std::size_t>(std::lround(kReplaySeconds / header.step)));
    active_ = true;

    if (ContinueRide::requested) {
        // Cleared before the attempt, so a load that fails is not tried again by the next ride.
        // The attempt needs the track, bike and checkpoint list set above.
        ContinueRide::requested = false;
        continueSavedRide(*game);
    }
}

void RideRecorder::continueSavedRide(GameManager& game) {
    std::string error;
    const std::optional<RideState> ride = RideState::load(prefs(), &error);
    if (!ride) {
        Log::warn("RideRecorder: no ride to continue", error.empty() ? "" : ": ", error);
        return;
    }
    if (ride->track != track || ride->bike != bike) {
        Log::warn("RideRecorder: the ride to continue is of track ", ride->track, " on bike ", ride->bike,
                  ", this is track ", track, " on bike ", bike, "; starting afresh");
        return;
    }
    game.HiddenTimer = ride->timer;
    GameManager::Chance = ride->Chance;
    // The saved pose is always a passed save point's own pose, or the start's: anything else in the
    // store is no place this track has, and the bike would hang in the air or fall for ever.
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    bool known = glm::all(glm::lessThan(glm::abs(ride->position), glm::vec3(0.01f))) &&
                 glm::all(glm::lessThan(glm::abs(ride->rotation), glm::vec3(0.01f)));
    for (int index : ride->checkpoints) {
        if (index < 0 || static_cast<std::size_t>(index) >= checkpoints_.size()) {
            Log::warn("RideRecorder: the ride to continue names checkpoint ", index, " of ",
                      checkpoints_.size());
            continue;
        }
        CheckPoint* c = checkpoints_[static_cast<std::size_t>(index)].get();
        if (!c) continue;
        c->restorePassed();
        passed_.push_back(index);
        if (!c->IsSavePostion) continue;
        position = c->transform().position();
        rotation = c->transform().eulerAngles();
        if (glm::distance(position, ride->position) < 0.01f && glm::distance(rotation, ride->rotation) < 0.01f) {
            known = true;
        }
    }
    if (known) {
        position = ride->position;
        rotation = ride->rotation;
    } else {
        Log::warn("RideRecorder: the ride to continue is saved at (", ride->position.x, ", ", ride->position.y,
                  ", ", ride->position.z, "), which is no save point it passed; it goes on from (", position.x,
                  ", ", position.y, ", ", position.z, ")");
    }
    game.TempPlayerPosition = position;
    game.TempPlayerRotation = rotation;
    game.UpdatePlayerPosition();
    resumed = true;
    startTime = ride->timer;
    Log::info("Continuing the ride on track ", track, " at ", BestTimes::format(ride->timer));
}

void RideRecorder::onPhysicsStep() {
    GameManager* game = GameManager::_instance.get();
    if (!active_ || !game) return;
    rig_.capture(pose_);
    if (notePassedCheckpoints()) pose_.events |= RideEventCheckpoint;
    if (pose_.riderOff && !riderWasOff_) {
        pose_.events |= RideEventCrash;
        sinceCrash_ = 0.0f;
    }
    riderWasOff_ = pose_.riderOff;
    const bool stunt = inStunt(time());
    if (stunt && !wasStunt_) pose_.events |= RideEventStunt;
    wasStunt_ = stunt;
    if (game->IsLevelComplete) pose_.events |= RideEventFinish;
    recording_.append(pose_);
    // The bike parked at the save point behind the revival offer is not worth replaying: however
    // long the player waits there, the ring keeps the fall that led to it.
    if (!game->bikeWaiting) replay_.push(pose_);
    recordedSteps = recording_.frameCount();
    recordedBytes = static_cast<int>(recording_.payload().size());
    if (game->IsLevelComplete) finish(*game);
}

void RideRecorder::onFrameStep() {
    GameManager* game = GameManager::_instance.get();
    if (!game || ended_) return;
    // The crossing may be seen here before the next physics step. finish() clears active_, so
    // whichever comes first handles it alone.
    if (game->IsLevelComplete && active_) {
        finish(*game);
        return;
    }
    if (game->IsLevelFail) {
        end();
        return;
    }
    // A fall is a crash too: the replay shows it while the revival is offered.
    if (GameManager::isTrigger) sinceCrash_ = 0.0f;
    // Held near zero for as long as isTrigger is set, so the replay offer's 8 seconds count from
    // its end. This is game time and stands still during a replay.
    sinceCrash_ += time().deltaTime();
    sinceSave_ += time().deltaTime();
    if (sinceSave_ >= saveInterval) SaveRide();
}

bool RideRecorder::notePassedCheckpoints() {
    bool any = false;
    for (std::size_t i = 0; i < checkpoints_.size(); ++i) {
        CheckPoint* c = checkpoints_[i].get();
        if (!c || !c->passed) continue;
        const int index = static_cast<int>(i);
        if (std::find(passed_.begin(), passed_.end(), index) != passed_.end()) continue;
        passed_.push_back(index);
        any = true;
    }
    return any;
}

void RideRecorder::SaveRide() {
    GameManager* game = GameManager::_instance.get();
    if (!game || ended_ || !rig_.bound()) return;
    sinceSave_ = 0.0f;
    // A save point passed in this frame's physics is already the saved pose; its checkpoint must
    // be in the list too, or a continue would not know the pose as one of the track's.
    notePassedCheckpoints();
    RideState state;
    state.track = track;
    state.bike = bike;
    state.Chance = GameManager::Chance;
    state.timer = game->HiddenTimer;
    state.position = game->TempPlayerPosition;
    state.rotation = game->TempPlayerRotation;
    state.checkpoints = passed_;
    RideState::save(prefs(), state);
    ++savedRides;
}

void RideRecorder::onAppEvent(AppEvent event) {
    if (event == AppEvent::WillEnterBackground || event == AppEvent::Terminating) SaveRide();
}

void RideRecorder::finish(GameManager& game) {
    active_ = false;
    const float seconds = game.HiddenTimer;
    // A continued ride is no record: its recording starts at the continue, so its best would have
    // no ghost that rides it. Keeping the recording across a stop instead would write up to a
    // megabyte to the store every few seconds, just where the disk may be short of room.
    const BestTimes::Outcome outcome = BestTimes::rideEnded(prefs(), track, bike, seconds, !resumed);
    isNewRecord = outcome.record;
    // The best time and its ghost go into the same commit. A continued ride's recording starts
    // halfway, so it is never a record and races nobody.
    if (outcome.record && !resumed) prefs().setBlob(keys::bestRide(track, bike), recording_.toFile(seconds));
    // A record shows as the best under the record label, which says it is new: not twice.
    if (Text* text = bestTimeText.get()) {
        if (outcome.record) {
            text->text = "最佳  BEST  " + BestTimes::format(seconds);
        } else if (resumed) {
            text->text =
                outcome.best ? "续玩不计  BEST  " + BestTimes::format(*outcome.best) : "续玩不计  NO RECORD";
        } else {
            text->text = "最佳  BEST  " + BestTimes::format(outcome.best.value_or(seconds));
        }
    }
    if (GameObject* label = newRecord.get()) label->setActive(outcome.record);
    end();
}

void RideRecorder::end() {
    active_ = false;
    ended_ = true;
    RideState::clear(prefs());
}

void RideRecorder::onDestroyed() {
    if (ended_ || !rig_.bound()) return;
    // The program ending (a signal, the window closed, the phone ending the app) stops the ride in
    // the middle: it is kept, as it stands now, to continue. Leaving it by its exits ends it.
    if (engine().shuttingDown()) {
        SaveRide();
    } else {
        RideState::clear(prefs());
    }
}

void RideRecorder::registerType(Registry& registry) {
    registry.add<RideRecorder>("RideRecorder")
        .field("instance", &RideRecorder::instance)
        .field("saveInterval", &RideRecorder::saveInterval)
        .field("bestTimeText", &RideRecorder::bestTimeText)
        .field("newRecord", &RideRecorder::newRecord)
        .field("track", &RideRecorder::track)
        .field("bike", &RideRecorder::bike)
        .field("resumed", &RideRecorder::resumed)
        .field("startTime", &RideRecorder::startTime)
        .field("isNewRecord", &RideRecorder::isNewRecord)
        .field("recordedSteps", &RideRecorder::recordedSteps)
        .field("recordedBytes", &RideRecorder::recordedBytes)
        .field("savedRides", &RideRecorder::savedRides)
        .op("SaveRide", &RideRecorder::SaveRide);
}

}  // namespace moto
