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

#include <cmath>

namespace moto {
namespace {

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
    instance = this;
}

GameObject* RideRecorder::bikeObject() const {
    return rig_.bike();
}

void RideRecorder::onStarted() {
    GameManager* game = GameManager::_instance.get();
    GameObject* bikeObject = game ? game->PlayerTransform.get() : nullptr;
    if (!bikeObject || !rig_.bind(*bikeObject)) {
        Log::error("RideRecorder: the ride has no bike with a body to record");
        return;
    }
    // The set-up rides track 1 on bike 0 when the stored pair is out of range; so is it recorded.
    track = prefs().getInt(keys::levelNumber);
    bike = prefs().getInt(keys::BikeNumber);
    if (track < 1 || track > keys::kTrackCount || bike < 0 || bike >= keys::kBikeCount) {
        track = 1;
        bike = 0;
    }
    for (CheckPoint* c : engine().findObjectsOfType<CheckPoint>(true)) checkpoints_.emplace_back(c);
    passed_.reserve(checkpoints_.size());

    RideRecording::Header header;
    header.track = track;
    header.bike = bike;
    header.partCount = RideRig::kPartCount;
    header.boneCount = rig_.boneCount();
    header.step = time().fixedDeltaTime();
    recording_.begin(header, kReserveBytes);
    replay_.reset(static_cast<std::size_t>(std::lround(kReplaySeconds / header.step)));
    active_ = true;

    if (ContinueRide::requested) {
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
    game.TempPlayerPosition = ride->position;
    game.TempPlayerRotation = ride->rotation;
    for (int index : ride->checkpoints) {
        if (index < 0 || static_cast<std::size_t>(index) >= checkpoints_.size()) {
            Log::warn("RideRecorder: the ride to continue names checkpoint ", index, " of ",
                      checkpoints_.size());
            continue;
        }
        if (CheckPoint* c = checkpoints_[static_cast<std::size_t>(index)].get()) c->restorePassed();
        passed_.push_back(index);
    }
    game.UpdatePlayerPosition();
    resumed = true;
    startTime = ride->timer;
    Log::info("Continuing the ride on track ", track, " at ", BestTimes::format(ride->timer));
}

void RideRecorder::onPhysicsStep() {
    GameManager* game = GameManager::_instance.get();
    if (!active_ || !game) return;
    rig_.capture(pose_);
    for (std::size_t i = 0; i < checkpoints_.size(); ++i) {
        CheckPoint* c = checkpoints_[i].get();
        if (!c || !c->passed) continue;
        const int index = static_cast<int>(i);
        if (std::find(passed_.begin(), passed_.end(), index) != passed_.end()) continue;
        passed_.push_back(index);
        pose_.events |= RideEventCheckpoint;
    }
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
    replay_.push(pose_);
    recordedSteps = recording_.frameCount();
    recordedBytes = static_cast<int>(recording_.payload().size());
    if (game->IsLevelComplete) finish(*game);
}

void RideRecorder::onFrameStep() {
    GameManager* game = GameManager::_instance.get();
    if (!game || ended_) return;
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
    sinceCrash_ += time().deltaTime();
    sinceSave_ += time().deltaTime();
    if (sinceSave_ >= saveInterval) SaveRide();
}

void RideRecorder::SaveRide() {
    GameManager* game = GameManager::_instance.get();
    if (!game || ended_ || !rig_.bound()) return;
    sinceSave_ = 0.0f;
    RideState state;
    state.track = track;
    state.bike = bike;
    state.Chance = GameManager::Chance;
    state.timer = game->HiddenTimer;
    state.position = game->TempPlayerPosition;
    state.rotation = game->TempPlayerRotation;
    state.checkpoints = passed_;
    RideState::save(prefs(), state);
}

void RideRecorder::finish(GameManager& game) {
    active_ = false;
    const float seconds = game.HiddenTimer;
    const BestTimes::Outcome outcome = BestTimes::rideEnded(prefs(), track, bike, seconds, true);
    isNewRecord = outcome.record;
    // A continued ride's recording starts halfway: its time counts, its recording races nobody.
    if (outcome.record && !resumed) prefs().setBlob(keys::bestRide(track, bike), recording_.toFile(seconds));
    if (Text* text = bestTimeText.get()) {
        text->text = outcome.record ? "新纪录！ NEW RECORD  " + BestTimes::format(seconds)
                                    : "最佳  BEST  " + BestTimes::format(outcome.best.value_or(seconds));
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
        .op("SaveRide", &RideRecorder::SaveRide);
}

}  // namespace moto
